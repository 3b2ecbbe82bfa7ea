// The whole-picture passes that look at pixels in groups and share a
// picture's rows out over threads: their results against the plain
// one-pixel-at-a-time readings, on pictures large enough to be split.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "CorrectionReference.h"
#include "TestPictures.h"
#include "engine/Analysis.h"
#include "engine/Correction.h"
#include "engine/PicturePoints.h"
#include "engine/RowBands.h"

namespace velmora {
namespace {

using testing::AllPixels;
using testing::FullChain;
using testing::MakePicture;
using testing::RandomPicture;

// Large enough for two threads (a quarter of a megapixel each), with an
// odd width so that rows end inside a group of pixels and carry padding.
constexpr int kWide = 1031;
// 1031 pixels take 3093 bytes per row, and DIB rows round up to a multiple of 4 bytes, so each row
// ends with 3 padding bytes.
constexpr int kHigh = 515;

// Restores the saved kernel thread count on scope exit, so a test's setting does not leak into
// later tests. Nested scopes are restored innermost first.
class ScopedKernelThreads {
 public:
  explicit ScopedKernelThreads(int threads) : saved_(KernelThreads()) { SetKernelThreads(threads); }
  ~ScopedKernelThreads() { SetKernelThreads(saved_); }

 private:
  int saved_;
};

// Levels from a short list, so that equal sums (ties) and clipped channels
// are everywhere; `dark` and `light` pixels are sprinkled rarely, late ones
// among them, the way a photograph's extremes lie.
DibHolder TiePicture(int width, int height, std::uint32_t seed) {
  DibHolder picture = MakePicture(width, height);
  std::mt19937 random(seed);
  const std::uint8_t common[] = {40, 90, 128, 160, 200};
  const std::uint8_t rare[] = {0, 1, 2, 3, 250, 252, 254, 255};
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(picture.Get(), y);
    // Channel bytes are filled independently and the padding is skipped. About one byte in 500
    // takes a rare level.
    for (int x = 0; x < 3 * width; ++x)
      row[x] = random() % 500 == 0 ? rare[random() % 8] : common[random() % 5];
  }
  return picture;
}

// The search as the design writes it: two lists kept in order, a pixel
// moving in after the equal ones already there.
void ReferenceExtremes(const TDibImage& image, const TRect& r, const TBitMatrix& mask,
                       TRGBPixel& dark, TRGBPixel& light, bool excludeBlack, bool excludeWhite,
                       int darkCount, int lightCount) {
  struct Entry {
    TRGBPixel colour;
    int sum;
  };
  // The sentinel sums lie outside 0..765: 766 marks an empty dark slot and −1 an empty light slot.
  // Any real pixel therefore displaces a sentinel, and slots still holding one mean too few pixels
  // qualified.
  std::vector<Entry> d(darkCount, {MakeRGB(255, 255, 255), 766});
  std::vector<Entry> l(lightCount, {MakeRGB(0, 0, 0), -1});
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      // A matrix with null Rows means no mask at all.
      if (mask.Rows && !MaskBit(mask, x, y)) continue;
      const TRGBPixel p = testing::GetPixel(image, x, y);
      const int s = p.Blue + p.Green + p.Red;
      // A pixel enters only if its sum is strictly beyond the last kept entry, so a tie with the
      // last entry does not displace it. Excluding white rejects any pixel with a channel at 255,
      // and excluding black rejects any pixel with a channel at 0.
      if ((!excludeWhite || (p.Blue < 255 && p.Green < 255 && p.Red < 255)) && s > l.back().sum) {
        int i = lightCount - 1;
        for (; i >= 1 && s > l[i - 1].sum; --i) l[i] = l[i - 1];
        l[i] = {p, s};
      }
      if ((!excludeBlack || (p.Blue > 0 && p.Green > 0 && p.Red > 0)) && s < d.back().sum) {
        int i = darkCount - 1;
        for (; i >= 1 && d[i - 1].sum > s; --i) d[i] = d[i - 1];
        d[i] = {p, s};
      }
    }
  // The answer is the last filled slot: the lightCount-th lightest qualifying pixel, or the
  // lightest-ranked furthest one if fewer qualified. If none qualified, the caller's value is left
  // as it was.
  for (int i = lightCount - 1; i >= 0; --i)
    if (l[i].sum != -1) {
      light = l[i].colour;
      break;
    }
  for (int i = darkCount - 1; i >= 0; --i)
    if (d[i].sum != 766) {
      dark = d[i].colour;
      break;
    }
}

