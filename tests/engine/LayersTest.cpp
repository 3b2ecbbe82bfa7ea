/*
 * Tests the layer routines: the ratio table, range matching, building a layer mask from colour
 * ranges, and the kernels that recolour, fill, filter or gray the pixels a mask selects. Mask
 * building is checked against a plain first-match scan written here, over random pictures and
 * random ranges, for each search strategy. TColorCoverage is checked for every one of the 16.7
 * million colours. Kernels are checked on single pixels, in place against separate output, and on
 * cancel.
 */
#include "engine/Layers.h"

#include <gtest/gtest.h>

#include <random>

#include "TestPictures.h"
#include "engine/LayerMaskIndex.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

using testing::AllPixels;
using testing::GetPixel;
using testing::MakePicture;
using testing::PictureFromRows;
using testing::RandomPicture;

// Allocates a mask for a test and frees it on scope exit; set fills every bit, otherwise the bits
// start clear. Bits flattens the mask row by row for comparison.
class OwnedMask {
 public:
  OwnedMask(int width, int height, bool set) : m_{width, height, nullptr} {
    EXPECT_TRUE(AllocBitMatrix(m_));
    if (set) SetMaskRect(m_, nullptr, true);
  }
  ~OwnedMask() { FreeBitMatrix(m_); }
  TBitMatrix& Get() { return m_; }
  std::vector<bool> Bits() const {
    std::vector<bool> bits;
    for (int y = 0; y < m_.Height; ++y)
      for (int x = 0; x < m_.Width; ++x) bits.push_back(MaskBit(m_, x, y));
    return bits;
  }

 private:
  TBitMatrix m_;
};

TEST(RatioTable, PinnedEntries) {
  const TRatioTable& t = RatioTable();
  // The pinned entries fit 100 times a over b, rounded half to even, with b = 0 dividing as 1:
  // t[2][3] is 66.67 and becomes 67.
  EXPECT_EQ(t[100][0], 10000);
  EXPECT_EQ(t[1][8], 12);  // 12.5 to even
  EXPECT_EQ(t[3][8], 38);  // 37.5 to even
  EXPECT_EQ(t[255][1], 25500);
  EXPECT_EQ(t[2][3], 67);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(t[0][b], 0);
}

TEST(ColorInRange, BoundsAreIncluded) {
  // Fields run MinRG, MaxRG, MinBG, MaxBG, MinBrightness, MaxBrightness, and each bound is
  // inclusive.
  const TColorRange range{50, 100, 0, 0, 10, 20};
  EXPECT_TRUE(ColorInRange(range, 10, 20, 0));   // rg 50, v 20
  EXPECT_TRUE(ColorInRange(range, 20, 20, 0));   // rg 100
  EXPECT_FALSE(ColorInRange(range, 21, 20, 0));  // v 21
  EXPECT_FALSE(ColorInRange(range, 9, 20, 0));   // rg 45
  // Black has a red-to-green ratio of 0, below the minimum of 50; only a range opening every field
  // at 0 admits it.
  EXPECT_FALSE(ColorInRange(range, 0, 0, 0));
  EXPECT_TRUE(ColorInRange(TColorRange{0, 0, 0, 0, 0, 0}, 0, 0, 0));
}

// The plain first-match scan, pixel by pixel, bit by bit.
void ReferenceLayerMask(const TDibImage& image, const std::vector<TColorRange>& ranges,
                        TBitMatrix& mask, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      // Only set bits are tested: a bit that is already clear stays clear, and a set bit is
      // cleared when no range holds the pixel.
      if (!MaskBit(mask, x, y)) continue;
      const TRGBPixel p = GetPixel(image, x, y);
      bool found = false;
      for (const TColorRange& range : ranges)
        if (ColorInRange(range, p.Red, p.Green, p.Blue)) {
          found = true;
          break;
        }
      // Bits run from the most significant end of each byte: x = 10 is bit 0x20 of byte 1.
      if (!found) mask.Rows[y][x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
    }
}

