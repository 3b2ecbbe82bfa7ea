// Colour regions: the curves that pull them toward the collection colour,
// the colour ranges of a layer and of the filter, and the area mask.

#include <gtest/gtest.h>

#include <cstdlib>

#include "OperationTestSupport.h"
#include "control/Analysis.h"
#include "control/AnalysisMessages.h"

namespace velmora::testing {
namespace {

// Fixture on a 12 by 6 mid-gray picture; tests set the collection colour in config_, mark regions
// and read the analysis output from params_.
class ColorRegionTest : public OperationTest {
 protected:
  ColorRegionTest() { NewPicture(12, 6, TRGBPixel{128, 128, 128}); }

  void SetCollection(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    config_.CollectionRed = red;
    config_.CollectionGreen = green;
    config_.CollectionBlue = blue;
  }
  // Paints the rectangle first so the region measures exactly `color`; regions given the same
  // collectionColor end up in one group.
  void MarkColor(TRect rect, TRGBPixel color, std::uint32_t collectionColor) {
    Paint(rect, color);
    Mark(rkColor, rect, collectionColor);
  }

  TCorrectionParams params_;
};

TEST_F(ColorRegionTest, EachColourGroupAddsOneCurveTowardTheCollectionColour) {
  SetCollection(150, 120, 100);
  MarkColor({0, 0, 2, 2}, TRGBPixel{100, 120, 140}, 0x112233);
  MarkColor({2, 0, 4, 2}, TRGBPixel{90, 100, 110}, 0x445566);
  MarkColor({4, 0, 6, 2}, TRGBPixel{100, 120, 140}, 0x112233);

  // Three regions but two distinct collection values give two curves and no question; the third
  // region shares group 0 with the first.
  ASSERT_TRUE(AnalyseReferences(Context(), params_));
  ASSERT_EQ(params_.Luts.size(), 2u);
  EXPECT_TRUE(host_.Boxes().empty());
  EXPECT_EQ(document_.Regions.Items(2)->Group, 0);
  EXPECT_EQ(document_.Regions.Items(1)->Group, 1);
  // The first curve takes the region's colour to the collection hue at the
  // region's brightness 140: (100, 120, 150) * 140 / 150.
  const TLevels target{93, 112, 140};
  const TLevels source{100, 120, 140};
  // Each curve holds three 256-entry channel tables in a row, so k * 256 + source[k] looks up
  // channel k at the region's level; one step of rounding is allowed.
  for (int k = 0; k < 3; ++k)
    EXPECT_LE(std::abs(params_.Luts[0][k * 256 + source[k]] - target[k]), 1) << k;
}

TEST_F(ColorRegionTest, ABlackCollectionColourIsVeryDifferentAndAsks) {
  SetCollection(0, 0, 0);
  MarkColor({0, 0, 2, 2}, TRGBPixel{100, 120, 140}, 0);

  // The warning asks yes or no; with no queued answer the analysis stops.
  EXPECT_FALSE(AnalyseReferences(Context(), params_));
  EXPECT_EQ(AskedTexts(), std::vector<std::string>{kMsgVeryDifferentColors});
  EXPECT_EQ(host_.Boxes()[0].flags, MB_YESNO | MB_ICONWARNING);

  host_.Clear();
  host_.QueueAnswer(IDYES);
  params_ = TCorrectionParams{};
  EXPECT_TRUE(AnalyseReferences(Context(), params_));
}

TEST_F(ColorRegionTest, EndPointsTooCloseForAMiddlePointGiveAStraightCurve) {
  SetCollection(90, 90, 90);
  MarkColor({0, 0, 2, 2}, TRGBPixel{100, 100, 100}, 0);
  host_.QueueAnswer(IDYES);
  // The black end point sits at level 100 and the white one at 101, so the curve jumps from 0 to
  // 255 between them with nothing in the middle.
  const TEndPoints black{{100, 100, 100}, {0, 0, 0}};
  const TEndPoints white{{101, 101, 101}, {255, 255, 255}};

  ASSERT_TRUE(MatchCollectionColor(Context(), params_, black, white));
  ASSERT_EQ(params_.Luts.size(), 1u);
  EXPECT_EQ(params_.Luts[0][100], 0);
  EXPECT_EQ(params_.Luts[0][101], 255);
}

// With no marked region both builders fail, each showing the no-reference warning once.
TEST_F(ColorRegionTest, RangeBuildersStopWhenNothingIsMarked) {
  std::vector<TColorRange> ranges;
  EXPECT_FALSE(BuildLayerRanges(Context(), ranges));
  EXPECT_FALSE(BuildPixelRanges(Context(), ranges));
  EXPECT_EQ(AskedTexts(),
            (std::vector<std::string>{kMsgNoReferenceRegion, kMsgNoReferenceRegion}));
  EXPECT_EQ(host_.Boxes()[0].caption, "Warning");
}

// A white reference region is enough for both builders; with no colour region there is nothing to
// add to ranges.
TEST_F(ColorRegionTest, RangeBuildersAcceptReferenceRegionsWithoutColourRegions) {
  Mark(rkWhite, {0, 0, 2, 2});
  std::vector<TColorRange> ranges;
  EXPECT_TRUE(BuildLayerRanges(Context(), ranges));
  EXPECT_TRUE(BuildPixelRanges(Context(), ranges));
  EXPECT_TRUE(ranges.empty());
  EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(ColorRegionTest, LayerRangeWidensOrNarrowsTheMeasuredSpread) {
  // R / G = 2.0, B / G = 0.5, brightness 100.
  MarkColor({0, 0, 3, 3}, MakeRGB(100, 50, 25), 0);
  struct Case {
    std::int32_t percent;
    TColorRange expected;
  };
  // A range holds low/high pairs for R/G and B/G times 100 and for brightness; each bound is the
  // value times 1 minus or plus percent / 100, so 0 gives zero width, 100 gives 0 to double, and
  // -99 swaps the bounds: 200 becomes 398 and 2.
  for (const Case& c : {Case{0, {200, 200, 50, 50, 100, 100}},
                        Case{100, {0, 400, 0, 100, 0, 200}},
                        Case{-99, {398, 2, 100, 0, 199, 1}}}) {
    SCOPED_TRACE(c.percent);
    config_.LayerRange = c.percent;
    std::vector<TColorRange> ranges;
    ASSERT_TRUE(BuildLayerRanges(Context(), ranges));
    EXPECT_EQ(ranges, std::vector<TColorRange>{c.expected});
  }
}

// FilterRange 0 makes each range exact, one per pixel of the colour regions in row order: (1, 0)
// with R/G 0.5 gives 50 in the first pair, (0, 1) with B/G 0.5 gives 50 in the second; the white
// region adds none.
TEST_F(ColorRegionTest, PixelRangesFollowTheRegionsRowByRow) {
  config_.FilterRange = 0;
  Paint({0, 0, 12, 6}, MakeRGB(100, 100, 100));
  Paint({1, 0, 2, 1}, MakeRGB(50, 100, 100));
  Paint({0, 1, 1, 2}, MakeRGB(100, 100, 50));
  Mark(rkColor, {0, 0, 2, 2});
  Mark(rkWhite, {4, 4, 6, 6});
  Mark(rkColor, {11, 5, 14, 9});  // reaches past the picture: cut to one pixel

  std::vector<TColorRange> ranges;
  ASSERT_TRUE(BuildPixelRanges(Context(), ranges));
  const TColorRange gray{100, 100, 100, 100, 100, 100};
  const std::vector<TColorRange> expected{gray, {50, 50, 100, 100, 100, 100},
                                          {100, 100, 50, 50, 100, 100}, gray, gray};
  EXPECT_EQ(ranges, expected);
}

TEST_F(ColorRegionTest, AreaMaskSetsInternalAreasAndClearsExternalOnes) {
  struct Case {
    const char* name;
    std::vector<std::pair<TRegionKind, TRect>> areas;
    std::vector<int> setColumns;  // of row 0, a 12-pixel row
  };
  // With no areas every column is set; an external area alone clears its columns; once an internal
  // area exists only internal columns are set, minus external ones, so 3 drops out of 1 to 4 and 8
  // to 20 is cut to 8 to 11.
  const std::vector<Case> cases{
      {"no areas", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"external only", {{rkExternalArea, {2, 0, 10, 6}}}, {0, 1, 10, 11}},
      {"internal and external",
       {{rkExternalArea, {3, 0, 4, 6}}, {rkInternalArea, {1, 0, 5, 6}}, {rkInternalArea, {8, 0, 20, 6}}},
       {1, 2, 4, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document_.Areas.ClearItems();
    for (const auto& [kind, rect] : c.areas) Mark(kind, rect);
    // The mask starts without storage; AllocBitMatrix provides it and FreeBitMatrix releases it at
    // the end of each case.
    TBitMatrix mask{12, 6, nullptr};
    ASSERT_TRUE(AllocBitMatrix(mask));
    BuildAreaMask(document_, mask);
    std::vector<int> set;
    for (int x = 0; x < 12; ++x)
      if (MaskBit(mask, x, 0)) set.push_back(x);
    EXPECT_EQ(set, c.setColumns);
    FreeBitMatrix(mask);
  }
}

}  // namespace
}  // namespace velmora::testing
