// The reference analysis: which questions stop a run, which end points the
// marks give, and how the reference gray and the automatic search count.

#include <gtest/gtest.h>

#include "OperationTestSupport.h"
#include "control/Analysis.h"
#include "control/AnalysisMessages.h"
#include "control/EndPoints.h"
#include "engine/Analysis.h"
#include "engine/MathProcs.h"

namespace velmora::testing {
namespace {

// Three 4 × 4 reference squares side by side along the top of the 16 × 8 test picture.
constexpr TRect kWhiteRect{0, 0, 4, 4};
constexpr TRect kBlackRect{4, 0, 8, 4};
constexpr TRect kGrayRect{8, 0, 12, 4};

// A channel LUT holds 256 entries per channel, one channel after another. So channel 1, level 10
// is index 266.
std::uint8_t LutAt(const TChannelLut& lut, int channel, int level) {
  return lut[static_cast<std::size_t>(channel * 256 + level)];
}

class ReferenceAnalysisTest : public OperationTest {
 protected:
  // A uniform mid-gray picture, with the host already busy. Tests can then check that busy is
  // dropped while a question shows and restored afterwards.
  ReferenceAnalysisTest() {
    NewPicture(16, 8, TRGBPixel{128, 128, 128});
    host_.SetBusy(true);  // as while an operation runs
  }

  // Runs the analysis on the fixture's document, settings and host, filling params_.
  bool Analyse() { return AnalyseReferences(Context(), params_); }

  TCorrectionParams params_;
};

// A white of 200,200,200 and a black whose red is 190 are close enough to raise the Yes/No
// warning. The run then stops before building any table or reaching the background check.
TEST_F(ReferenceAnalysisTest, NearlyEqualWhiteAndBlackAskWhetherToContinue) {
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{200, 200, 200});
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{190, 20, 20});

  EXPECT_FALSE(Analyse());
  ASSERT_EQ(host_.Boxes().size(), 1u);
  const auto& box = host_.Boxes()[0];
  EXPECT_EQ(box.text, kMsgCongruentReferences);
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.flags, MB_YESNO | MB_ICONWARNING);
  // The question was shown with busy off, and busy is back on afterwards.
  EXPECT_FALSE(host_.BusyWhileAsked[0]);
  EXPECT_TRUE(host_.Busy());
  EXPECT_TRUE(params_.Luts.empty());
  EXPECT_EQ(host_.BackgroundAsked, 0);
}

TEST_F(ReferenceAnalysisTest, YesToTheCongruenceQuestionGoesOn) {
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{200, 200, 200});
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{190, 20, 20});
  host_.QueueAnswer(IDYES);
  host_.BackgroundAnswer = IDNO;

  EXPECT_TRUE(Analyse());
  EXPECT_EQ(params_.Luts.size(), 1u);
}

// White level 0 leaves the white region unmeasured, so there is nothing to compare with the black
// and no warning appears.
TEST_F(ReferenceAnalysisTest, AWhiteRegionWithLevelNoneIsIgnored) {
  config_.WhiteLevel = 0;
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{200, 200, 200});
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{190, 20, 20});
  host_.BackgroundAnswer = IDNO;

  Analyse();
  EXPECT_TRUE(host_.Boxes().empty());
}

// A white of 250,240,100 is spread strongly unevenly, so the background dialog opens once per run.
// Cancel stops the run, No continues without the correction, and Yes continues with it.
TEST_F(ReferenceAnalysisTest, StrongCastOpensTheBackgroundDialogOnRed) {
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{250, 240, 100});
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{10, 10, 10});

  struct Case {
    int answer;
    bool succeeds;
    bool backgroundOn;
  };
  for (const Case& c : {Case{IDCANCEL, false, false}, Case{IDNO, true, false},
                        Case{IDYES, true, true}}) {
    SCOPED_TRACE(c.answer);
    params_ = TCorrectionParams{};
    host_.BackgroundAsked = 0;
    host_.BackgroundAnswer = c.answer;
    EXPECT_EQ(Analyse(), c.succeeds);
    EXPECT_EQ(host_.BackgroundAsked, 1);
    EXPECT_FALSE(host_.BusyWhileBackground);
    EXPECT_EQ(params_.BackgroundChannel, kBackgroundRed);
    EXPECT_EQ(params_.BackgroundOn, c.backgroundOn);
  }
  EXPECT_TRUE(host_.Boxes().empty());
}

