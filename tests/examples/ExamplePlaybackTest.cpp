/*
 * Checks the playback helpers against tables of inputs and expected results. The tables cover how
 * each recorded action turns into button presses and glides, where the next target lies after a
 * glide, how the speed keys move within their limits, and the caption, example naming, window
 * state and play-all order used while an example plays. Table tests run each row under
 * SCOPED_TRACE, so a failing row is reported with its input. Events and show lists are built
 * directly as values and handed to the helpers.
 */
#include <gtest/gtest.h>

#include "examples/ExampleAnchors.h"
#include "examples/ExamplePlayback.h"

namespace velmora {
namespace {

// Builds an event command at a point. Every event it makes uses the image client anchor, so only
// the action and point differ between rows.
TShowEvent EventOf(std::uint8_t action, int x, int y) {
  TShowEvent e;
  e.Action = action;
  e.Anchor = saImageClient;
  e.X = x;
  e.Y = y;
  return e;
}

TEST(ExamplePlaybackTest, ActionsPressTheirButtonsInOrder) {
  struct Case {
    std::uint8_t action;
    TPlayButton button;
    std::vector<bool> steps;
    bool glides;
    bool drags;
  };
  using B = TPlayButton;
  // Steps lists the button states in order, true for down and false for up, so a double click is
  // two full press and release pairs. Only the two move actions glide, and only the window move
  // also drags. Codes 10 and 255 name no action and give no button, steps or motion.
  const Case cases[] = {
      {acLeftDown, B::Left, {true}, false, false},
      {acLeftUp, B::Left, {false}, false, false},
      {acLeftClick, B::Left, {true, false}, false, false},
      {acLeftDouble, B::Left, {true, false, true, false}, false, false},
      {acRightDown, B::Right, {true}, false, false},
      {acRightUp, B::Right, {false}, false, false},
      {acRightClick, B::Right, {true, false}, false, false},
      {acRightDouble, B::Right, {true, false, true, false}, false, false},
      {acMoveTo, B::None, {}, true, false},
      {acMoveWindow, B::None, {}, true, true},
      {10, B::None, {}, false, false},
      {255, B::None, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.action));
    const TActionPresses presses = PressesOf(c.action);
    EXPECT_EQ(presses.Button, c.button);
    EXPECT_EQ(presses.Steps, c.steps);
    EXPECT_EQ(presses.Glides, c.glides);
    EXPECT_EQ(presses.DragsWindow, c.drags);
  }
}

// The glide at index 0 looks at what follows it.
TEST(ExamplePlaybackTest, ComingImageTargetSpansADragOrMarksAClick) {
  struct Case {
    const char* name;
    std::vector<TShowEvent> following;
    std::optional<TRect> expected;
  };
  // A drag target runs from the press point to its release point in that order, so the right drag
  // from 90,80 to 5,6 gives TRect{90,80,5,6} without swapping corners. A click gives a one-point
  // rectangle. A press with no release of its own, or a double click, another move or an empty
  // tail, gives no target.
  const Case cases[] = {
      {"left drag",
       {EventOf(acLeftDown, 10, 20), EventOf(acMoveTo, 50, 60), EventOf(acLeftUp, 50, 60)},
       TRect{10, 20, 50, 60}},
      {"right drag backwards",
       {EventOf(acRightDown, 90, 80), EventOf(acMoveTo, 5, 6), EventOf(acRightUp, 5, 6)},
       TRect{90, 80, 5, 6}},
      {"left click", {EventOf(acLeftClick, 7, 8)}, TRect{7, 8, 7, 8}},
      {"right click", {EventOf(acRightClick, 3, 4)}, TRect{3, 4, 3, 4}},
      {"press without its release in the list", {EventOf(acLeftDown, 1, 2)}, std::nullopt},
      {"press and a move only", {EventOf(acLeftDown, 1, 2), EventOf(acMoveTo, 3, 4)}, std::nullopt},
      {"press then a click, no release",
       {EventOf(acLeftDown, 1, 2), EventOf(acMoveTo, 3, 4), EventOf(acLeftClick, 3, 4)},
       std::nullopt},
      {"double click", {EventOf(acLeftDouble, 1, 2)}, std::nullopt},
      {"another move", {EventOf(acMoveTo, 1, 2)}, std::nullopt},
      {"nothing follows", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShowList list;
    // The glide whose target is looked up sits at index 0, and the case's commands follow it.
    list.AddEvent(EventOf(acMoveTo, 0, 0));
    for (const TShowEvent& e : c.following) list.AddEvent(e);
    EXPECT_EQ(ComingImageTarget(list, 0), c.expected);
  }
}

// A note between the glide and the click gives no target, and indexes past the end or below zero
// give none either.
TEST(ExamplePlaybackTest, ComingImageTargetSkipsCommandsThatAreNoEvents) {
  TShowList list;
  list.AddEvent(EventOf(acMoveTo, 0, 0));
  list.AddNote("press here", 100);
  list.AddEvent(EventOf(acLeftClick, 5, 5));
  EXPECT_EQ(ComingImageTarget(list, 0), std::nullopt);
  EXPECT_EQ(ComingImageTarget(list, 5), std::nullopt);
  EXPECT_EQ(ComingImageTarget(list, -3), std::nullopt);
}

TEST(ExamplePlaybackTest, SpeedKeysStopAtTheLimits) {
  struct Case {
    int speed;
    bool up;
    std::optional<int> expected;
  };
  // Speeds stay within 1 to 20 in steps of one. A key that would leave that range gives no new
  // speed, as with 20 up or 1 down.
  const Case cases[] = {{7, true, 8},   {7, false, 6},  {19, true, 20},          {20, true, std::nullopt},
                        {2, false, 1}, {1, false, std::nullopt}, {1, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(ChangedSpeed(c.speed, c.up), c.expected);
  }
}

TEST(ExamplePlaybackTest, CaptionNamesTheFileWithoutFolder) {
  // Only the last path component appears, and an empty path is shown as Untitled.
  EXPECT_EQ(PlayingCaptionSuffix("/opt/velmora/Images/Example3.shw"),
            ", example: Example3.shw, Esc - stop, Page Up - increase speed, Page Down - reduce "
            "speed");
  EXPECT_EQ(PlayingCaptionSuffix(""),
            ", example: Untitled, Esc - stop, Page Up - increase speed, Page Down - reduce speed");
}

TEST(ExamplePlaybackTest, ExamplesAreNumberedFileNamesInImages) {
  // Examples are numbered 1 to 16, and numbers outside that give an empty name. The file lies in
  // the Images folder under the given base, with the .shw extension.
  EXPECT_EQ(ExampleName(1), "Example1");
  EXPECT_EQ(ExampleName(16), "Example16");
  EXPECT_EQ(ExampleName(0), "");
  EXPECT_EQ(ExampleName(17), "");
  EXPECT_EQ(ExampleFile("/opt/v", "Example9"), std::filesystem::path("/opt/v/Images/Example9.shw"));
}

TEST(ExamplePlaybackTest, AMinimisedWindowPlaysRestored) {
  // Only state 2 passes through unchanged; every other state shown, 1 included, plays as 0.
  EXPECT_EQ(PlayingWindowState(0), 0);
  EXPECT_EQ(PlayingWindowState(1), 0);
  EXPECT_EQ(PlayingWindowState(2), 2);
  EXPECT_EQ(PlayingWindowState(7), 0);
}

TEST(ExamplePlaybackTest, PlayAllGoesOnUntilTheLastFileOrWraps) {
  struct Case {
    int current, count;
    bool cyclic;
    std::optional<int> expected;
  };
  // Without cycling, the index after the last file gives nothing. With cycling it wraps to 0, so a
  // single file replays itself. An empty list gives nothing either way.
  const Case cases[] = {{0, 3, false, 1}, {1, 3, false, 2}, {2, 3, false, std::nullopt},
                        {2, 3, true, 0},  {0, 1, true, 0},  {0, 1, false, std::nullopt},
                        {0, 0, true, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(NextFileToPlay(c.current, c.count, c.cyclic), c.expected);
  }
}

}  // namespace
}  // namespace velmora
