#pragma once
// Recording an example: what one observed input of the user appends to the
// command list, the anchor its position is measured from, and the state of
// the recorder dialog's buttons. The window system is described to this code
// in plain values, so every rule here is tested without a display.

#include <array>
#include <optional>
#include <string>

#include "examples/ExampleAnchors.h"
#include "examples/ShowList.h"

namespace velmora {

enum class TInputKind {
  Press,
  Release,
  DoubleClick,
  Move,         // a move over a client area
  WindowMoved,  // the drag of an image window's caption has ended
  MenuCommand,  // a command chosen from the main window's menus
  MenuRightCommand,
  MenuHighlight,  // a menu item of the main window highlighted
  PopupCommand,   // a command of an image window's popup menu
};

enum class TInputButton { Left, Right };

// Where on its window an input happened.
enum class TInputArea {
  Client,
  Caption,      // the title bar of an image window, outside its buttons
  FrameButton,  // minimise, maximise (restore) or close of an image window
  Frame,        // any other part of a window frame
};

struct TRecordInput {
  TInputKind Kind = TInputKind::Move;
  TInputButton Button = TInputButton::Left;
  TInputArea Area = TInputArea::Client;
  // A release that reaches a popup menu: it can complete the click of its
  // press, but it is no position of its own (the menu's command is).
  bool IntoPopup = false;
  // Move only: the left button is held.
  bool LeftHeld = false;
};

// The screen as the anchor decision sees it when the input arrives.
struct TAnchorSituation {
  bool PanoramaActive = false;  // the panorama dialog is the active form
  bool DialogActive = false;    // another form with a dialog border is active
  bool OnImageWindow = false;   // an image window is active and takes the input
  bool LayerListDropped = false;
  bool AboveLowPanel = true;  // the cursor is above the lower panel's top
  bool OnCollectionButtons = false;
};

TShowAnchor DecideAnchor(const TRecordInput& input, const TAnchorSituation& situation);

// The rectangles and the picture pixel the stored point is measured from.
struct TRecordFrames {
  TScreenRect Main;
  TScreenRect Dialog;
  TScreenRect Image;
  TScreenPoint ImagePixel;  // the picture pixel under the cursor
  TScreenPoint RelativeBase;
};

// The stored X and Y of the cursor for every anchor but the panorama's.
TScreenPoint StoredPoint(TShowAnchor anchor, TScreenPoint cursor, const TRecordFrames& frames);

// The commands that one recording session appends to its list.
class TExampleRecording {
 public:
  explicit TExampleRecording(TShowList& list) : list_(list) {}

  // A left release that ends a caption drag becomes the window's move.
  TRecordInput Interpret(TRecordInput input) const;
  // False for an input that appends nothing whatever its position (most
  // moves), so that its position need not be measured.
  bool Records(const TRecordInput& input) const;
  // Appends what `input` means at the position `at` (anchor, X, Y, window,
  // scale flags and anchor data filled); returns the number appended.
  int Append(const TRecordInput& input, const TShowEvent& at);

  bool CaptionDrag() const { return captionDrag_; }
  // Forgets presses and drags in progress (a new session, a changed list).
  void Reset();

  // The click that chose a command which the list records otherwise (the
  // open dialog's command becomes the image file): drops the commands back
  // to and including the last press or click. Nothing when there is none.
  void DropChoosingClick();
  // Drops every command from `count` on.
  void DropFrom(int count);

 private:
  TShowCommand* Last() const;
  void AddAt(const TShowEvent& at, TShowAction action);
  int Release(const TRecordInput& input, const TShowEvent& at);
  int DoubleClick(const TRecordInput& input, const TShowEvent& at);

  TShowList& list_;
  bool captionDrag_ = false;
  // The index of the press of each button whose release is outstanding.
  std::array<std::optional<int>, 2> openPress_;
};

// The recorder dialog's controls for the state of the recording.
struct TMasterDlgState {
  bool StopEnabled = false;
  bool PlayEnabled = false;
  bool CommentEnabled = false;  // the delay button follows it
  bool TitleEnabled = false;
  bool SaveEnabled = false;
  std::string CommentCaption;
  std::string DelayCaption;
  std::string Caption;
};

// `fileName` is the example's file without its folder (empty: never saved
// or changed since).
TMasterDlgState MasterDlgState(bool recordDown, int commandCount, const std::string& fileName);

inline constexpr const char* kMasterCaption = "Make Example";
inline constexpr const char* kUntitled = "Untitled";

}  // namespace velmora