// Calls the background check directly on a black of 40 per channel. On Yes, only the black's blue
// is lowered, to table[40] × 40 rounded half to even. The stored table equals one built from 250
// with factor 0.5.
TEST_F(ReferenceAnalysisTest, SpecialCorrectionLowersTheWeakChannelOfBlack) {
  config_.BackgroundLevel = 2.0L;
  host_.BackgroundAnswer = IDYES;
  TRGBPixel black{40, 40, 40};
  ASSERT_TRUE(CheckBackground(Context(), TRGBPixel{250, 240, 100}, black, params_));

  TFactorTable table;
  BuildBackgroundTable(250, table, 0.5f);
  EXPECT_EQ(params_.BackgroundTable, table);
  const auto lowered = static_cast<std::uint8_t>(RoundHalfEven(table[40] * 40.0L));
  EXPECT_EQ(black, (TRGBPixel{40, 40, lowered}));
  EXPECT_LT(lowered, 40);
}

// A white of 200,150,120 triggers no question, and the correction stays off.
TEST_F(ReferenceAnalysisTest, EvenSpreadsNeedNoBackgroundCorrection) {
  TRGBPixel black{10, 10, 10};
  EXPECT_TRUE(CheckBackground(Context(), TRGBPixel{200, 150, 120}, black, params_));
  EXPECT_EQ(host_.BackgroundAsked, 0);
  EXPECT_FALSE(params_.BackgroundOn);
  EXPECT_EQ(params_.BackgroundChannel, kBackgroundRed);
}

// With no black level, a sheet-mode run with contrast sends each channel of the measured white to
// 255. MakeWhitePair pairs the measured white with pure white.
TEST_F(ReferenceAnalysisTest, SheetModeWithContrastMakesTheMeasuredWhitePure) {
  config_.BlackLevel = 0;
  const TRGBPixel white{240, 250, 230};
  MarkPainted(rkWhite, kWhiteRect, white);

  ASSERT_TRUE(Analyse());
  ASSERT_EQ(params_.Luts.size(), 1u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(LutAt(params_.Luts[0], k, ChannelOf(white, k)), 255);
  const TEndPoints pair = MakeWhitePair(white, document_.WhitePoint, true, true);
  EXPECT_EQ(pair.Target, (TLevels{255, 255, 255}));
  EXPECT_EQ(pair.Source, (TLevels{240, 250, 230}));
}

// The level each channel of a sheet-mode stretch with contrast first takes
// to 255: the measured white.
TLevels StretchedWhite(const TChannelLut& lut) {
  TLevels white{};
  // Each channel is scanned upward to the first level whose entry reaches 255. If none does below
  // 255, the result is 255.
  for (int k = 0; k < 3; ++k) {
    int level = 0;
    while (level < 255 && LutAt(lut, k, level) < 255) ++level;
    white[k] = level;
  }
  return white;
}

// A 2 × 2 white region with four different pixels. Level 1 expects pure white, level 2 the
// 230,220,210 pixel, level 3 the dominant average colour, and level 4 the darkest pixel,
// 100,110,120.
TEST_F(ReferenceAnalysisTest, TheWhiteLevelChoosesHowTheWhiteRegionIsMeasured) {
  config_.BlackLevel = 0;
  Paint({0, 0, 1, 1}, TRGBPixel{255, 255, 255});
  Paint({1, 0, 2, 1}, TRGBPixel{230, 220, 210});
  Paint({0, 1, 1, 2}, TRGBPixel{100, 110, 120});
  Paint({1, 1, 2, 2}, TRGBPixel{250, 240, 255});
  Mark(rkWhite, {0, 0, 2, 2});
  TRGBPixel dominant;
  const TRect rect{0, 0, 2, 2};
  DominantAverageColor(document_.Image.Get(), &rect, dominant);

  struct Case {
    std::uint8_t level;
    TLevels white;
  };
  for (const Case& c : {Case{1, {255, 255, 255}}, Case{2, {230, 220, 210}},
                        Case{3, LevelsOf(dominant)}, Case{4, {100, 110, 120}}}) {
    SCOPED_TRACE(int{c.level});
    config_.WhiteLevel = c.level;
    params_ = TCorrectionParams{};
    ASSERT_TRUE(Analyse());
    EXPECT_EQ(StretchedWhite(params_.Luts.at(0)), c.white);
  }
}

// A region of pure white still gives a stretch whose white is 255 in every channel.
TEST_F(ReferenceAnalysisTest, SoftLevelsFallBackToClippedPixels) {
  config_.BlackLevel = 0;
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{255, 255, 255});
  ASSERT_TRUE(Analyse());
  EXPECT_EQ(StretchedWhite(params_.Luts.at(0)), (TLevels{255, 255, 255}));

  // An all-black black region measured as white would be congruent with
  // the white and ask.
  document_.Regions.ClearItems();
  // Black level 2 with white off: a black region of zeros must finish without any box.
  config_.BlackLevel = 2;
  config_.WhiteLevel = 0;
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{0, 0, 0});
  params_ = TCorrectionParams{};
  EXPECT_TRUE(Analyse());
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(ReferenceAnalysisTest, WithoutSheetOnlyTheChannelFactorsMoveTheWhitePoint) {
  // Measured white (200, 100, 100): blue is twice as strong as the others.
  const TEndPoints pair =
      MakeWhitePair(TRGBPixel{200, 100, 100}, TRGBPixel{240, 200, 220}, false, false);
  EXPECT_EQ(pair.Source, (TLevels{240, 200, 220}));
  // Blue 240 scaled by one half gives 120; green and red stay; the largest
  // (220) is lifted to the white point's brightest level 240.
  EXPECT_EQ(pair.Target, (TLevels{140, 220, 240}));
}

