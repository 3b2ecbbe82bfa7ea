#include "control/ui/FormWidgets.h"

#include <QEvent>
#include <QShortcut>

#include "control/ui/HelpHook.h"

namespace velmora {
namespace {

// Lives as a child of the control it watches, so it goes with it.
class ExitWatcher : public QObject {
 public:
  ExitWatcher(QWidget* control, std::function<void()> handler)
      : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && watched == parent()) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void ConnectExit(QWidget* control, std::function<void()> handler) {
  new ExitWatcher(control, std::move(handler));
}

void ConnectHelpKey(QWidget* form, int context) {
  auto* key = new QShortcut(QKeySequence::HelpContents, form);
  QObject::connect(key, &QShortcut::activated, form, [context] { OpenHelpContext(context); });
}

}  // namespace velmora
