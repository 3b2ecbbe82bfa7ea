// Running operations: in place or into a new picture, Cancel, the busy
// flag, progress stages, and what a successful correction hands back.

#include <gtest/gtest.h>

#include "OperationTestSupport.h"
#include "control/Dispatch.h"
#include "control/Drivers.h"
#include "engine/Layers.h"

namespace velmora::testing {
namespace {

using Stage = ScriptedHost::Stage;

// Fixture on a 24 by 12 picture from RandomPicture; original_ holds its pixels so each test can
// tell whether a run changed the source.
class DispatchTest : public OperationTest {
 protected:
  DispatchTest() {
    document_.Image = RandomPicture(24, 12, 7);
    original_ = AllPixels(document_.Image.Get());
  }

  // White, black, a colour region and a collection colour close to it: no
  // question stops any operation.
  void MarkEverything() {
    MarkPainted(rkWhite, {0, 0, 3, 3}, TRGBPixel{235, 240, 230});
    MarkPainted(rkBlack, {3, 0, 6, 3}, TRGBPixel{20, 15, 25});
    MarkPainted(rkColor, {6, 0, 12, 2}, MakeRGB(180, 90, 60));
    MarkPainted(rkColor, {6, 2, 12, 4}, MakeRGB(60, 150, 70));
    Paint({20, 10, 21, 11}, MakeRGB(180, 90, 60));  // a speck for the filter
    config_.CollectionRed = 170;
    config_.CollectionGreen = 100;
    config_.CollectionBlue = 70;
    // Taken again because the marking and painting above changed the pixels.
    original_ = AllPixels(document_.Image.Get());
  }

  // The same code runs in place when newWindow is false and into a new picture when it is true.
  TOperationResult Run(int code, bool newWindow) {
    config_.CreateNewWindow = newWindow;
    return RunOperation(&document_, code, &host_, config_);
  }

