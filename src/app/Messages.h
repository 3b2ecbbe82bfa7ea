#pragma once
// Private messages of the main window, carried as posted Qt events. Image
// windows and the example player post them; the argument travels with the
// event.

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace velmora {

enum TMainWindowMessage : int {
  kMsgSetToolMode = 1176,    // argument: the TToolMode
  kMsgAddColor = 1178,       // argument: an RGB colour value (0x00BBGGRR)
  kMsgSaveImageWindow = 1180,  // argument: the image window to save
  kMsgShowTechniques = 1187,   // posted once at start
};

class TMainWindowEvent : public QEvent {
 public:
  TMainWindowEvent(TMainWindowMessage message, qintptr argument, QWidget* window = nullptr)
      : QEvent(TypeOf(message)), message_(message), argument_(argument), window_(window) {}

  static QEvent::Type TypeOf(TMainWindowMessage message) {
    return static_cast<QEvent::Type>(static_cast<int>(QEvent::User) + static_cast<int>(message));
  }
  static bool Is(const QEvent* event) {
    const int type = event->type();
    return type == TypeOf(kMsgSetToolMode) || type == TypeOf(kMsgAddColor) ||
           type == TypeOf(kMsgSaveImageWindow) || type == TypeOf(kMsgShowTechniques);
  }

  TMainWindowMessage Message() const { return message_; }
  qintptr Argument() const { return argument_; }
  QWidget* Window() const { return window_.data(); }

 private:
  TMainWindowMessage message_;
  qintptr argument_;
  QPointer<QWidget> window_;
};

}  // namespace velmora