// In paint mode, the target is the measured black's darkest channel, 30, repeated in every
// channel.
TEST_F(ReferenceAnalysisTest, PaintModeMapsTheMeasuredBlackToItsDarkestChannel) {
  const TEndPoints pair = MakeBlackPair(TRGBPixel{30, 40, 50}, TRGBPixel{5, 5, 5}, true, false);
  EXPECT_EQ(pair.Source, (TLevels{30, 40, 50}));
  EXPECT_EQ(pair.Target, (TLevels{30, 30, 30}));
}

TEST_F(ReferenceAnalysisTest, ReferenceGrayStandsForWhiteAboveThirtyPercent) {
  // White point 255 and black point 0: the limit is Round(76.5) = 76.
  struct Case {
    TRGBPixel gray;
    bool forWhite;
  };
  // Only the brightest channel differs between the two grays: 77 lies above the limit of 76, and
  // 76 does not.
  for (const Case& c : {Case{TRGBPixel{50, 60, 77}, true}, Case{TRGBPixel{50, 60, 76}, false}}) {
    SCOPED_TRACE(c.gray.Red);
    EXPECT_EQ(GrayStandsForWhite(c.gray, document_.WhitePoint, document_.BlackPoint), c.forWhite);
  }
  // White point 210 and black point 10: the limit is 60 + 10 = 70.
  EXPECT_TRUE(GrayStandsForWhite(TRGBPixel{0, 0, 71}, MakeRGB(210, 0, 0), MakeRGB(0, 0, 10)));
  EXPECT_FALSE(GrayStandsForWhite(TRGBPixel{0, 0, 70}, MakeRGB(210, 0, 0), MakeRGB(0, 0, 10)));
}

// Without the white sheet, this gray's brightest channel, 100, is above the 76 limit, so the gray
// stands in for the white.
TEST_F(ReferenceAnalysisTest, BrightGrayReplacesTheWhiteAsASheetWithoutContrast) {
  config_.WhiteSheet = false;
  const TRGBPixel gray{60, 80, 100};
  MarkPainted(rkGray, kGrayRect, gray);

  ASSERT_TRUE(Analyse());
  ASSERT_EQ(params_.Luts.size(), 1u);
  // Each channel of the gray goes to its brightest channel, not to 255.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(LutAt(params_.Luts[0], k, ChannelOf(gray, k)), 100);
}

