#include "platform/ui/PlaybackInputGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "platform/ui/SyntheticPointer.h"

namespace velmora {
namespace {

bool IsPlaybackKey(int key) {
  return key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool IsPress(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

bool IsPointerInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

PlaybackInputGuard::PlaybackInputGuard(TKeyHandler onKey, TBeep beep)
    : onKey_(std::move(onKey)), beep_(beep ? std::move(beep) : TBeep(&QApplication::beep)) {
  // Created for the synthesized events to be told apart from the user's.
  SyntheticPointer::Device();
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

PlaybackInputGuard::~PlaybackInputGuard() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool PlaybackInputGuard::eventFilter(QObject* watched, QEvent* event) {
  // The user's input always comes from the window system; events the
  // program sends itself (Qt's widgets forward some) are left alone.
  if (!event->spontaneous()) return false;
  const QEvent::Type type = event->type();
  const bool key =
      type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
  if (!key && !IsPointerInput(type)) return false;
  if (passes_ && PassesThrough(watched)) return false;
  if (key) return FilterKey(event);
  // Mouse events from the window system reach the window first and then
  // the widget; a press swallowed at the window never reaches a widget, so
  // each click beeps once.
  if (SyntheticPointer::IsSynthesized(static_cast<QInputEvent*>(event))) return false;
  if (IsPress(type)) beep_();
  return true;
}

// The window system delivers input to a window first, then Qt to a widget
// in it: both lead to the top-level widget.
bool PlaybackInputGuard::PassesThrough(QObject* watched) const {
  const QWidget* window = nullptr;
  if (const auto* widget = qobject_cast<const QWidget*>(watched)) {
    window = widget->window();
  } else if (const auto* handle = qobject_cast<const QWindow*>(watched)) {
    for (const QWidget* topLevel : QApplication::topLevelWidgets()) {
      if (topLevel->windowHandle() == handle) {
        window = topLevel;
        break;
      }
    }
  }
  return window && passes_(window);
}

bool PlaybackInputGuard::FilterKey(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepted, the override keeps every shortcut from firing.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    if (IsPlaybackKey(key->key())) {
      // Esc usually ends playback and with it this guard: the handler runs
      // from a copy, and nothing here touches the guard after it.
      if (TKeyHandler handler = onKey_) handler(static_cast<Qt::Key>(key->key()));
    } else {
      beep_();
    }
  }
  return true;
}

}  // namespace velmora
