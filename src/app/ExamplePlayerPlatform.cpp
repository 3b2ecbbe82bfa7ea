// Steps the running window system cannot carry out. Under X11 the pointer
// goes wherever an example points and a window is found by its place on the
// screen; under Wayland the player must name the window each point is in,
// and a step it cannot deliver would fail unseen.

#include <string>

#include "app/ExamplePlayer.h"
#include "app/MainWindow.h"
#include "platform/ui/PointerPlatform.h"

namespace velmora {
namespace {

std::string StepFailure(int index, const char* why) {
  return "Step " + std::to_string(index + 1) +
         " of the example cannot be carried out on this desktop: " + why + ". The example stops.";
}

}  // namespace

bool TExamplePlayer::CarriedOut(bool delivered, int index) {
  if (delivered || KnowsWindowPositions() || !playing_) return true;
  failure_ = StepFailure(index, "no window of the program takes the pointer there");
  Finish(true);
  return false;
}

bool TExamplePlayer::SkipOrStop(int index) {
  if (KnowsWindowPositions()) {
    SkipEvent();
    return true;
  }
  failure_ = StepFailure(index, "the window it points into is not open");
  Finish(true);
  return false;
}

// A compositor sizes a maximised or full-screen window itself, and a
// resize the program sends before the compositor has confirmed a change of
// state breaks the protocol (the compositor then closes the connection):
// only the state goes back, and the size only where the window stayed
// normal all along.
void TExamplePlayer::RestoreUsersWindowState() {
  const Qt::WindowStates state = main_.windowState() & ~Qt::WindowActive;
  if (state != usersState_)
    main_.setWindowState(usersState_);
  else if (state == Qt::WindowNoState && main_.size() != usersRect_.size())
    main_.resize(usersRect_.size());
}

}  // namespace velmora
