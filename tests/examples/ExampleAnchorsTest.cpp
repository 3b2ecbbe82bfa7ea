/*
 * Checks how a recorded event's anchor and offset become a screen point during playback, using a
 * fake screen of fixed geometry. Offsets are scaled from the recorded reference size of 500×100 to
 * the current 600×120, a factor of 1.2 on both axes, unless the event's scale flags are 0. Results
 * are clamped to the screen, and a window that no longer exists skips the event. The tests also
 * fix half-to-even rounding in scaling, AnchoredOffset as the inverse of playback, and the
 * pointer's step size and interval by speed.
 */
#include <gtest/gtest.h>

#include <map>

#include "examples/ExampleAnchors.h"

namespace velmora {
namespace {

// A screen with the main window at (100, 50) 800 × 600, a toolbar reference
// of 600 (recorded 500) and a lower panel of 120 (recorded 100).
class FakeScreen : public TAnchorGeometry {
 public:
  TScreenRect main{100, 50, 800, 600};
  std::optional<TScreenRect> dialog;
  std::map<int, TScreenRect> windows;
  TScreenRect MainWindow() const override { return main; }
  std::optional<TScreenRect> ActiveDialog() const override { return dialog; }
  std::optional<TScreenRect> ImageWindow(int id) const override {
    const auto it = windows.find(id);
    if (it == windows.end()) return std::nullopt;
    return it->second;
  }
  std::optional<TScreenPoint> ImageToScreen(int id, TScreenPoint image) const override {
    const auto window = ImageWindow(id);
    if (!window) return std::nullopt;
    // Picture coordinates map through a 4-pixel border, a 20-pixel caption and a zoom of 2. In
    // window 3 at (150,100), image point (10,10) becomes (174,140).
    return TScreenPoint{window->Left + 4 + image.X * 2, window->Top + 20 + image.Y * 2};
  }
  std::optional<TScreenPoint> PanoramaToScreen(const TShowEvent&) const override {
    return std::nullopt;
  }
  int ReferenceWidth() const override { return 600; }
  int ReferenceHeight() const override { return 120; }
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
};

// One `scaled` flag sets both ScaleX and ScaleY.
TShowEvent Event(std::uint8_t anchor, int x, int y, bool scaled = true, int window = -1) {
  TShowEvent e;
  e.Action = acMoveTo;
  e.Anchor = anchor;
  e.X = x;
  e.Y = y;
  e.WindowId = window;
  e.ScaleX = e.ScaleY = scaled ? 1 : 0;
  return e;
}

TShowHeader RecordedHeader() {
  TShowHeader header;
  header.ReferenceWidth = 500;
  header.ReferenceHeight = 100;
  return header;
}

std::optional<TScreenPoint> PlayOne(const FakeScreen& screen, const TShowEvent& event) {
  TShowList list;
  list.AddEvent(event);
  return PlaybackPosition(list, 0, RecordedHeader(), screen);
}

TEST(ExampleAnchorsTest, PlaybackPositionsByAnchor) {
  FakeScreen screen;
  screen.dialog = TScreenRect{300, 200, 400, 300};
  screen.windows[3] = {150, 100, 200, 150};
  struct Case {
    const char* what;
    TShowEvent event;
    std::optional<TScreenPoint> expected;
  } cases[] = {
      {"main top scales 500 to 600 by 1.2", Event(saMainTop, 500, 10), TScreenPoint{700, 62}},
      {"unscaled flags keep X", Event(saMainTop, 500, 10, false), TScreenPoint{600, 60}},
      {"main bottom counts from the bottom edge", Event(saMainBottom, 10, -50),
       TScreenPoint{112, 590}},
      {"dialog", Event(saDialog, 5, 5, false), TScreenPoint{305, 205}},
      {"picture pixels never scale", Event(saImageClient, 10, 10, true, 3),
       TScreenPoint{174, 140}},
      {"frame of a narrower window aims at its middle", Event(saImageFrame, 300, 5, false, 3),
       TScreenPoint{250, 105}},
      {"buttons from the right edge", Event(saImageButtons, -20, 8, false, 3),
       TScreenPoint{330, 108}},
      {"a window that is gone skips the event", Event(saImageFrame, 5, 5, false, 9),
       std::nullopt},
      {"beyond the screen clamps to the last pixel", Event(saMainTop, 5000, 5000, false),
       TScreenPoint{1279, 1023}},
      {"left of the screen clamps to 0", Event(saMainTop, -500, -100, false),
       TScreenPoint{0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlayOne(screen, c.event), c.expected);
  }
}

// A relative event adds to the last non-relative event, not to the previous relative one. Event 3
// is (150 + 12, 60 − 6), not an offset from event 2. Index 1 is a note, which has no position.
TEST(ExampleAnchorsTest, RelativeEventsFollowTheLastAnchoredEvent) {
  FakeScreen screen;
  TShowList list;
  list.AddEvent(Event(saMainTop, 50, 10, false));  // (150, 60)
  list.AddNote("between", 0);
  list.AddEvent(Event(saRelative, 5, 5, false));
  list.AddEvent(Event(saRelative, 10, -5));  // scaled 12, -6
  EXPECT_EQ(PlaybackPosition(list, 2, RecordedHeader(), screen), (TScreenPoint{155, 65}));
  EXPECT_EQ(PlaybackPosition(list, 3, RecordedHeader(), screen), (TScreenPoint{162, 54}));
  EXPECT_EQ(PlaybackPosition(list, 1, RecordedHeader(), screen), std::nullopt);
}

// The cases fit value·current/recorded. A recorded size of 0 returns the value unchanged instead
// of dividing by zero.
TEST(ExampleAnchorsTest, ScalingRoundsHalvesToEven) {
  EXPECT_EQ(ScaleCoordinate(500, 600, 500), 600);
  EXPECT_EQ(ScaleCoordinate(5, 1, 2), 2);    // 2.5
  EXPECT_EQ(ScaleCoordinate(7, 1, 2), 4);    // 3.5
  EXPECT_EQ(ScaleCoordinate(-5, 1, 2), -2);  // -2.5
  EXPECT_EQ(ScaleCoordinate(-7, 1, 2), -4);  // -3.5
  EXPECT_EQ(ScaleCoordinate(3, 4, 0), 3);    // nothing recorded
}

// These are the inverse of playback. Main bottom: 600 − (50 + 600) = −50. Buttons: 880 − (100 +
// 800) = −20.
TEST(ExampleAnchorsTest, RecordedOffsetsInvertPlayback) {
  const TScreenRect frame{100, 50, 800, 600};
  EXPECT_EQ(AnchoredOffset(saMainTop, {150, 70}, frame), (TScreenPoint{50, 20}));
  EXPECT_EQ(AnchoredOffset(saMainBottom, {150, 600}, frame), (TScreenPoint{50, -50}));
  EXPECT_EQ(AnchoredOffset(saImageButtons, {880, 60}, frame), (TScreenPoint{-20, 10}));
}

// A step moves toward the target by the speed in pixels, but never less than 2. From (0,0) to
// (30,40) the distance is 50, so speed 10 gives (6,8). A target nearer than one step is reached at
// once.
TEST(ExampleAnchorsTest, MoveStepsBySpeed) {
  struct Case {
    TScreenPoint from, to;
    int speed;
    TScreenPoint expected;
  } cases[] = {
      {{0, 0}, {100, 0}, 1, {2, 0}},      // speed 1 still moves 2 pixels
      {{0, 0}, {100, 0}, 20, {20, 0}},
      {{0, 0}, {5, 5}, 20, {5, 5}},       // nearer than a step: arrives
      {{0, 0}, {30, 40}, 10, {6, 8}},
      {{10, 10}, {10, 10}, 5, {10, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveStep(c.from, c.to, c.speed), c.expected);
  // The interval between moves shrinks with speed: 3 ms at speed 1, 2 ms at speed 2 and 1 ms at
  // speed 20.
  EXPECT_EQ(MoveIntervalMs(1), 3);
  EXPECT_EQ(MoveIntervalMs(2), 2);
  EXPECT_EQ(MoveIntervalMs(20), 1);
}

}  // namespace
}  // namespace velmora
