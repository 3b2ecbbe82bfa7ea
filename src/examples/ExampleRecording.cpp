/*
 * Turns observed user inputs into event commands. DecideAnchor picks what a position is measured
 * from, StoredPoint measures it, and TExampleRecording appends moves and button actions to the
 * list it shares with its owner. Between inputs the recorder keeps two pieces of state: whether an
 * image window's caption drag is open, and the index of each button's outstanding press. These let
 * a later release, double click or window move complete or rewrite commands already appended.
 * Reset clears that state, and DropFrom calls it whenever commands are removed, since stored
 * indexes could otherwise point past the list.
 */
#include "examples/ExampleRecording.h"

namespace velmora {
namespace {

// The inputs that may be measured in picture pixels when they fall on an image window's client
// area.
bool IsPointerInput(TInputKind kind) {
  return kind == TInputKind::Press || kind == TInputKind::Release ||
         kind == TInputKind::DoubleClick || kind == TInputKind::Move;
}

// The anchor an input starts from before the screen is looked at: a moved
// window is measured from the main window, a popup command from the event
// that opened the popup.
TShowAnchor PresetOf(TInputKind kind) {
  if (kind == TInputKind::WindowMoved) return saMainTop;
  if (kind == TInputKind::PopupCommand) return saRelative;
  // Zero means no preset, so the screen decides the anchor.
  return TShowAnchor{0};
}

TShowAnchor ImageWindowAnchor(const TRecordInput& input) {
  // A left press outside the client area: on the frame buttons it is measured from the right edge
  // and top, on the rest of the frame from the top-left corner.
  const bool framePress = input.Kind == TInputKind::Press && input.Button == TInputButton::Left &&
                          input.Area != TInputArea::Client;
  if (framePress) return input.Area == TInputArea::FrameButton ? saImageButtons : saImageFrame;
  // Only pointer inputs inside the client area use picture pixels; any other input over the image
  // window falls back to the frame.
  return input.Area == TInputArea::Client && IsPointerInput(input.Kind) ? saImageClient
                                                                       : saImageFrame;
}

// Slot 0 for the left button and 1 for the right, indexing openPress_.
std::size_t Slot(TInputButton button) { return button == TInputButton::Left ? 0 : 1; }

TShowAction Down(TInputButton b) { return b == TInputButton::Left ? acLeftDown : acRightDown; }
TShowAction Up(TInputButton b) { return b == TInputButton::Left ? acLeftUp : acRightUp; }
TShowAction Click(TInputButton b) { return b == TInputButton::Left ? acLeftClick : acRightClick; }
TShowAction Double(TInputButton b) {
  return b == TInputButton::Left ? acLeftDouble : acRightDouble;
}

// Equal numbers under different anchors or windows are different places, so every one of these
// must match.
bool SamePoint(const TShowEvent& a, const TShowEvent& b) {
  return a.Anchor == b.Anchor && a.X == b.X && a.Y == b.Y && a.WindowId == b.WindowId;
}

}  // namespace

// The checks run in priority order: the panorama dialog overrides even a preset, then the preset,
// then an active dialog, then the image window. Otherwise the main window is measured from its
// bottom when the layer list is dropped, the collection buttons are hit or the cursor is not above
// the lower panel.
TShowAnchor DecideAnchor(const TRecordInput& input, const TAnchorSituation& situation) {
  const TShowAnchor preset = PresetOf(input.Kind);
  if (situation.PanoramaActive) return saPanorama;
  if (preset != 0) return preset;
  if (situation.DialogActive) return saDialog;
  if (situation.OnImageWindow) return ImageWindowAnchor(input);
  if (situation.LayerListDropped || situation.OnCollectionButtons) return saMainBottom;
  return situation.AboveLowPanel ? saMainTop : saMainBottom;
}

TScreenPoint StoredPoint(TShowAnchor anchor, TScreenPoint cursor, const TRecordFrames& frames) {
  switch (anchor) {
    case saMainTop:
    case saMainBottom:
      return AnchoredOffset(anchor, cursor, frames.Main);
    case saDialog:
      return AnchoredOffset(anchor, cursor, frames.Dialog);
    case saImageClient:
      // The picture pixel comes already measured in `frames`; the cursor is not used.
      return frames.ImagePixel;
    case saRelative:
      // Example: cursor (300, 200) with base (250, 180) stores (50, 20).
      return {cursor.X - frames.RelativeBase.X, cursor.Y - frames.RelativeBase.Y};
    case saImageFrame:
    case saImageButtons:
      return AnchoredOffset(anchor, cursor, frames.Image);
    default:
      // The panorama anchor and no anchor store the cursor unchanged.
      return cursor;
  }
}

TRecordInput TExampleRecording::Interpret(TRecordInput input) const {
  // While a caption drag is open, the left release ends it, so it is reported as the window's move
  // rather than as a release.
  if (captionDrag_ && input.Kind == TInputKind::Release && input.Button == TInputButton::Left)
    input.Kind = TInputKind::WindowMoved;
  return input;
}

// On an empty list the index is -1; every caller tests the result for null before use.
TShowCommand* TExampleRecording::Last() const { return list_.Items(list_.Count() - 1); }

void TExampleRecording::AddAt(const TShowEvent& at, TShowAction action) {
  // The copy keeps the anchor, position, window, scale flags and anchor data of `at`; only the
  // action is replaced.
  TShowEvent event = at;
  event.Action = action;
  list_.AddEvent(event);
}

bool TExampleRecording::Records(const TRecordInput& input) const {
  // A window move counts only when it closes a caption drag that a recorded press opened.
  if (input.Kind == TInputKind::WindowMoved) return captionDrag_;
  if (input.Kind != TInputKind::Move) return true;
  const TShowCommand* last = Last();
  // A move is recorded only when the last command is a left press and the left button is no longer
  // held; the move then stands in for that press's release.
  return !input.LeftHeld && last && last->Kind == sckEvent && last->Event.Action == acLeftDown;
}

int TExampleRecording::Append(const TRecordInput& input, const TShowEvent& at) {
  const TInputButton b = input.Button;
  switch (input.Kind) {
    case TInputKind::Press:
      // A left press on a plain window border records nothing and opens no press, so its release
      // records nothing either.
      if (b == TInputButton::Left && input.Area == TInputArea::Frame) return 0;
      AddAt(at, acMoveTo);
      // A caption press opens a drag: only the move to the press point is kept until the window
      // move closes it.
      if (b == TInputButton::Left && input.Area == TInputArea::Caption) {
        captionDrag_ = true;
        return 1;
      }
      if (b == TInputButton::Left && input.Area == TInputArea::FrameButton) {
        // A frame button press is stored at once as a whole click and opens no press, so its
        // release appends nothing.
        AddAt(at, acLeftClick);
        return 2;
      }
      AddAt(at, Down(b));
      // The press's index is kept so that Release can turn it into a click or close it.
      openPress_[Slot(b)] = list_.Count() - 1;
      return 2;
    case TInputKind::Release:
      return Release(input, at);
    case TInputKind::DoubleClick:
      return DoubleClick(input, at);
    case TInputKind::Move:
      if (!Records(input)) return 0;
      // This move closes the left press, so a later left release finds nothing open.
      openPress_[0].reset();
      AddAt(at, acMoveTo);
      AddAt(at, acLeftUp);
      return 2;
    case TInputKind::WindowMoved:
      if (!captionDrag_) return 0;
      captionDrag_ = false;
      AddAt(at, acMoveWindow);
      return 1;
    case TInputKind::MenuHighlight:
      AddAt(at, acMoveTo);
      return 1;
    case TInputKind::MenuCommand:
    case TInputKind::PopupCommand:
    case TInputKind::MenuRightCommand:
      AddAt(at, acMoveTo);
      // A menu or popup command is one move to it and one click, right for right-button menu
      // commands, left for all others.
      AddAt(at, input.Kind == TInputKind::MenuRightCommand ? acRightClick : acLeftClick);
      return 2;
  }
  return 0;
}

// A release completes the click of its own press when nothing came between
// them at another place; a release whose press went unrecorded (the
// recorder's own buttons, a window border) records nothing either.
int TExampleRecording::Release(const TRecordInput& input, const TShowEvent& at) {
  // The open press is taken and cleared first, so each press is completed by at most one release,
  // whatever follows.
  std::optional<int>& open = openPress_[Slot(input.Button)];
  const std::optional<int> press = open;
  open.reset();
  TShowCommand* pressed = press ? list_.Items(*press) : nullptr;
  // Nothing is appended unless the remembered command is still an event holding this button's down
  // action.
  if (!pressed || pressed->Kind != sckEvent || pressed->Event.Action != Down(input.Button))
    return 0;
  // A popup opened by the press takes its release: the press was a click
  // (a menu opens on press and stays open after the click).
  const bool last = *press == list_.Count() - 1;
  // Example: a press at (40, 12) followed by a release at (40, 12), with nothing appended between
  // them, turns the press into a click and appends nothing. A release elsewhere, or after other
  // commands, appends a move and an up.
  if (input.IntoPopup || (last && SamePoint(pressed->Event, at))) {
    pressed->Event.Action = Click(input.Button);
    return 0;
  }
  AddAt(at, acMoveTo);
  AddAt(at, Up(input.Button));
  return 2;
}

// The window system reports a double click as press, release, double
// click, release: the second click turns the first into a double click, so
// that playback presses twice, not three times.
int TExampleRecording::DoubleClick(const TRecordInput& input, const TShowEvent& at) {
  const TInputButton b = input.Button;
  TShowCommand* last = Last();
  // Only a click of the same button at the same point is upgraded; otherwise the double click is
  // recorded on its own, after a move to it.
  if (last && last->Kind == sckEvent && last->Event.Action == Click(b) &&
      SamePoint(last->Event, at)) {
    last->Event.Action = Double(b);
    return 0;
  }
  AddAt(at, acMoveTo);
  AddAt(at, Double(b));
  return 2;
}

void TExampleRecording::Reset() {
  captionDrag_ = false;
  // Empties both button slots.
  openPress_ = {};
}

void TExampleRecording::DropChoosingClick() {
  // The search runs from the end, so the latest press or click is dropped together with everything
  // after it.
  for (int i = list_.Count() - 1; i >= 0; --i) {
    const TShowCommand* command = list_.Items(i);
    if (command->Kind == sckEvent &&
        (command->Event.Action == acLeftDown || command->Event.Action == acLeftClick)) {
      DropFrom(i);
      return;
    }
  }
}

void TExampleRecording::DropFrom(int count) {
  while (list_.Count() > count && list_.Count() > 0) list_.DeleteItem(list_.Count() - 1);
  // Open presses and a caption drag may refer to dropped commands, so they are forgotten.
  Reset();
}

// Example: not recording, 5 commands and file "Demo.shw" enable Play, Title and notes, leave Save
// off, and give "Edit Notes", "Edit Delays" and "Make Example: Demo.shw". With no commands the
// captions say "Add" and the title is the bare caption.
TMasterDlgState MasterDlgState(bool recordDown, int commandCount, const std::string& fileName) {
  const bool empty = commandCount == 0;
  TMasterDlgState state;
  state.StopEnabled = recordDown;
  state.PlayEnabled = !empty && !recordDown;
  state.CommentEnabled = recordDown || !empty;
  state.TitleEnabled = !recordDown && !empty;
  // Save is offered only for a list that has commands but no file name, that is, one never saved
  // or changed since.
  state.SaveEnabled = !empty && fileName.empty();
  const bool adding = empty || recordDown;
  state.CommentCaption = adding ? "Add Note" : "Edit Notes";
  state.DelayCaption = adding ? "Add Delay" : "Edit Delays";
  state.Caption = empty ? std::string(kMasterCaption)
                        : std::string(kMasterCaption) + ": " +
                              (fileName.empty() ? std::string(kUntitled) : fileName);
  return state;
}

}  // namespace velmora
