#pragma once
// "Start Timer"/"Stop Timer": a toggle that measures how long the user
// takes, so that a note or a delay can last as long as reading or watching
// took while recording.

#include <QPushButton>

namespace velmora {

class TTimerButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TTimerButton(QWidget* parent = nullptr);

  // Milliseconds since midnight; tests set a clock of their own.
  using TClock = int (*)();
  void SetClock(TClock clock) { clock_ = clock; }

 signals:
  // The time between pressing the button down and releasing it.
  void Measured(int milliseconds);

 private:
  void Toggled(bool down);

  TClock clock_;
  int started_ = 0;
};

}  // namespace velmora
