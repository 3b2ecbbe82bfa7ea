/*
 * Drives TExampleRecording, which turns mouse, menu and window inputs into event commands on a
 * TShowList. The file also checks the free helpers that pick an anchor, convert a screen point for
 * that anchor and set the recorder dialog's controls. The parameterised cases pass each input
 * first through Interpret, which may rewrite its kind from the recorder's state, and then through
 * Append at the given place. They compare the resulting list as action@x,y strings. The recorder
 * remembers an outstanding press and whether a caption drag is under way, so the order of inputs
 * decides what a release records. Cutting the list with DropFrom also clears the remembered press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/ExampleRecording.h"

namespace velmora {
namespace {

using K = TInputKind;
using B = TInputButton;
using A = TInputArea;

// Builds a recorder input for the left button in the client area unless told otherwise.
TRecordInput In(K kind, B button = B::Left, A area = A::Client) {
  TRecordInput input;
  input.Kind = kind;
  input.Button = button;
  input.Area = area;
  return input;
}

// Gives the place an input is recorded at: anchor, point and window. The defaults are the image
// client anchor and window 0. Append copies these into each event it adds.
TShowEvent At(int x, int y, std::uint8_t anchor = saImageClient, int window = 0) {
  TShowEvent e;
  e.Anchor = anchor;
  e.X = x;
  e.Y = y;
  e.WindowId = window;
  return e;
}

// "action@x,y" for every event of the list.
std::vector<std::string> Actions(const TShowList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) {
    const TShowEvent& e = list.Items(i)->Event;
    out.push_back(std::to_string(e.Action) + "@" + std::to_string(e.X) + "," +
                  std::to_string(e.Y));
  }
  return out;
}

// One input and the place it happened, fed to Interpret and then to Append in order.
struct Step {
  TRecordInput input;
  TShowEvent at;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

class RecordingSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(RecordingSequence, AppendsTheCommandsOfTheInput) {
  TShowList list;
  TExampleRecording recording(list);
  // Interpret runs before Append for each step, so rewrites that depend on state take effect as
  // they do during recording, such as a caption-drag release becoming a window move.
  for (const Step& step : GetParam().steps) recording.Append(recording.Interpret(step.input), step.at);
  EXPECT_EQ(Actions(list), GetParam().expected);
}

// Sets the flag the menu case uses for a release that reaches the popup.
TRecordInput IntoPopup(TRecordInput input) {
  input.IntoPopup = true;
  return input;
}

// Marks the left button as up, the state a move sees when a release was never delivered.
TRecordInput Released(TRecordInput input) {
  input.LeftHeld = false;
  return input;
}

// A click with no movement records a move and then a click at the press point. A release elsewhere
// records move, press, move and release, so playback drags. A double click after a recorded click
// replaces that click, leaving one move and one double click. A release with no press to pair, or
// a press and release on the frame, records nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingSequence,
    ::testing::Values(
        SequenceCase{"ClickWithoutMovementIsMoveAndClick",
                     {{In(K::Press), At(5, 6)}, {In(K::Release), At(5, 6)}},
                     {"8@5,6", "2@5,6"}},
        SequenceCase{"DragIsMoveDownMoveUp",
                     {{In(K::Press), At(5, 6)}, {In(K::Release), At(40, 30)}},
                     {"8@5,6", "0@5,6", "8@40,30", "1@40,30"}},
        SequenceCase{"RightClick",
                     {{In(K::Press, B::Right), At(5, 6)}, {In(K::Release, B::Right), At(5, 6)}},
                     {"8@5,6", "6@5,6"}},
        SequenceCase{"RightDrag",
                     {{In(K::Press, B::Right), At(5, 6)}, {In(K::Release, B::Right), At(9, 9)}},
                     {"8@5,6", "4@5,6", "8@9,9", "5@9,9"}},
        // A release merges only into its own press, never into a move.
        SequenceCase{"ReleaseAfterAMenuHighlightAtThatPoint",
                     {{In(K::Press), At(1, 1)}, {In(K::MenuHighlight), At(5, 6)},
                      {In(K::Release), At(5, 6)}},
                     {"8@1,1", "0@1,1", "8@5,6", "8@5,6", "1@5,6"}},
        SequenceCase{"ReleaseWithoutRecordedPressRecordsNothing",
                     {{In(K::Release), At(5, 6)}, {In(K::Release, B::Right), At(5, 6)}},
                     {}},
        SequenceCase{"DoubleClickReplaysTwoClicksNotThree",
                     {{In(K::Press), At(5, 6)}, {In(K::Release), At(5, 6)},
                      {In(K::DoubleClick), At(5, 6)}, {In(K::Release), At(5, 6)}},
                     {"8@5,6", "3@5,6"}},
        SequenceCase{"RightDoubleElsewhere",
                     {{In(K::DoubleClick, B::Right), At(5, 6)}},
                     {"8@5,6", "7@5,6"}},
        SequenceCase{"CaptionDragEndsInWindowMove",
                     {{In(K::Press, B::Left, A::Caption), At(50, 4, saImageFrame)},
                      {In(K::Release), At(300, 200, saMainTop)}},
                     {"8@50,4", "9@300,200"}},
        SequenceCase{"FrameButtonPressIsAClickAndItsReleaseNothing",
                     {{In(K::Press, B::Left, A::FrameButton), At(-20, 4, saImageButtons)},
                      {In(K::Release), At(-20, 4, saImageButtons)}},
                     {"8@-20,4", "2@-20,4"}},
        SequenceCase{"FramePressAndReleaseRecordNothing",
                     {{In(K::Press, B::Left, A::Frame), At(0, 10)}, {In(K::Release), At(30, 10)}},
                     {}},
        SequenceCase{"MenuOpenedByPressIsAClickWhenItsReleaseReachesThePopup",
                     {{In(K::Press), At(10, 2, saMainTop)},
                      {In(K::MenuHighlight), At(20, 40, saMainTop)},
                      {IntoPopup(In(K::Release)), At(20, 40, saMainTop)},
                      {In(K::MenuCommand), At(20, 40, saMainTop)}},
                     {"8@10,2", "2@10,2", "8@20,40", "8@20,40", "2@20,40"}},
        SequenceCase{"MenuCommands",
                     {{In(K::MenuHighlight), At(1, 2)}, {In(K::MenuRightCommand), At(3, 4)},
                      {In(K::PopupCommand), At(5, 6, saRelative)}},
                     {"8@1,2", "8@3,4", "6@3,4", "8@5,6", "2@5,6"}},
        SequenceCase{"MoveAfterALostReleaseCompletesThePress",
                     {{In(K::Press), At(5, 6)}, {Released(In(K::Move)), At(7, 8)},
                      {Released(In(K::Move)), At(9, 9)}},
                     {"8@5,6", "0@5,6", "8@7,8", "1@7,8"}},
        SequenceCase{"MoveWhileHeldRecordsNothing",
                     {{In(K::Press), At(5, 6)}, {[] {
                        // A move with the left button still held adds nothing after the press's
                        // move and down.
                        auto i = In(K::Move);
                        i.LeftHeld = true;
                        return i;
                      }(), At(7, 8)}},
                     {"8@5,6", "0@5,6"}},
        SequenceCase{"WindowMovedWithoutCaptionDrag", {{In(K::WindowMoved), At(5, 6)}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The left release becomes a window move only after a caption press has been appended and
// CaptionDrag reports it. Before that, and for a right release at any time, Interpret leaves the
// kind as Release. The press goes in without Interpret, so Append alone sets this state.
TEST(ExampleRecording, CaptionDragTurnsTheLeftReleaseIntoAWindowMove) {
  TShowList list;
  TExampleRecording recording(list);
  EXPECT_EQ(recording.Interpret(In(K::Release)).Kind, K::Release);
  recording.Append(In(K::Press, B::Left, A::Caption), At(1, 1));
  EXPECT_TRUE(recording.CaptionDrag());
  EXPECT_EQ(recording.Interpret(In(K::Release)).Kind, K::WindowMoved);
  EXPECT_EQ(recording.Interpret(In(K::Release, B::Right)).Kind, K::Release);
}

// Records tells whether an input needs its place measured. A released move counts only while a
// press is outstanding. A window move on its own and a held move never count, and a plain release
// does in the rows shown.
TEST(ExampleRecording, OnlyAMoveAfterALostReleaseIsWorthMeasuring) {
  TShowList list;
  TExampleRecording recording(list);
  EXPECT_FALSE(recording.Records(Released(In(K::Move))));
  EXPECT_FALSE(recording.Records(In(K::WindowMoved)));
  EXPECT_TRUE(recording.Records(In(K::Release)));
  recording.Append(In(K::Press), At(1, 1));
  EXPECT_TRUE(recording.Records(Released(In(K::Move))));
  TRecordInput held = In(K::Move);
  held.LeftHeld = true;
  EXPECT_FALSE(recording.Records(held));
}

// A press appends two events. Both carry the event kind and copy the anchor, window, scales and
// anchor data of the place given, with ScaleY left at 0 as it was in the input.
TEST(ExampleRecording, AppendedEventsCarryThePlaceOfTheInput) {
  TShowList list;
  TExampleRecording recording(list);
  TShowEvent at = At(-7, 12, saPanorama, 3);
  at.ScaleX = 1;
  at.AnchorData[0] = 4;
  recording.Append(In(K::Press), at);
  ASSERT_EQ(list.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TShowEvent& e = list.Items(i)->Event;
    EXPECT_EQ(e.Kind, sckEvent);
    EXPECT_EQ(e.Anchor, saPanorama);
    EXPECT_EQ(e.WindowId, 3);
    EXPECT_EQ(e.ScaleX, 1);
    EXPECT_EQ(e.ScaleY, 0);
    EXPECT_EQ(e.AnchorData[0], 4);
  }
}

TEST(ExampleRecording, DropChoosingClickRemovesBackToTheLastPressOrClick) {
  TShowList list;
  TExampleRecording recording(list);
  // After these steps the list holds move, click, note, move, click. The first drop cuts from the
  // last click at index 4, leaving 4 commands. The second cuts from the click at index 1, taking
  // the note and move with it and leaving 1.
  recording.Append(In(K::Press), At(1, 1));
  recording.Append(In(K::Release), At(1, 1));  // move, click
  list.AddNote("note", 10);
  recording.Append(In(K::MenuCommand), At(2, 2));  // move, click
  recording.DropChoosingClick();
  EXPECT_EQ(list.Count(), 4);  // move, click, note, move
  recording.DropChoosingClick();
  EXPECT_EQ(list.Count(), 1);
  recording.DropChoosingClick();  // no press or click left: nothing goes
  EXPECT_EQ(list.Count(), 1);
}

TEST(ExampleRecording, DroppingForgetsTheOutstandingPress) {
  TShowList list;
  TExampleRecording recording(list);
  recording.Append(In(K::Press), At(1, 1));
  // Once DropFrom(0) has removed the press, the following release has nothing to pair with, so
  // Append gives 0 and the list stays empty.
  recording.DropFrom(0);
  EXPECT_EQ(recording.Append(In(K::Release), At(1, 1)), 0);
  EXPECT_EQ(list.Count(), 0);
}

// Arguments follow the field order, so each row below reads dialog, panorama, image, dropped,
// above, buttons.
TAnchorSituation Situation(bool dialog, bool panorama, bool image, bool dropped, bool above,
                           bool buttons) {
  TAnchorSituation s;
  s.DialogActive = dialog;
  s.PanoramaActive = panorama;
  s.OnImageWindow = image;
  s.LayerListDropped = dropped;
  s.AboveLowPanel = above;
  s.OnCollectionButtons = buttons;
  return s;
}

struct AnchorCase {
  TRecordInput input;
  TAnchorSituation situation;
  int expected;
};

TEST(ExampleRecording, DecideAnchor) {
  // Going by the rows, a panorama wins over a dialog, and a dialog wins over the image window.
  // Outside a panorama, window moves go to the main top and popup commands to the relative anchor.
  // On the image window, caption and frame inputs and menu commands use the frame anchor, frame
  // buttons use the buttons anchor, and the rest use the client anchor. Elsewhere the main top
  // applies only above the low panel, with no dropped layer list and off the collection buttons;
  // otherwise the main bottom applies.
  const AnchorCase cases[] = {
      {In(K::Press), Situation(false, false, false, false, true, false), saMainTop},
      {In(K::Press), Situation(false, false, false, false, false, false), saMainBottom},
      {In(K::Press), Situation(false, false, false, false, true, true), saMainBottom},
      {In(K::Press), Situation(false, false, false, true, true, false), saMainBottom},
      {In(K::Press), Situation(true, false, true, false, true, false), saDialog},
      {In(K::Press), Situation(true, true, false, false, true, false), saPanorama},
      {In(K::WindowMoved), Situation(false, true, false, false, true, false), saPanorama},
      {In(K::PopupCommand), Situation(false, true, false, false, true, false), saPanorama},
      {In(K::WindowMoved), Situation(true, false, true, false, false, false), saMainTop},
      {In(K::PopupCommand), Situation(true, false, true, false, false, true), saRelative},
      {In(K::Press), Situation(false, false, true, false, true, false), saImageClient},
      {In(K::Release, B::Right), Situation(false, false, true, true, false, true), saImageClient},
      {In(K::Move), Situation(false, false, true, false, true, false), saImageClient},
      {In(K::Press, B::Left, A::Caption), Situation(false, false, true, false, true, false),
       saImageFrame},
      {In(K::Press, B::Left, A::Frame), Situation(false, false, true, false, true, false),
       saImageFrame},
      {In(K::Press, B::Left, A::FrameButton), Situation(false, false, true, false, true, false),
       saImageButtons},
      {In(K::DoubleClick, B::Left, A::Caption), Situation(false, false, true, false, true, false),
       saImageFrame},
      {In(K::Press, B::Right, A::Caption), Situation(false, false, true, false, true, false),
       saImageFrame},
      {In(K::MenuCommand), Situation(false, false, true, false, true, false), saImageFrame},
      {In(K::MenuHighlight), Situation(false, false, false, false, false, false), saMainBottom},
  };
  for (const AnchorCase& c : cases)
    EXPECT_EQ(DecideAnchor(c.input, c.situation), c.expected)
        << "kind " << int(c.input.Kind) << " area " << int(c.input.Area);
}

TEST(ExampleRecording, StoredPointByAnchor) {
  TRecordFrames frames;
  frames.Main = {100, 50, 800, 600};
  frames.Dialog = {300, 200, 200, 100};
  frames.Image = {120, 130, 400, 300};
  frames.ImagePixel = {17, 23};
  frames.RelativeBase = {500, 400};
  // With the cursor at 510,390, main top subtracts the main origin, giving 510-100 and 390-50.
  // Main bottom measures y from the main frame's bottom: 390-(50+600) = -260. Dialog subtracts
  // 300,200, relative subtracts the base 500,400, and image frame subtracts 120,130. Image buttons
  // measure x from the frame's right edge: 510-(120+400) = -10. Image client stores ImagePixel,
  // and panorama stores the raw cursor.
  const TScreenPoint cursor{510, 390};
  const std::pair<TShowAnchor, TScreenPoint> cases[] = {
      {saMainTop, {410, 340}},    {saMainBottom, {410, -260}}, {saDialog, {210, 190}},
      {saImageClient, {17, 23}},  {saRelative, {10, -10}},     {saImageFrame, {390, 260}},
      {saImageButtons, {-10, 260}}, {saPanorama, {510, 390}},
  };
  for (const auto& [anchor, expected] : cases)
    EXPECT_EQ(StoredPoint(anchor, cursor, frames), expected) << "anchor " << int(anchor);
}

TEST(ExampleRecording, MasterDlgStateFollowsRecordListAndFileName) {
  struct Case {
    bool record;
    int count;
    std::string file;
    bool stop, play, comment, title, save;
    std::string commentCaption, delayCaption, caption;
  };
  // Recording enables Stop and Comment and disables Play and Title. With commands and no
  // recording, Play, Title and Comment are on and the captions switch to editing. Save is on only
  // when there are commands and no file name. Once there are commands, the caption names the file,
  // or Untitled.
  const Case cases[] = {
      {false, 0, "", false, false, false, false, false, "Add Note", "Add Delay", "Make Example"},
      {true, 0, "", true, false, true, false, false, "Add Note", "Add Delay", "Make Example"},
      {true, 3, "", true, false, true, false, true, "Add Note", "Add Delay",
       "Make Example: Untitled"},
      {false, 3, "", false, true, true, true, true, "Edit Notes", "Edit Delays",
       "Make Example: Untitled"},
      {false, 3, "Grass.shw", false, true, true, true, false, "Edit Notes", "Edit Delays",
       "Make Example: Grass.shw"},
  };
  for (const Case& c : cases) {
    const TMasterDlgState s = MasterDlgState(c.record, c.count, c.file);
    EXPECT_EQ(s.StopEnabled, c.stop);
    EXPECT_EQ(s.PlayEnabled, c.play);
    EXPECT_EQ(s.CommentEnabled, c.comment);
    EXPECT_EQ(s.TitleEnabled, c.title);
    EXPECT_EQ(s.SaveEnabled, c.save);
    EXPECT_EQ(s.CommentCaption, c.commentCaption);
    EXPECT_EQ(s.DelayCaption, c.delayCaption);
    EXPECT_EQ(s.Caption, c.caption);
  }
}

}  // namespace
}  // namespace velmora