// This gray sits at the limit, so it stands in for the black. Each of its channels maps to its
// darkest channel, 50, while 255 stays 255.
TEST_F(ReferenceAnalysisTest, DarkGrayReplacesTheBlackAsPaintWithoutContrast) {
  config_.WhiteSheet = false;
  const TRGBPixel gray{50, 60, 76};
  MarkPainted(rkGray, kGrayRect, gray);

  ASSERT_TRUE(Analyse());
  ASSERT_EQ(params_.Luts.size(), 1u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(LutAt(params_.Luts[0], k, ChannelOf(gray, k)), 50);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(LutAt(params_.Luts[0], k, 255), 255);
}

// With white, black and an internal area all marked, the run tells the user the areas are ignored.
// With a layer mask in use, no such box appears.
TEST_F(ReferenceAnalysisTest, WhiteBlackAndAreasTellThatTheAreasAreIgnored) {
  MarkPainted(rkWhite, kWhiteRect, TRGBPixel{240, 240, 240});
  MarkPainted(rkBlack, kBlackRect, TRGBPixel{10, 10, 10});
  Mark(rkInternalArea, {0, 4, 16, 8});

  ASSERT_TRUE(Analyse());
  EXPECT_EQ(AskedTexts(), std::vector<std::string>{kMsgWhiteBlackAndAreas});
  EXPECT_EQ(host_.Boxes()[0].caption, "Information");

  host_.Clear();
  params_ = TCorrectionParams{};
  params_.UseMask = true;
  ASSERT_TRUE(Analyse());
  EXPECT_TRUE(host_.Boxes().empty()) << "a layer mask is no analysis region";
}

// Without Auto, the stretch equals the identity built from black 0 and white 255 against the
// document points. With Auto, the search changes it.
TEST_F(ReferenceAnalysisTest, AutomaticSearchRunsOnlyForPicturesFromFiles) {
  // A picture with a blue cast: the search finds it only when Auto is set.
  NewPicture(16, 8, TRGBPixel{200, 120, 100});
  Paint({0, 0, 16, 4}, TRGBPixel{60, 20, 15});
  config_.WhiteSheet = false;
  config_.BlackPaint = false;
  // The stretch expected when nothing is marked and no search runs.
  TCorrectionParams identity;
  identity.Luts.push_back(StretchLut(MakeBlackPair(TRGBPixel{}, document_.BlackPoint, false, true),
                                     MakeWhitePair(TRGBPixel{255, 255, 255}, document_.WhitePoint,
                                                   false, true)));

  ASSERT_TRUE(Analyse());
  EXPECT_EQ(params_.Luts, identity.Luts);

  params_ = TCorrectionParams{};
  params_.Auto = true;
  ASSERT_TRUE(Analyse());
  EXPECT_NE(params_.Luts, identity.Luts);
}

TEST_F(ReferenceAnalysisTest, AutomaticSearchInAreasStopsSilentlyWithoutAMask) {
  // An internal area restricts the search; without a picture no mask can be
  // made and the run stops silently.
  Mark(rkInternalArea, {0, 0, 4, 4});
  host_.BackgroundAnswer = IDNO;  // a uniform area has no spread at all
  params_.Auto = true;
  ASSERT_TRUE(Analyse());

  TImageDocument empty;
  // An area but no picture, so Auto cannot build its mask. The run fails and shows nothing.
  empty.Areas.Add(std::make_unique<TRefRegion>(TRefRegion{0, 0, 1, 1, rkInternalArea}));
  TCorrectionParams params;
  params.Auto = true;
  EXPECT_FALSE(AnalyseReferences(MakeOperationContext(empty, config_, host_), params));
  EXPECT_TRUE(host_.Boxes().empty());
}

// A gamma of 1.5 turns on the gamma ratio table, which must equal one built directly for 1.5.
TEST_F(ReferenceAnalysisTest, GammaOtherThanOneAddsTheRatioTable) {
  config_.Gamma = 1.5f;
  ASSERT_TRUE(Analyse());
  EXPECT_TRUE(params_.GammaOn);
  TFactorTable table;
  BuildGammaRatioTable(table, 1.5f);
  EXPECT_EQ(params_.GammaRatio, table);
}

}  // namespace
}  // namespace velmora::testing