// Ranges as the analysis makes them: around the ratios and brightness of
// a pixel, widened by a percentage; plus odd ones (reversed, out of reach,
// admitting black).
std::vector<TColorRange> RandomRanges(std::mt19937& random, int count) {
  std::vector<TColorRange> ranges;
  const TRatioTable& t = RatioTable();
  for (int i = 0; i < count; ++i) {
    const int r = random() % 256, g = random() % 256, b = random() % 256;
    const int v = std::max({r, g, b});
    // A widening of 0 to 39 percent either way, with the bounds clamped to the 16-bit range.
    const double p = (random() % 40) * 0.01;
    auto lo = [&](double x) { return static_cast<std::uint16_t>(std::min(65535.0, std::nearbyint((1 - p) * x))); };
    auto hi = [&](double x) { return static_cast<std::uint16_t>(std::min(65535.0, std::nearbyint((1 + p) * x))); };
    TColorRange range{lo(t[r][g]), hi(t[r][g]), lo(t[b][g]), hi(t[b][g]), lo(v), hi(v)};
    // Case 0 reverses the ratio bounds, case 1 asks for brightness above 255, case 2 opens the low
    // bounds to zero, and case 3 sets random high ratio bounds.
    switch (random() % 8) {
      case 0: std::swap(range.MinRG, range.MaxRG); break;
      case 1: range.MinBrightness = static_cast<std::uint16_t>(256 + random() % 100); range.MaxBrightness = 400; break;
      case 2: range.MinBrightness = 0; range.MinRG = 0; range.MinBG = 0; break;
      case 3: range.MaxRG = static_cast<std::uint16_t>(random()); range.MaxBG = static_cast<std::uint16_t>(random()); break;
      default: break;
    }
    ranges.push_back(range);
    if (random() % 5 == 0) ranges.push_back(range);  // duplicates are common
  }
  return ranges;
}

TEST(BuildLayerMask, FastSearchesMatchTheFirstMatchScan) {
  std::mt19937 random(2024);
  for (int round = 0; round < 24; ++round) {
    const int width = 17 + round % 23, height = 5 + round % 7;
    // Few levels make exact ratio and brightness bounds likely to be hit.
    DibHolder picture = RandomPicture(width, height, round, round % 2 ? 8 : 256);
    const std::vector<TColorRange> ranges = RandomRanges(random, static_cast<int>(random() % 60));
    // The rectangle skips row 0 and up to 4 columns at each side, so bits outside it must survive.
    const TRect rect{static_cast<int>(random() % 5), 1, width - static_cast<int>(random() % 5), height};
    // kScan, kIndexed and kAuto must each give the reference bits.
    for (TMaskSearch search : {TMaskSearch::kScan, TMaskSearch::kIndexed, TMaskSearch::kAuto}) {
      OwnedMask expected(width, height, true), actual(width, height, true);
      const TRect hole{2, 0, 9, 3};  // bits already clear stay clear
      SetMaskRect(expected.Get(), &hole, false);
      SetMaskRect(actual.Get(), &hole, false);
      ReferenceLayerMask(picture.Get(), ranges, expected.Get(), rect);
      EXPECT_TRUE(BuildLayerMaskUsing(search, picture.Get(), ranges, actual.Get(), {}, &rect));
      ASSERT_EQ(actual.Bits(), expected.Bits()) << "round " << round << " search " << static_cast<int>(search);
    }
  }
}

TEST(BuildLayerMask, CoverageAgreesWithTheRangesForEveryColour) {
  std::mt19937 random(77);
  const std::vector<TColorRange> ranges = RandomRanges(random, 12);
  const TColorCoverage coverage(ranges);
  const TRatioTable& t = RatioTable();
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 256; ++r) {
      const int rg = t[r][g];
      for (int b = 0; b < 256; ++b) {
        const int bg = t[b][g], v = std::max({r, g, b});
        bool found = false;
        for (const TColorRange& x : ranges)
          found = found || (x.MinRG <= rg && rg <= x.MaxRG && x.MinBG <= bg && bg <= x.MaxBG &&
                            x.MinBrightness <= v && v <= x.MaxBrightness);
        // Covers answers per colour without walking the list; the first disagreement fails at once
        // with the colour.
        if (coverage.Covers(r, g, b) != found) FAIL() << r << "," << g << "," << b;
      }
    }
}

TEST(BuildLayerMask, EmptyListClearsTheRectangleOnly) {
  DibHolder picture = RandomPicture(10, 4, 1);
  OwnedMask mask(10, 4, true);
  const TRect r{2, 1, 5, 3};
  // With no ranges, every pixel inside the rectangle fails and its bit clears; bits outside stay
  // set.
  EXPECT_TRUE(BuildLayerMask(picture.Get(), {}, mask.Get(), {}, &r));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(MaskBit(mask.Get(), x, y), !(x >= 2 && x < 5 && y >= 1 && y < 3));
}

