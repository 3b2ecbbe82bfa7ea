#pragma once
// Where the commands of an example point: the anchors a recorded position is
// measured from, and the screen position an event has when it is played back
// on today's screen. Shared by the recorder (which measures a relative event
// from the playback position of the event before it) and the player.

#include <cstdint>
#include <optional>
#include "examples/ShowCommands.h"
#include "examples/ShowList.h"

namespace velmora {

enum TShowAction : std::uint8_t {
  acLeftDown = 0,
  acLeftUp = 1,
  acLeftClick = 2,
  acLeftDouble = 3,
  acRightDown = 4,
  acRightUp = 5,
  acRightClick = 6,
  acRightDouble = 7,
  acMoveTo = 8,
  acMoveWindow = 9,
};

enum TShowAnchor : std::uint8_t {
  saMainTop = 1,       // from the main window's top-left corner
  saMainBottom = 2,    // from the main window's left and bottom edge
  saDialog = 3,        // from the active dialog's top-left corner
  saImageClient = 4,   // picture pixels of the image window
  saRelative = 5,      // from the position of the last event not relative
  saImageFrame = 6,    // from the image window's top-left corner
  saImageButtons = 7,  // from the image window's right edge and top
  saPanorama = 8,      // chosen by the panorama dialog
};

struct TScreenPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// A window's bounds on the screen.
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
};

// The live screen that anchors refer to. Rectangles are in screen pixels:
// the client areas of the main window and of dialogs (a window manager's
// frame varies between desktops), the outer bounds of an image window
// inside the main window; an image window is named by its number.
class TAnchorGeometry {
 public:
  virtual ~TAnchorGeometry() = default;
  virtual TScreenRect MainWindow() const = 0;
  // The dialog that is active now; nothing when the main window is.
  virtual std::optional<TScreenRect> ActiveDialog() const = 0;
  virtual std::optional<TScreenRect> ImageWindow(int id) const = 0;
  // A picture pixel of image window `id` on the screen.
  virtual std::optional<TScreenPoint> ImageToScreen(int id, TScreenPoint image) const = 0;
  // The panorama dialog's mapping of a stored point (nothing when it is not
  // open).
  virtual std::optional<TScreenPoint> PanoramaToScreen(const TShowEvent& event) const = 0;
  // Left of the information button and height of the lower panel.
  virtual int ReferenceWidth() const = 0;
  virtual int ReferenceHeight() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

// value × now / recorded, rounded to nearest with halves to even; the value
// itself when nothing was recorded.
int ScaleCoordinate(int value, int now, int recorded);

// The stored X and Y of a cursor position for anchors 1, 2, 3, 6 and 7
// (`frame` is the main window, the dialog or the image window the anchor
// names). Anchors 4, 5 and 8 are measured by their owners.
TScreenPoint AnchoredOffset(TShowAnchor anchor, TScreenPoint cursor, const TScreenRect& frame);

// Where event `index` of `commands` lies on today's screen, clamped to the
// screen; nothing when the window it refers to is gone (the event is then
// skipped). Non-event commands have no position.
std::optional<TScreenPoint> PlaybackPosition(const TShowList& commands, int index,
                                             const TShowHeader& header,
                                             const TAnchorGeometry& screen);

// The same before clamping to the screen.
std::optional<TScreenPoint> UnclampedPlaybackPosition(const TShowList& commands, int index,
                                                      const TShowHeader& header,
                                                      const TAnchorGeometry& screen);
// A point moved onto the nearest pixel of the screen.
TScreenPoint ClampToScreen(TScreenPoint p, const TAnchorGeometry& screen);

// The reference of a relative event at `index`: the playback position of the
// nearest earlier event that is not relative (or of the first command).
std::optional<TScreenPoint> RelativeBase(const TShowList& commands, int index,
                                         const TShowHeader& header,
                                         const TAnchorGeometry& screen);

// One step of an animated move: at most max(speed, 2) pixels toward the
// target (the target itself when it is nearer).
TScreenPoint MoveStep(TScreenPoint cursor, TScreenPoint target, int speed);
// The move timer's interval in milliseconds at a playback speed.
int MoveIntervalMs(int speed);

}  // namespace velmora
