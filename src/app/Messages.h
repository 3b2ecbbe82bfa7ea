#pragma once
// Private messages of the main window, carried as posted Qt events; the
// argument travels with the event. An image window asks to be saved through
// its SaveRequested signal, not through a message.

#include <QEvent>

namespace velmora {

enum TMainWindowMessage : int {
  kMsgSetToolMode = 1176,     // argument: the TToolMode
  kMsgAddColor = 1178,        // argument: an RGB colour value (0x00BBGGRR)
  kMsgShowTechniques = 1187,  // posted once at start
};

class TMainWindowEvent : public QEvent {
 public:
  TMainWindowEvent(TMainWindowMessage message, qintptr argument)
      : QEvent(TypeOf(message)), message_(message), argument_(argument) {}

  static QEvent::Type TypeOf(TMainWindowMessage message) {
    return static_cast<QEvent::Type>(static_cast<int>(QEvent::User) + static_cast<int>(message));
  }
  static bool Is(const QEvent* event) {
    const int type = event->type();
    return type == TypeOf(kMsgSetToolMode) || type == TypeOf(kMsgAddColor) ||
           type == TypeOf(kMsgShowTechniques);
  }

  TMainWindowMessage Message() const { return message_; }
  qintptr Argument() const { return argument_; }

 private:
  TMainWindowMessage message_;
  qintptr argument_;
};

}  // namespace velmora
