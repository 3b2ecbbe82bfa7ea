#pragma once
// What the running window system lets a program do with the pointer and
// where its windows stand. Under X11 (and offscreen) a program may put the
// system's cursor anywhere, and every top-level window reports its place on
// the screen, so one screen point names one window. Wayland does neither:
// the cursor stays where the user's hand left it, and every top-level
// window reports itself at 0,0, so that a point in Qt's global coordinates
// is a point in the coordinates of the one window it is meant for. Popups
// stand where Qt puts them relative to their parent window.

namespace velmora {

// True where the program can move the system's cursor (the user sees the
// real cursor move).
bool CanMovePointer();
// True where top-level windows report their place on the screen.
bool KnowsWindowPositions();

}  // namespace velmora