TEST(BuildLayerMask, BlackNeedsARangeAdmittingZeros) {
  DibHolder picture = PictureFromRows({{MakeRGB(0, 0, 0), MakeRGB(0, 0, 0)}});
  OwnedMask mask(2, 1, true);
  // A brightness range starting at 1 rejects black, whose largest channel is 0.
  EXPECT_TRUE(BuildLayerMask(picture.Get(), {TColorRange{0, 100, 0, 100, 1, 255}}, mask.Get(), {}, nullptr));
  EXPECT_FALSE(MaskBit(mask.Get(), 0, 0));
  OwnedMask admitted(2, 1, true);
  EXPECT_TRUE(BuildLayerMask(picture.Get(), {TColorRange{0, 0, 0, 0, 0, 0}}, admitted.Get(), {}, nullptr));
  EXPECT_TRUE(MaskBit(admitted.Get(), 1, 0));
}

TEST(BuildLayerMask, ProgressCountsRowsOfTheRectangleAndCancels) {
  DibHolder picture = RandomPicture(6, 6, 2);
  OwnedMask mask(6, 6, true);
  const TRect r{0, 2, 6, 6};
  std::vector<float> calls;
  // The rectangle has 4 rows, so progress counts quarters of it; the second call refuses after
  // rows 2 and 3 were cleared and before row 4.
  EXPECT_FALSE(BuildLayerMask(picture.Get(), {}, mask.Get(), [&](float f) {
    calls.push_back(f);
    return calls.size() < 2;
  }, &r));
  EXPECT_EQ(calls, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_FALSE(MaskBit(mask.Get(), 0, 3));
  EXPECT_TRUE(MaskBit(mask.Get(), 0, 4));
}

struct PixelCase {
  const char* name;
  int operation;
  TRGBPixel colour, in;
  bool selected;
  TRGBPixel out;
};

// The replace cases fit the colour scaled by the pixel's largest channel over the colour's, then
// truncated: 200,100,50 times 100/200 gives 100,50,25.
TEST(ApplyLayerColor, PinnedPixels) {
  const PixelCase cases[] = {
      {"replace", kReplaceLayerColor, MakeRGB(200, 100, 50), MakeRGB(10, 100, 30), true, MakeRGB(100, 50, 25)},
      {"replace keeps unselected", kReplaceLayerColor, MakeRGB(200, 100, 50), MakeRGB(10, 100, 30), false, MakeRGB(10, 100, 30)},
      {"replace with black", kReplaceLayerColor, MakeRGB(0, 0, 0), MakeRGB(10, 100, 30), true, MakeRGB(0, 0, 0)},
      // k = 255 / 7 stored as a Single is a little low: 7 * k = 254.99998
      {"replace truncates the Single", kReplaceLayerColor, MakeRGB(7, 3, 1), MakeRGB(255, 0, 0), true, MakeRGB(254, 109, 36)},
      {"fill", kFillLayer, MakeRGB(1, 2, 3), MakeRGB(90, 90, 90), true, MakeRGB(1, 2, 3)},
      {"fill keeps unselected", kFillLayer, MakeRGB(1, 2, 3), MakeRGB(90, 90, 90), false, MakeRGB(90, 90, 90)},
      {"transfer keeps selected", kTransferLayer, MakeRGB(1, 2, 3), MakeRGB(9, 8, 7), true, MakeRGB(9, 8, 7)},
      {"transfer whitens the rest", kTransferLayer, MakeRGB(1, 2, 3), MakeRGB(9, 8, 7), false, MakeRGB(255, 255, 255)},
      {"unknown copies", 7, MakeRGB(1, 2, 3), MakeRGB(9, 8, 7), true, MakeRGB(9, 8, 7)},
  };
  for (const auto& c : cases) {
    DibHolder source = PictureFromRows({{c.in}});
    DibHolder dest = MakePicture(1, 1);
    OwnedMask mask(1, 1, c.selected);
    // A 1 by 1 mask, set or clear, decides whether the pixel counts as selected.
    EXPECT_TRUE(ApplyLayerColor(source.Get(), dest.Get(), mask.Get(), c.operation, c.colour, {}));
    EXPECT_EQ(GetPixel(dest.Get(), 0, 0), c.out) << c.name;
  }
}

TEST(FilterAndGray, PinnedPixels) {
  // The weights are 0.30, 0.59 and 0.11: pure red gives 76.5, which rounds to even as 76, and pure
  // green gives 150.45, which becomes 150.
  const struct {
    const char* name;
    bool gray;
    TRGBPixel in, out;
  } cases[] = {
      {"filter", false, MakeRGB(10, 200, 30), MakeRGB(200, 200, 200)},
      {"gray of red", true, MakeRGB(255, 0, 0), MakeRGB(76, 76, 76)},
      {"gray of white", true, MakeRGB(255, 255, 255), MakeRGB(255, 255, 255)},
      {"gray of green", true, MakeRGB(0, 255, 0), MakeRGB(150, 150, 150)},
  };
  for (const auto& c : cases) {
    DibHolder picture = PictureFromRows({{c.in}});
    const TBitMatrix noRows;  // every pixel selected
    EXPECT_TRUE(c.gray ? ConvertToGray(picture.Get(), picture.Get(), noRows, {})
                       : FilterLayer(picture.Get(), picture.Get(), noRows, {}));
    EXPECT_EQ(GetPixel(picture.Get(), 0, 0), c.out) << c.name;
  }
}

TEST(ConvertToGray, IntegerShortcutMatchesTheExtendedSumForEveryColour) {
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        // GrayLevel is checked against the long double weighted sum, rounded half to even, across
        // all 16.7 million colours.
        const long double sum = 0.30L * r + 0.59L * g + 0.11L * b;
        if (GrayLevel(r, g, b) != static_cast<int>(RoundHalfEven(sum))) FAIL() << r << "," << g << "," << b;
      }
}

