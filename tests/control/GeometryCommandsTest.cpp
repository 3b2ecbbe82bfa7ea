// Rotation, resizing and cutting of a document's picture: the result, in
// place or for a new window, Cancel, the cut rectangle, and the resolution
// arithmetic.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "control/GeometryCommands.h"
#include "engine/Geometry.h"

namespace velmora::testing {
namespace {

using Stage = ScriptedHost::Stage;

// The main window's side of PlaceResult, recorded.
struct WindowsProbe {
  // One window PlaceResult asked to open: the picture's size at the moment it was handed over, and
  // the white and black points passed with it.
  struct Opened {
    std::string Name;
    int Width = 0;
    int Height = 0;
    TRGBPixel White{};
    TRGBPixel Black{};
  };

  // Builds the callbacks PlaceResult uses. The first hands out the names "New 3", "New 4" and so
  // on. The second records a window to open. The third is left empty.
  TResultWindows Windows() {
    return TResultWindows{
        [this] { return "New " + std::to_string(next++); },
        [this](TDibImage image, const std::string& name, TRGBPixel white, TRGBPixel black) {
          DibHolder held(image);
          opened.push_back({name, image.Header->biWidth, image.Header->biHeight, white, black});
        },
        {}};
  }

  // Number for the next generated name. Tests that expect no result to be placed check that it is
  // still 3.
  int next = 3;
  std::vector<Opened> opened;
};

class GeometryCommandsTest : public OperationTest {
 protected:
  // A 5 × 3 random picture whose horizontal and vertical resolutions differ, so a quarter turn
  // that swaps them is visible. 3780 and 11811 pixels per metre read back as 96 and 300 dpi.
  GeometryCommandsTest() {
    document_.Image = RandomPicture(5, 3, 11);
    document_.Image.Get().Header->biXPelsPerMeter = 3780;
    document_.Image.Get().Header->biYPelsPerMeter = 11811;
    document_.FileName = "photo.bmp";
    document_.Saved = true;
    document_.WhitePoint = MakeRGB(240, 241, 242);
    document_.BlackPoint = MakeRGB(5, 6, 7);
    // Snapshot of every pixel before any command, indexed y × 5 + x. ExpectUntouched compares
    // against it, and tests use it to find where a pixel moved.
    original_ = AllPixels(document_.Image.Get());
  }

  const TBitmapInfoHeader& Header() const { return *document_.Image.Get().Header; }
  // Asserts that the source document kept its pixels, its width of 5, its file name and its saved
  // flag.
  void ExpectUntouched() {
    EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
    EXPECT_EQ(Header().biWidth, 5);
    EXPECT_EQ(document_.FileName, "photo.bmp");
    EXPECT_TRUE(document_.Saved);
  }

