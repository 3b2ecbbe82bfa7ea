#include "platform/ui/ActivationKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmora {

ActivationKeeper::ActivationKeeper(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationKeeper::FocusWindowChanged);
}

ActivationKeeper::~ActivationKeeper() { qApp->removeEventFilter(this); }

// A window of ours that closes while the program is active: once the window
// system has settled, the focus is looked at, as Qt is not always told that
// it fell to the root window.
bool ActivationKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && widget->isWindow() && widget != main_ &&
        QGuiApplication::applicationState() == Qt::ApplicationActive) {
      sinceClose_.start();
      QTimer::singleShot(kFocusSettleMs, this, &ActivationKeeper::Reactivate);
    }
  }
  return false;
}

// Told that the focus left the program soon after one of its windows
// closed: it is looked at once the events of that moment have run.
void ActivationKeeper::FocusWindowChanged(QWindow* now) {
  if (now || !sinceClose_.isValid() || sinceClose_.elapsed() > kFocusFallWindowMs) return;
  QTimer::singleShot(0, this, &ActivationKeeper::Reactivate);
}

void ActivationKeeper::Reactivate() {
  const QWindow* focus = QGuiApplication::focusWindow();
  if (focus && focus->isVisible()) return;
  QWidget* target = QApplication::activeModalWidget();
  if (!target) target = main_;
  if (!target || !target->isVisible() || target->isMinimized()) return;
  target->activateWindow();
}

}  // namespace velmora