TEST(LayerKernels, InPlaceEqualsSeparateAndMaskIsHonoured) {
  DibHolder base = RandomPicture(19, 6, 12);
  OwnedMask mask(19, 6, false);
  const TRect r{1, 1, 14, 5};
  // Bits are set in columns 1 to 13 and rows 1 to 4; pixel 0,0 lies outside and 13,4 inside.
  SetMaskRect(mask.Get(), &r, true);
  using Kernel = std::function<bool(const TDibImage&, TDibImage&)>;
  const Kernel kernels[] = {
      [&](const TDibImage& s, TDibImage& d) { return FilterLayer(s, d, mask.Get(), {}); },
      [&](const TDibImage& s, TDibImage& d) { return ConvertToGray(s, d, mask.Get(), {}); },
      [&](const TDibImage& s, TDibImage& d) { return ApplyLayerColor(s, d, mask.Get(), kReplaceLayerColor, MakeRGB(9, 200, 40), {}); },
      [&](const TDibImage& s, TDibImage& d) { return ApplyLayerColor(s, d, mask.Get(), kTransferLayer, MakeRGB(9, 200, 40), {}); },
  };
  DibHolder filtered = MakePicture(19, 6);
  EXPECT_TRUE(kernels[0](base.Get(), filtered.Get()));
  EXPECT_EQ(GetPixel(filtered.Get(), 0, 0), GetPixel(base.Get(), 0, 0));    // outside the mask
  EXPECT_EQ(GetPixel(filtered.Get(), 13, 4).Red, GetPixel(filtered.Get(), 13, 4).Blue);
  for (const Kernel& kernel : kernels) {
    // Uses the same seed as base, so each in-place run starts from the same pixels the separate
    // run reads.
    DibHolder inPlace = RandomPicture(19, 6, 12);
    DibHolder separate = MakePicture(19, 6);
    EXPECT_TRUE(kernel(base.Get(), separate.Get()));
    EXPECT_TRUE(kernel(inPlace.Get(), inPlace.Get()));
    EXPECT_EQ(AllPixels(inPlace.Get()), AllPixels(separate.Get()));
  }
}

TEST(LayerKernels, CancelAtFirstRowLeavesOnlyTheTopRowWritten) {
  DibHolder source = RandomPicture(5, 3, 4);
  DibHolder dest = MakePicture(5, 3);
  const TBitMatrix noRows;
  // Refusing the first progress call stops after one row, so only row 0 is gray and row 1 keeps
  // its zero pixels.
  EXPECT_FALSE(ConvertToGray(source.Get(), dest.Get(), noRows, [](float) { return false; }));
  for (int x = 0; x < 5; ++x) {
    const TRGBPixel p = GetPixel(source.Get(), x, 0);
    const std::uint8_t v = GrayLevel(p.Red, p.Green, p.Blue);
    EXPECT_EQ(GetPixel(dest.Get(), x, 0), MakeRGB(v, v, v));
    EXPECT_EQ(GetPixel(dest.Get(), x, 1), TRGBPixel{});
  }
}

}  // namespace
}  // namespace velmora