  WindowsProbe windows_;
  std::vector<TRGBPixel> original_;
};

// One quarter-turn code, with the size and resolutions the 5 × 3 picture must have afterwards.
struct RotationCase {
  int code;
  int width;
  int height;
  std::int32_t xPels;
  std::int32_t yPels;
  // Where the source's top-left pixel lands.
  int cornerX;
  int cornerY;
};

class RotateCommandTest : public GeometryCommandsTest,
                          public ::testing::WithParamInterface<RotationCase> {};

// In place, the turned picture replaces the document's. The document also drops its marks and cut
// rectangle, takes the next generated name and becomes unsaved. The host sees one progress stage,
// one end, and busy switched on then off.
TEST_P(RotateCommandTest, InPlaceTheWindowTakesTheTurnedPictureUnderANewName) {
  const RotationCase& c = GetParam();
  const TRGBPixel corner = GetPixel(document_.Image.Get(), 0, 0);
  Mark(rkWhite, {0, 0, 2, 2});
  Mark(rkInternalArea, {1, 1, 3, 2});
  document_.CutRect = {0, 0, 2, 2};
  config_.CreateNewWindow = false;

  TGeometryOutcome outcome = RotateCommand(&document_, c.code, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_FALSE(outcome.NewWindow);
  PlaceResult(document_, outcome, windows_.Windows());

  EXPECT_TRUE(windows_.opened.empty());
  EXPECT_EQ(Header().biWidth, c.width);
  EXPECT_EQ(Header().biHeight, c.height);
  EXPECT_EQ(Header().biXPelsPerMeter, c.xPels);
  EXPECT_EQ(Header().biYPelsPerMeter, c.yPels);
  EXPECT_EQ(GetPixel(document_.Image.Get(), c.cornerX, c.cornerY), corner);
  EXPECT_EQ(document_.FileName, "New 3");
  EXPECT_FALSE(document_.Saved);
  EXPECT_EQ(document_.Regions.Count(), 0);
  EXPECT_EQ(document_.Areas.Count(), 0);
  EXPECT_EQ(document_.CutRect, TRect{});
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Rotating image", true}}));
  EXPECT_EQ(host_.Ends, 1);
  EXPECT_EQ(host_.BusyChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(host_.Waiting);
}

// Into a new window, the source and its white mark stay. The window receives the turned picture
// together with the document's white and black points, and the outcome's picture is empty once
// placed.
TEST_P(RotateCommandTest, IntoANewWindowTheSourceStaysAndThePointsGoAlong) {
  const RotationCase& c = GetParam();
  Mark(rkWhite, {0, 0, 2, 2});
  config_.CreateNewWindow = true;

  TGeometryOutcome outcome = RotateCommand(&document_, c.code, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_EQ(outcome.NewImage.Get().Header->biXPelsPerMeter, c.xPels);
  EXPECT_EQ(outcome.NewImage.Get().Header->biYPelsPerMeter, c.yPels);
  PlaceResult(document_, outcome, windows_.Windows());

  ExpectUntouched();
  EXPECT_EQ(document_.Regions.Count(), 1);
  ASSERT_EQ(windows_.opened.size(), 1u);
  EXPECT_EQ(windows_.opened[0].Name, "New 3");
  EXPECT_EQ(windows_.opened[0].Width, c.width);
  EXPECT_EQ(windows_.opened[0].Height, c.height);
  EXPECT_EQ(windows_.opened[0].White, MakeRGB(240, 241, 242));
  EXPECT_EQ(windows_.opened[0].Black, MakeRGB(5, 6, 7));
  EXPECT_TRUE(outcome.NewImage.Empty());
}

// For the 5 × 3 source, 90° gives 3 × 5 with the top-left pixel at (2, 0). 180° keeps 5 × 3 with
// it at (4, 2). 270° gives 3 × 5 with it at (0, 4). The two resolutions swap only on 90° and 270°.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, RotateCommandTest,
                         ::testing::Values(RotationCase{kRotate90, 3, 5, 11811, 3780, 2, 0},
                                           RotationCase{kRotate180, 5, 3, 3780, 11811, 4, 2},
                                           RotationCase{kRotate270, 3, 5, 11811, 3780, 0, 4}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// The host cancels at its second progress report. Each of the three commands must then fail
// without a picture, and placing that failed outcome must change nothing.
TEST_F(GeometryCommandsTest, CancelLeavesThePictureAndPlacesNothing) {
  config_.CreateNewWindow = false;
  document_.CutRect = {1, 1, 4, 3};
  Mark(rkWhite, {0, 0, 2, 2});
  const auto commands = {
      +[](TImageDocument* d, TOperationHost* s, TProgramConfiguration& c) {
        return RotateCommand(d, kRotate90, s, c);
      },
      +[](TImageDocument* d, TOperationHost* s, TProgramConfiguration& c) {
        return ResizeCommand(d, 9, 7, s, c);
      },
      +[](TImageDocument* d, TOperationHost* s, TProgramConfiguration& c) {
        return CutCommand(d, s, c);
      }};
  for (auto command : commands) {
    // Reset before each command so that every command reaches the cancelling report.
    host_.Reports = 0;
    host_.CancelAtReport = 2;
    TGeometryOutcome outcome = command(&document_, &host_, config_);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_TRUE(outcome.NewImage.Empty());
    PlaceResult(document_, outcome, windows_.Windows());
  }
  ExpectUntouched();
  EXPECT_EQ(document_.CutRect, (TRect{1, 1, 4, 3}));
  EXPECT_EQ(document_.Regions.Count(), 1);
  EXPECT_TRUE(windows_.opened.empty());
  // No name was drawn, so nothing was placed.
  EXPECT_EQ(windows_.next, 3);
  EXPECT_TRUE(host_.Boxes().empty());
  // One progress end per command, even though all three were cancelled.
  EXPECT_EQ(host_.Ends, 3);
  EXPECT_FALSE(host_.Busy());
}

TEST_F(GeometryCommandsTest, ResizeKeepsTheResolution) {
  config_.CreateNewWindow = false;
  // Stretching 5 × 3 to 10 × 2 copies the header resolutions unchanged.
  TGeometryOutcome outcome = ResizeCommand(&document_, 10, 2, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  PlaceResult(document_, outcome, windows_.Windows());
  EXPECT_EQ(Header().biWidth, 10);
  EXPECT_EQ(Header().biHeight, 2);
  EXPECT_EQ(Header().biXPelsPerMeter, 3780);
  EXPECT_EQ(Header().biYPelsPerMeter, 11811);
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Resizing image", true}}));
  // Nearest neighbour from the bottom-left: the bottom row stays.
  EXPECT_EQ(GetPixel(document_.Image.Get(), 0, 1), original_[2 * 5]);
  EXPECT_EQ(GetPixel(document_.Image.Get(), 9, 1), original_[2 * 5 + 4]);
}

// A width of 0 or a negative height is refused before any progress stage starts.
TEST_F(GeometryCommandsTest, SizesBelowOneAreRefused) {
  EXPECT_FALSE(ResizeCommand(&document_, 0, 4, &host_, config_).Succeeded);
  EXPECT_FALSE(ResizeCommand(&document_, 4, -1, &host_, config_).Succeeded);
  EXPECT_TRUE(host_.Stages.empty());
  ExpectUntouched();
}

// One past the largest creatable dimension. The failure reaches the user as an Error box, and
// progress still ends once.
TEST_F(GeometryCommandsTest, APictureTooLargeToCreateIsOutOfMemory) {
  TGeometryOutcome outcome = ResizeCommand(&document_, kMaxDibDimension + 1, 1, &host_, config_);
  EXPECT_FALSE(outcome.Succeeded);
  EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Out of memory."}));
  EXPECT_EQ(host_.Boxes()[0].caption, "Error");
  EXPECT_EQ(host_.Ends, 1);
  ExpectUntouched();
}

// {4, 2, 1, 1} is normalised to columns 1 to 3 and row 1. That gives a 3 × 1 fragment whose first
// pixel is source (1, 1). Only the source's cut rectangle is cleared, so the source needs a
// repaint.
TEST_F(GeometryCommandsTest, CutIntoANewWindowClearsTheSourceCutRectangle) {
  config_.CreateNewWindow = true;
  document_.CutRect = {4, 2, 1, 1};  // drawn from the bottom right
  TGeometryOutcome outcome = CutCommand(&document_, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_TRUE(outcome.RepaintSource);
  EXPECT_EQ(document_.CutRect, TRect{});
  EXPECT_EQ(outcome.NewImage.Get().Header->biWidth, 3);
  EXPECT_EQ(outcome.NewImage.Get().Header->biHeight, 1);
  EXPECT_EQ(GetPixel(outcome.NewImage.Get(), 0, 0), original_[1 * 5 + 1]);
  EXPECT_EQ(GetPixel(outcome.NewImage.Get(), 2, 0), original_[1 * 5 + 3]);
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Cutting fragment", true}}));
  PlaceResult(document_, outcome, windows_.Windows());
  ASSERT_EQ(windows_.opened.size(), 1u);
  EXPECT_EQ(windows_.opened[0].Width, 3);
  EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
}

// In place, the fragment replaces the picture, so there is no separate source left to repaint.
TEST_F(GeometryCommandsTest, CutInPlaceTheWindowTakesTheFragment) {
  config_.CreateNewWindow = false;
  document_.CutRect = {0, 0, 1, 1};
  TGeometryOutcome outcome = CutCommand(&document_, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_FALSE(outcome.RepaintSource);
  PlaceResult(document_, outcome, windows_.Windows());
  EXPECT_EQ(Header().biWidth, 1);
  EXPECT_EQ(Header().biHeight, 1);
  EXPECT_EQ(GetPixel(document_.Image.Get(), 0, 0), original_[0]);
  EXPECT_EQ(document_.FileName, "New 3");
  EXPECT_FALSE(document_.Saved);
}

// {3, -4, 40, 2} is clipped to columns 3 to 4 and rows 0 to 1. The result is a 2 × 2 fragment
// whose pixel (1, 1) is source (4, 1).
TEST_F(GeometryCommandsTest, CutRectanglesAreLimitedToThePicture) {
  document_.CutRect = {3, -4, 40, 2};
  TGeometryOutcome outcome = CutCommand(&document_, &host_, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_EQ(outcome.NewImage.Get().Header->biWidth, 2);
  EXPECT_EQ(outcome.NewImage.Get().Header->biHeight, 2);
  EXPECT_EQ(GetPixel(outcome.NewImage.Get(), 1, 1), original_[1 * 5 + 4]);
}

TEST_F(GeometryCommandsTest, WithoutACutRectangleOnlyTheWarningShows) {
  // Three rectangles that leave nothing to cut: an empty one, one of zero width, and one lying
  // wholly right of the 5-pixel-wide picture.
  for (const TRect rect : {TRect{}, TRect{2, 1, 2, 3}, TRect{6, 0, 9, 2}}) {
    host_.Clear();
    document_.CutRect = rect;
    TGeometryOutcome outcome = CutCommand(&document_, &host_, config_);
    EXPECT_FALSE(outcome.Succeeded);
    ASSERT_EQ(host_.Boxes().size(), 1u);
    EXPECT_EQ(host_.Boxes()[0].text, "No cut rectangle selected");
    EXPECT_EQ(host_.Boxes()[0].caption, "Warning");
  }
  EXPECT_TRUE(host_.Stages.empty());
  ExpectUntouched();
}

// With a null document, or a document without a picture, every command returns before touching the
// host.
TEST_F(GeometryCommandsTest, NoDocumentDoesNothing) {
  EXPECT_FALSE(RotateCommand(nullptr, kRotate90, &host_, config_).Succeeded);
  EXPECT_FALSE(ResizeCommand(nullptr, 3, 3, &host_, config_).Succeeded);
  EXPECT_FALSE(CutCommand(nullptr, &host_, config_).Succeeded);
  EXPECT_FALSE(SetImageResolutionDpi(nullptr, 300, 300));
  TImageDocument empty;
  EXPECT_FALSE(RotateCommand(&empty, kRotate90, &host_, config_).Succeeded);
  EXPECT_TRUE(host_.Stages.empty());
  EXPECT_TRUE(host_.BusyChanges.empty());
  EXPECT_TRUE(host_.Boxes().empty());
}

// A null host is accepted. After a half turn, the source's (0, 0) sits at (4, 2).
TEST_F(GeometryCommandsTest, CommandsRunWithoutAHost) {
  TGeometryOutcome outcome = RotateCommand(&document_, kRotate180, nullptr, config_);
  ASSERT_TRUE(outcome.Succeeded);
  EXPECT_EQ(GetPixel(outcome.NewImage.Get(), 4, 2), original_[0]);
}

// The expected values match pels × 0.0254, rounded to nearest with the sign kept. For example 3780
// × 0.0254 = 96.01 gives 96, and 39 × 0.0254 = 0.99 gives 1.
TEST(ResolutionArithmetic, DotsPerInchRoundTrips) {
  struct Case {
    std::int32_t pels;
    std::int32_t dpi;
  };
  for (const Case c : {Case{11811, 300}, Case{3780, 96}, Case{2835, 72}, Case{0, 0},
                       Case{-3780, -96}, Case{39, 1}}) {
    EXPECT_EQ(PelsPerMeterToDpi(c.pels), c.dpi) << c.pels;
  }
  // The reverse matches dividing by 0.0254 and rounding. 72 / 0.0254 = 2834.6 gives 2835, and
  // 99999 / 0.0254 = 3936968.50 gives 3936969.
  EXPECT_EQ(DpiToPelsPerMeter(300), 11811);
  EXPECT_EQ(DpiToPelsPerMeter(72), 2835);
  EXPECT_EQ(DpiToPelsPerMeter(1), 39);
  EXPECT_EQ(DpiToPelsPerMeter(99999), 3936969);
  // A result beyond the int32 range is held at the int32 maximum.
  EXPECT_EQ(DpiToPelsPerMeter(std::numeric_limits<std::int32_t>::max()),
            std::numeric_limits<std::int32_t>::max());
  // 2147483647 × 0.0254 = 54546084.6, which rounds to 54546085.
  EXPECT_EQ(PelsPerMeterToDpi(std::numeric_limits<std::int32_t>::max()), 54546085);
}

// Reading gives 96 and 300 from the constructor's 3780 and 11811. Setting 72 and 600 dpi writes
// 2835 and 23622, and changes nothing else ExpectUntouched checks.
TEST_F(GeometryCommandsTest, ResolutionChangeTouchesOnlyTheTwoFields) {
  std::int32_t x = 0, y = 0;
  ImageResolutionDpi(document_, x, y);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 300);
  ASSERT_TRUE(SetImageResolutionDpi(&document_, 72, 600));
  EXPECT_EQ(Header().biXPelsPerMeter, 2835);
  EXPECT_EQ(Header().biYPelsPerMeter, 23622);
  ExpectUntouched();
}

}  // namespace
}  // namespace velmora::testing
