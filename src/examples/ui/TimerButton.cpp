#include "examples/ui/TimerButton.h"

#include <QTime>
#include <cstdlib>

namespace velmora {
namespace {

int TimeOfDayMs() { return QTime::currentTime().msecsSinceStartOfDay(); }

}  // namespace

TTimerButton::TTimerButton(QWidget* parent) : QPushButton("Start Timer", parent), clock_(&TimeOfDayMs) {
  setObjectName("btTimer");
  setCheckable(true);
  connect(this, &QPushButton::toggled, this, &TTimerButton::Toggled);
}

void TTimerButton::Toggled(bool down) {
  if (down) {
    started_ = clock_();
    setText("Stop Timer");
    return;
  }
  setText("Start Timer");
  // A measurement across midnight comes out as the distance to the start.
  emit Measured(std::abs(clock_() - started_));
}

}  // namespace velmora