TEST(SplitPasses, ExtremeColorsEqualTheOneListSearch) {
  ScopedKernelThreads threads(2);
  DibHolder ties = TiePicture(kWide, kHigh, 5);
  DibHolder random = RandomPicture(kWide, kHigh, 6);
  TBitMatrix mask{kWide, kHigh, nullptr};
  ASSERT_TRUE(AllocBitMatrix(mask));
  std::mt19937 bits(7);
  for (int y = 0; y < kHigh; ++y)
    for (int i = 0; i < (kWide + 7) / 8; ++i) mask.Rows[y][i] = static_cast<std::uint8_t>(bits());
  const TBitMatrix noMask;
  const TRect whole{0, 0, kWide, kHigh};
  // Left 13 falls at bit 5 of mask byte 1.
  const TRect inner{13, 7, kWide - 5, kHigh - 9};  // starts inside a mask byte
  const struct {
    const DibHolder& picture;
    const TRect* rect;
    const TBitMatrix& mask;
    bool exclude;
    int darkCount, lightCount;
  } cases[] = {
      {ties, nullptr, noMask, true, 100, 100},
      {ties, nullptr, noMask, false, 1, 5},
      {ties, &inner, mask, true, 30, 2},
      {random, &inner, mask, false, 10, 100},
  };
  for (const auto& c : cases) {
    const TRect r = c.rect ? *c.rect : whole;
    // All four outputs start from the same colour, so an output that neither search touches still
    // compares equal.
    TRGBPixel dark = MakeRGB(1, 2, 3), light = dark, expectedDark = dark, expectedLight = dark;
    FindExtremeColors(c.picture.Get(), c.rect, c.mask, dark, light, c.exclude, c.exclude,
                      static_cast<std::uint16_t>(c.darkCount), static_cast<std::uint16_t>(c.lightCount));
    ReferenceExtremes(c.picture.Get(), r, c.mask, expectedDark, expectedLight, c.exclude, c.exclude,
                      c.darkCount, c.lightCount);
    EXPECT_EQ(dark, expectedDark) << c.darkCount << " " << c.exclude;
    EXPECT_EQ(light, expectedLight) << c.lightCount << " " << c.exclude;
  }
  FreeBitMatrix(mask);
}

// Reference: each channel's 50th percentile from the dark end gives the black point, and from the
// light end the white point.
void HistogramPoints(const TDibImage& image, TRGBPixel& white, TRGBPixel& black) {
  THistogram red{}, green{}, blue{};
  BuildChannelHistograms(image, nullptr, false, true, red, green, blue);
  black = MakeRGB(HistogramPercentile(red, 50, kFromDark), HistogramPercentile(green, 50, kFromDark),
                  HistogramPercentile(blue, 50, kFromDark));
  white = MakeRGB(HistogramPercentile(red, 50, kFromLight),
                  HistogramPercentile(green, 50, kFromLight),
                  HistogramPercentile(blue, 50, kFromLight));
}

