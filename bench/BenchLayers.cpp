/*
 * Times the colour-layer work of the engine. One benchmark builds a layer mask over a 10-megapixel
 * picture from the ranges of a 100 x 100 sample, which is 10,000 ranges. Its counters report the
 * kept bits and the disagreements with a plain first-match search. The other benchmarks run each
 * layer kernel on 24-megapixel pictures through one mask with its left third cleared.
 */
#include <cmath>

#include "BenchPictures.h"
#include "engine/Analysis.h"
#include "engine/Layers.h"

namespace velmora::bench {
namespace {

// A whole-picture mask with every bit set.
TBitMatrix FullMask(int width, int height) {
  TBitMatrix mask{width, height, nullptr};
  AllocBitMatrix(mask);
  SetMaskRect(mask, nullptr, true);
  return mask;
}

// One range per pixel of a region, widened by `percent` as the filter does.
std::vector<TColorRange> RangesOfRegion(const TDibImage& image, const TRect& region, double percent) {
  std::vector<TColorRange> ranges;
  // Rounds to the nearest integer in the current rounding mode. The result is then cut to 16 bits.
  auto round = [](long double v) { return static_cast<std::uint16_t>(std::nearbyint(v)); };
  // With percent 10, lo is 0.9 and hi is 1.1. A MinRG of 0.5 then becomes round(0.9 * 0.5 * 100) =
  // 45. The ratios are scaled by 100, and the brightness limits are not scaled.
  const long double lo = 1 - percent * 0.01, hi = 1 + percent * 0.01;
  for (int y = region.Top; y < region.Bottom; ++y)
    for (int x = region.Left; x < region.Right; ++x) {
      const TRect pixel{x, y, x + 1, y + 1};
      TRegionColorStats s;
      MeasureColorRange(image, &pixel, s);
      ranges.push_back(TColorRange{round(lo * s.MinRG * 100), round(hi * s.MaxRG * 100),
                                   round(lo * s.MinBG * 100), round(hi * s.MaxBG * 100),
                                   round(lo * s.MinBrightness), round(hi * s.MaxBrightness)});
    }
  return ranges;
}

// Pixels of a window around the sampled region where the mask differs
// from the plain first-match search over the list as given.
int FirstMatchMismatches(const TDibImage& picture, const std::vector<TColorRange>& ranges,
                         const TBitMatrix& mask) {
  int mismatches = 0;
  // The 300 x 300 window around the sampled region also covers pixels outside it, so both kept and
  // dropped bits are checked.
  for (int y = 900; y < 1200; ++y)
    for (int x = 900; x < 1200; ++x) {
      // The row bytes are passed to ColorInRange in reverse order, as p[2], p[1], p[0].
      const std::uint8_t* p = DibRow(picture, y) + 3 * x;
      bool found = false;
      for (const TColorRange& range : ranges)
        if (ColorInRange(range, p[2], p[1], p[0])) {
          found = true;
          break;
        }
      // Adds one whenever the search result and the mask bit disagree.
      mismatches += found != MaskBit(mask, x, y);
    }
  return mismatches;
}

// 3872 x 2592 = 10,036,224 pixels.
constexpr int kMaskWidth = 3872, kMaskHeight = 2592;  // 10 MP

void BM_BuildLayerMask10MP10000Ranges(benchmark::State& state) {
  TDibImage picture = MakePhotoPicture(kMaskWidth, kMaskHeight);
  const std::vector<TColorRange> ranges = RangesOfRegion(picture, TRect{1000, 1000, 1100, 1100}, 10);
  TBitMatrix mask = FullMask(kMaskWidth, kMaskHeight);
  std::int64_t kept = 0;
  for (auto _ : state) {
    // The mask is refilled outside the timed part. Without this, each iteration would start from
    // the mask left by the one before.
    state.PauseTiming();
    SetMaskRect(mask, nullptr, true);
    state.ResumeTiming();
    // The callback always returns true.
    BuildLayerMask(picture, ranges, mask, [](float) { return true; }, nullptr);
  }
  // Only the mask from the last iteration is counted.
  for (int y = 0; y < kMaskHeight; ++y)
    for (int x = 0; x < kMaskWidth; ++x) kept += MaskBit(mask, x, y);
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["mismatches"] = static_cast<double>(FirstMatchMismatches(picture, ranges, mask));
  SetMegapixelRate(state, kMaskWidth * static_cast<double>(kMaskHeight) / 1e6);
  FreeBitMatrix(mask);
  FreeDibImage(picture);
}
BENCHMARK(BM_BuildLayerMask10MP10000Ranges)->Unit(benchmark::kMillisecond);

template <typename Kernel>
void RunLayerKernel(benchmark::State& state, Kernel kernel) {
  TDibImage source = MakePhotoPicture(kWidth, kHeight);
  TDibImage dest = MakePhotoPicture(kWidth, kHeight);
  TBitMatrix mask = FullMask(kWidth, kHeight);
  const TRect stripes{0, 0, kWidth / 3, kHeight};
  // Clears the left third of the mask, so the kernels meet both set and cleared bits.
  SetMaskRect(mask, &stripes, false);  // a third unselected
  for (auto _ : state)
    if (!kernel(source, dest, mask)) state.SkipWithError("cancelled");
  SetMegapixelRate(state);
  FreeBitMatrix(mask);
  FreeDibImage(source);
  FreeDibImage(dest);
}

bool Continue(float) { return true; }

void BM_ConvertToGray24MP(benchmark::State& state) {
  RunLayerKernel(state, [](const TDibImage& s, TDibImage& d, const TBitMatrix& m) {
    return ConvertToGray(s, d, m, Continue);
  });
}
BENCHMARK(BM_ConvertToGray24MP)->Unit(benchmark::kMillisecond);

void BM_FilterLayer24MP(benchmark::State& state) {
  RunLayerKernel(state, [](const TDibImage& s, TDibImage& d, const TBitMatrix& m) {
    return FilterLayer(s, d, m, Continue);
  });
}
BENCHMARK(BM_FilterLayer24MP)->Unit(benchmark::kMillisecond);

void BM_ApplyLayerColorReplace24MP(benchmark::State& state) {
  RunLayerKernel(state, [](const TDibImage& s, TDibImage& d, const TBitMatrix& m) {
    return ApplyLayerColor(s, d, m, kReplaceLayerColor, MakeRGB(200, 100, 50), Continue);
  });
}
BENCHMARK(BM_ApplyLayerColorReplace24MP)->Unit(benchmark::kMillisecond);

void BM_ApplyLayerColorTransfer24MP(benchmark::State& state) {
  RunLayerKernel(state, [](const TDibImage& s, TDibImage& d, const TBitMatrix& m) {
    return ApplyLayerColor(s, d, m, kTransferLayer, MakeRGB(200, 100, 50), Continue);
  });
}
BENCHMARK(BM_ApplyLayerColorTransfer24MP)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