  std::vector<TRGBPixel> original_;
};

// Without a document the run fails before the busy flag is ever set.
TEST_F(DispatchTest, NoDocumentRunsNothing) {
  const TOperationResult result = RunOperation(nullptr, kOpConvertToGray, &host_, config_);
  EXPECT_FALSE(result.Succeeded);
  EXPECT_TRUE(host_.BusyChanges.empty());
}

TEST_F(DispatchTest, UnknownCodeFailsAndChangesNothing) {
  const TOperationResult result = Run(7, false);
  EXPECT_FALSE(result.Succeeded);
  EXPECT_TRUE(host_.Stages.empty());
  EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
  // Even an unknown code sets the busy flag and clears it again, with no stage shown.
  EXPECT_EQ(host_.BusyChanges, (std::vector<bool>{true, false}));
}

TEST_F(DispatchTest, GrayConversionInPlaceMarksThePictureUnsaved) {
  document_.Saved = true;
  const TOperationResult result = Run(kOpConvertToGray, false);
  ASSERT_TRUE(result.Succeeded);
  EXPECT_TRUE(result.NewImage.Empty());
  EXPECT_FALSE(result.ResetGamma);
  EXPECT_FALSE(document_.Saved);
  const TRGBPixel first = GetPixel(document_.Image.Get(), 0, 0);
  EXPECT_EQ(first.Red, first.Green);
  // In place there is one stage, with Cancel disabled, and progress ends once.
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Converting image to gray", false}}));
  EXPECT_EQ(host_.Ends, 1);
  EXPECT_FALSE(host_.Busy());
  EXPECT_FALSE(host_.Waiting);
}

TEST_F(DispatchTest, InPlaceAndNewOutputGiveTheSamePixels) {
  MarkEverything();
  AnswerAll(IDYES);
  // Every question is answered yes and the background question no, so each run goes through.
  host_.BackgroundAnswer = IDNO;
  // Runs every code from kOpCorrectImage to kOpConvertToGray, first into a new picture and then in
  // place on the same source.
  for (int code = kOpCorrectImage; code <= kOpConvertToGray; ++code) {
    SCOPED_TRACE(code);
    const TRGBPixel white = document_.WhitePoint, black = document_.BlackPoint;
    const TOperationResult copy = Run(code, true);
    ASSERT_TRUE(copy.Succeeded);
    ASSERT_FALSE(copy.NewImage.Empty());
    EXPECT_EQ(AllPixels(document_.Image.Get()), original_) << "the source picture stays";
    EXPECT_NE(AllPixels(copy.NewImage.Get()), original_);
    EXPECT_EQ(document_.WhitePoint, white);

    const TOperationResult inPlace = Run(code, false);
    ASSERT_TRUE(inPlace.Succeeded);
    EXPECT_TRUE(inPlace.NewImage.Empty());
    EXPECT_EQ(AllPixels(document_.Image.Get()), AllPixels(copy.NewImage.Get()));
    EXPECT_EQ(document_.WhitePoint, copy.WhitePoint);
    EXPECT_EQ(document_.BlackPoint, copy.BlackPoint);
    // Only codes up to kOpCorrectLayer set ResetGamma.
    EXPECT_EQ(copy.ResetGamma, code <= kOpCorrectLayer);

    // The next operation starts from the original again.
    Paint({0, 0, 24, 12}, TRGBPixel{});
    // Restores the source in row order so the next code starts from the same pixels and points.
    for (int i = 0; i < 24 * 12; ++i) SetPixel(document_.Image.Get(), i % 24, i / 24, original_[i]);
    document_.WhitePoint = white;
    document_.BlackPoint = black;
  }
}

TEST_F(DispatchTest, CorrectImageMovesTheKeptPointsThroughItsCurves) {
  MarkEverything();
  // Deleting index 3 before 2 removes both colour regions, the third and fourth marked, and keeps
  // the white and black ones.
  document_.Regions.DeleteItem(3);
  document_.Regions.DeleteItem(2);
  document_.WhitePoint = TRGBPixel{240, 245, 235};
  document_.BlackPoint = TRGBPixel{20, 15, 25};
  const TOperationResult result = Run(kOpCorrectImage, true);
  ASSERT_TRUE(result.Succeeded);
  // Paint mode with contrast takes the measured black (20, 15, 25) to 0.
  EXPECT_EQ(result.BlackPoint, (TRGBPixel{0, 0, 0}));
  EXPECT_EQ(document_.BlackPoint, (TRGBPixel{20, 15, 25})) << "the source window keeps its points";
}

TEST_F(DispatchTest, ResultCurvesComposeTheChainInListOrder) {
  TCorrectionParams params;
  // With no curves the composed tables are the identity.
  ComposeResultLuts(params);
  for (int level = 0; level < 256; ++level) EXPECT_EQ(params.ResultLuts[1][level], level);

  TChannelLut halve{}, invert{};
  // Each table covers three channels of 256 entries; i % 256 gives every channel the same curve.
  for (int i = 0; i < 768; ++i) {
    halve[i] = static_cast<std::uint8_t>((i % 256) / 2);
    invert[i] = static_cast<std::uint8_t>(255 - i % 256);
  }
  params.Luts = {halve, invert};
  ComposeResultLuts(params);
  EXPECT_EQ(params.ResultLuts[2][200], 155);  // 200 -> 100 -> 155
  // Halving then inverting: 0 gives 255, 100 gives 205, and 255 gives 127 then 128.
  EXPECT_EQ(ThroughResultLuts(params, TRGBPixel{0, 100, 255}), (TRGBPixel{255, 205, 128}));
}

TEST_F(DispatchTest, CancelIntoANewPictureLeavesThePictureAndOpensNothing) {
  MarkEverything();
  AnswerAll(IDYES);
  host_.BackgroundAnswer = IDNO;
  for (int code = kOpCorrectImage; code <= kOpConvertToGray; ++code) {
    SCOPED_TRACE(code);
    host_.ClearProgress();
    // The third progress report asks to stop, so each run into a new picture is cancelled part
    // way.
    host_.CancelAtReport = 3;
    const TOperationResult result = Run(code, true);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_TRUE(result.NewImage.Empty());
    EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
    EXPECT_EQ(host_.Ends, 1);
    EXPECT_FALSE(host_.Busy());
  }
}

TEST_F(DispatchTest, InPlaceRunsOfferNoCancelAndIgnoreAStopRequest) {
  host_.CancelAtReport = 1;
  const TOperationResult result = Run(kOpConvertToGray, false);
  EXPECT_TRUE(result.Succeeded);
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Converting image to gray", false}}));
  // All 12 reports go through although CancelAtReport asks to stop at the first.
  EXPECT_EQ(host_.Reports, 12);
}

// With only a white region there is no layer colour to fill, so both runs succeed with unchanged
// pixels and no box, even though the collection colour changed.
TEST_F(DispatchTest, FillLayerWithoutColourRegionsChangesNothing) {
  MarkPainted(rkWhite, {0, 0, 3, 3}, TRGBPixel{240, 240, 240});
  original_ = AllPixels(document_.Image.Get());
  config_.CollectionRed = 255;
  const TOperationResult copy = Run(kOpFillLayer, true);
  ASSERT_TRUE(copy.Succeeded);
  EXPECT_EQ(AllPixels(copy.NewImage.Get()), original_);
  ASSERT_TRUE(Run(kOpFillLayer, false).Succeeded);
  EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
  EXPECT_EQ(host_.Stages.back(), (Stage{"Filling layer", false}));
  EXPECT_TRUE(host_.Boxes().empty());
}

// None of these three finds a reference region: each warns once and no stage starts.
TEST_F(DispatchTest, LayerOperationsWithoutAnyRegionWarnAndStop) {
  for (int code : {kOpCorrectLayer, kOpReplaceLayerColor, kOpFilter}) {
    SCOPED_TRACE(code);
    host_.Clear();
    EXPECT_FALSE(Run(code, true).Succeeded);
    EXPECT_EQ(AskedTexts(), std::vector<std::string>{"No reference region has been selected. Process is stopped."});
  }
  EXPECT_TRUE(host_.Stages.empty());
}

// A question is answered yes, then the background question is cancelled, so the run fails before
// any stage.
TEST_F(DispatchTest, QuestionsTurnTheBusyFlagOffWhileOpen) {
  MarkPainted(rkWhite, {0, 0, 3, 3}, TRGBPixel{200, 200, 200});
  MarkPainted(rkBlack, {3, 0, 6, 3}, TRGBPixel{190, 20, 20});
  host_.QueueAnswer(IDYES);
  host_.BackgroundAnswer = IDCANCEL;
  const TOperationResult result = Run(kOpCorrectImage, false);
  EXPECT_FALSE(result.Succeeded);
  EXPECT_EQ(host_.BusyWhileAsked, std::vector<bool>{false});
  EXPECT_EQ(host_.BackgroundAsked, 1);
  EXPECT_FALSE(host_.BusyWhileBackground);
  // Busy goes on for the run, off and on again around each of the two questions, and off at the
  // end.
  EXPECT_EQ(host_.BusyChanges, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_TRUE(host_.Stages.empty());
}

// An 8 by 4 gray picture whose left half is red, a colour region on its top-left 2 by 2 corner,
// and pure green as the collection colour.
class LayerDispatchTest : public OperationTest {
 protected:
  LayerDispatchTest() {
    NewPicture(8, 4, kGray);
    Paint({0, 0, 4, 4}, kRed);
    Mark(rkColor, {0, 0, 2, 2});
    config_.CollectionRed = 0;
    config_.CollectionGreen = 200;
    config_.CollectionBlue = 0;
  }
  static constexpr TRGBPixel kGray{120, 120, 120};
  static constexpr TRGBPixel kRed{50, 60, 200};
};

// (3, 3) lies outside the marked region but has its colour, so it counts as layer; (4, 0) is the
// first gray column. Replace and fill turn the layer green, transfer keeps it and whitens the
// rest; runs into a new picture enable Cancel.
TEST_F(LayerDispatchTest, LayerColourOperationsTouchOnlyTheirSide) {
  struct Case {
    int code;
    const char* caption;
    TRGBPixel layer;
    TRGBPixel rest;
  };
  const TRGBPixel green = MakeRGB(0, 200, 0);
  const TRGBPixel white{255, 255, 255};
  for (const Case& c : {Case{kOpReplaceLayerColor, "Replacing color", green, kGray},
                        Case{kOpFillLayer, "Filling layer", green, kGray},
                        Case{kOpTransferLayer, "Transferring layer", kRed, white}}) {
    SCOPED_TRACE(c.caption);
    config_.CreateNewWindow = true;
    const TOperationResult result = RunOperation(&document_, c.code, &host_, config_);
    ASSERT_TRUE(result.Succeeded);
    EXPECT_EQ(GetPixel(result.NewImage.Get(), 3, 3), c.layer);
    EXPECT_EQ(GetPixel(result.NewImage.Get(), 4, 0), c.rest);
    EXPECT_EQ(host_.Stages.back(), (Stage{c.caption, true}));
  }
}

TEST_F(LayerDispatchTest, CorrectLayerKeepsPixelsOutsideTheLayerAndItsAreas) {
  MarkPainted(rkWhite, {6, 0, 8, 2}, TRGBPixel{200, 210, 220});
  // Covers the bottom half of the red side, so those layer pixels keep their colour.
  Mark(rkExternalArea, {0, 2, 4, 4});
  host_.BackgroundAnswer = IDNO;
  config_.CollectionRed = 190;  // near the layer's colour: no question
  config_.CollectionGreen = 70;
  config_.CollectionBlue = 60;
  config_.CreateNewWindow = true;
  const TOperationResult result = RunOperation(&document_, kOpCorrectLayer, &host_, config_);
  ASSERT_TRUE(result.Succeeded);
  EXPECT_TRUE(result.ResetGamma);
  const TDibImage& out = result.NewImage.Get();
  EXPECT_NE(GetPixel(out, 1, 1), kRed) << "in the layer";
  EXPECT_EQ(GetPixel(out, 1, 3), kRed) << "in the external area";
  EXPECT_EQ(GetPixel(out, 5, 3), kGray) << "outside the layer";
  EXPECT_EQ(GetPixel(out, 7, 0), (TRGBPixel{200, 210, 220})) << "the white is no layer colour";
  EXPECT_EQ(host_.Stages, (std::vector<Stage>{{"Correcting layer", true}}));
  EXPECT_TRUE(host_.Boxes().empty()) << "a layer's areas are not analysis areas";
}

// Runs of 1, 5, 2 and 4 red pixels on rows 0 to 3, with the lone pixel at (0, 0) marked as the
// colour region.
class FilterDispatchTest : public OperationTest {
 protected:
  FilterDispatchTest() {
    // Red specks of one to five pixels on gray, and one red reference pixel.
    NewPicture(16, 4, TRGBPixel{120, 120, 120});
    const TRGBPixel red = MakeRGB(200, 60, 50);
    Paint({0, 0, 1, 1}, red);
    Paint({2, 1, 7, 2}, red);
    Paint({9, 2, 11, 3}, red);
    Paint({12, 3, 16, 4}, red);
    Mark(rkColor, {0, 0, 1, 1});
    // Three filter passes, each with its own analysis and correction stage.
    config_.FilterPasses = 3;
    original_ = AllPixels(document_.Image.Get());
  }
  std::vector<TRGBPixel> original_;
};

TEST_F(FilterDispatchTest, ThreePassesIntoANewPictureLeaveTheSource) {
  config_.CreateNewWindow = true;
  const TOperationResult result = RunOperation(&document_, kOpFilter, &host_, config_);
  ASSERT_TRUE(result.Succeeded);
  EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
  const std::vector<Stage> pass{{"Analysing image", true}, {"Correcting image", true}};
  std::vector<Stage> expected;
  // Each of the three passes adds an analysis stage and a correction stage, all with Cancel, while
  // progress ends only once.
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
  EXPECT_EQ(host_.Stages, expected);
  EXPECT_EQ(host_.Ends, 1);
  // Runs keep their last length % 3 pixels as specks: the lone pixel, the
  // last two of the five, both of the pair, the last one of the four. A
  // later pass finds only whole chunks of three left and changes nothing.
  const TRGBPixel gray{200, 200, 200};
  const TDibImage& out = result.NewImage.Get();
  EXPECT_EQ(GetPixel(out, 0, 0), gray);
  // The five-pixel run spans x 2 to 6: 2 to 4 form a whole chunk and stay red, 5 and 6 are its
  // speck; likewise 12 to 14 stay and 15 goes.
  EXPECT_EQ(GetPixel(out, 4, 1), MakeRGB(200, 60, 50));
  EXPECT_EQ(GetPixel(out, 5, 1), gray);
  EXPECT_EQ(GetPixel(out, 6, 1), gray);
  EXPECT_EQ(GetPixel(out, 9, 2), gray);
  EXPECT_EQ(GetPixel(out, 10, 2), gray);
  EXPECT_EQ(GetPixel(out, 14, 3), MakeRGB(200, 60, 50));
  EXPECT_EQ(GetPixel(out, 15, 3), gray);
}

TEST_F(FilterDispatchTest, InPlaceOnlyTheFirstAnalysisCanBeCancelled) {
  config_.CreateNewWindow = false;
  const TOperationResult result = RunOperation(&document_, kOpFilter, &host_, config_);
  ASSERT_TRUE(result.Succeeded);
  ASSERT_EQ(host_.Stages.size(), 6u);
  EXPECT_TRUE(host_.Stages[0].CancelEnabled);
  // Only the first analysis offers Cancel; the five later stages do not.
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(host_.Stages[i].CancelEnabled) << i;

  // Cancelled during that first analysis the picture is untouched.
  for (int i = 0; i < 16 * 4; ++i) SetPixel(document_.Image.Get(), i % 16, i / 16, original_[i]);
  host_.ClearProgress();
  // Stopping at the second report falls in that first analysis, so the run fails with only one
  // stage shown.
  host_.CancelAtReport = 2;
  EXPECT_FALSE(RunOperation(&document_, kOpFilter, &host_, config_).Succeeded);
  EXPECT_EQ(AllPixels(document_.Image.Get()), original_);
  EXPECT_EQ(host_.Stages.size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