TEST(SplitPasses, PicturePointsEqualTheWholeHistograms) {
  ScopedKernelThreads threads(2);
  // A dark and light end that only the last rows reach.
  DibHolder late = testing::PictureFromRows({{MakeRGB(100, 100, 100)}});
  DibHolder gradient(testing::MakeGradientPicture(kWide, kHigh));
  for (const DibHolder* picture : {&gradient, &late}) {
    TRGBPixel white, black, expectedWhite, expectedBlack;
    FindPicturePoints(picture->Get(), white, black);
    HistogramPoints(picture->Get(), expectedWhite, expectedBlack);
    EXPECT_EQ(white, expectedWhite);
    EXPECT_EQ(black, expectedBlack);
  }
  for (std::uint32_t seed : {1u, 2u}) {
    DibHolder picture = TiePicture(kWide, kHigh, seed);
    TRGBPixel expectedWhite, expectedBlack;
    HistogramPoints(picture.Get(), expectedWhite, expectedBlack);
    TRGBPixel white, black;
    FindPicturePoints(picture.Get(), white, black);
    EXPECT_EQ(white, expectedWhite);
    EXPECT_EQ(black, expectedBlack);
    // As a reader shows them: a few rows at a time, top row first.
    TPicturePointCounter counter;
    // The counter takes 16 rows at a time, and the last batch is 515 − 512 = 3 rows. The negative
    // stride steps from row y to row y+1, which lies lower in memory in a bottom-up DIB.
    const std::int64_t stride = DibImageRowStride(*picture.Get().Header);
    for (int y = 0; y < kHigh; y += 16)
      counter.Add(DibRow(picture.Get(), y), std::min(16, kHigh - y), kWide, -stride);
    EXPECT_EQ(counter.WhitePoint(), expectedWhite);
    EXPECT_EQ(counter.BlackPoint(), expectedBlack);
  }
}

// The two-thread correction must match the one-thread result pixel for pixel, both with and
// without a mask over part of the picture. Its progress fractions must never decrease and must end
// at exactly 1.
TEST(SplitPasses, CorrectionEqualsTheOneThreadPass) {
  DibHolder source = RandomPicture(kWide, kHigh, 11);
  TCorrectionParams params = FullChain();
  params.UseMask = true;
  params.Mask = TBitMatrix{kWide, kHigh, nullptr};
  ASSERT_TRUE(AllocBitMatrix(params.Mask));
  const TRect part{100, 50, kWide - 300, kHigh - 20};
  SetMaskRect(params.Mask, &part, true);
  for (const bool masked : {false, true}) {
    params.UseMask = masked;
    DibHolder single = MakePicture(kWide, kHigh);
    DibHolder split = MakePicture(kWide, kHigh);
    {
      // The one-thread run sits in its own block, so its scope restores the thread count before
      // the two-thread scope starts.
      ScopedKernelThreads one(1);
      ASSERT_TRUE(CorrectImage(source.Get(), single.Get(), params, {}));
    }
    ScopedKernelThreads two(2);
    std::vector<float> fractions;
    ASSERT_TRUE(CorrectImage(source.Get(), split.Get(), params, [&](float f) {
      fractions.push_back(f);
      return true;
    }));
    EXPECT_TRUE(AllPixels(split.Get()) == AllPixels(single.Get())) << masked;
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(fractions.back(), 1.0f);
  }
  FreeBitMatrix(params.Mask);
}

TEST(SplitPasses, RunRowsRunsEveryRowOnceAndStopsOnCancel) {
  constexpr int kRows = 1000;
  // Rows can run on different threads at once, so each row's counter is atomic.
  std::vector<std::atomic<int>> runs(kRows);
  std::vector<float> fractions;
  EXPECT_TRUE(RunRows(kRows, 3, [&](int y) { ++runs[y]; }, [&](float f) {
    fractions.push_back(f);
    return true;
  }));
  // A row run twice or skipped shows up as a count other than 1.
  for (int y = 0; y < kRows; ++y) ASSERT_EQ(runs[y].load(), 1) << y;
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_EQ(fractions.back(), 1.0f);

  // The other threads hold their first rows until the cancel.
  std::atomic<int> done{0};
  std::atomic<int> calls{0};
  const std::thread::id caller = std::this_thread::get_id();
  // Worker threads other than the caller spin until the progress callback has run three times.
  // Until the cancel, only the calling thread completes rows.
  auto row = [&](int) {
    while (std::this_thread::get_id() != caller && calls.load() < 3) std::this_thread::yield();
    ++done;
  };
  // The third progress call returns false (3 < 3), which cancels the run. RunRows then returns
  // false, makes no further progress calls, and leaves rows undone.
  EXPECT_FALSE(RunRows(kRows, 3, row, [&](float) { return ++calls < 3; }));
  EXPECT_EQ(calls.load(), 3);
  EXPECT_LT(done.load(), kRows);
}

}  // namespace
}  // namespace velmora
