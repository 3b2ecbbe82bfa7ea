/*
 * Times rotation by 90, 180 and 270 degrees, resizing and cutting of the photograph-like picture
 * through one harness. RunGeometry makes the source once. In each iteration the kernel fills a
 * fresh destination, which is freed with the timer paused, so only the kernel's work, including
 * its allocation, is measured. Continue is a progress callback that never cancels.
 */
#include "BenchPictures.h"
#include "engine/Geometry.h"

namespace velmora::bench {
namespace {

bool Continue(float) { return true; }

template <typename Kernel>
void RunGeometry(benchmark::State& state, Kernel kernel) {
  TDibImage source = MakePhotoPicture(kWidth, kHeight);
  for (auto _ : state) {
    TDibImage dest;
    // Any status other than kGeometryDone marks the run as failed.
    if (kernel(source, dest) != kGeometryDone) state.SkipWithError("failed");
    state.PauseTiming();
    FreeDibImage(dest);
    state.ResumeTiming();
  }
  // Every geometry benchmark is rated by source megapixels, whatever size the result has.
  SetMegapixelRate(state);
  FreeDibImage(source);
}

void BM_RotateImage90_24MP(benchmark::State& state) {
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) { return RotateImage(s, d, kRotate90, Continue); });
}
BENCHMARK(BM_RotateImage90_24MP)->Unit(benchmark::kMillisecond);

void BM_RotateImage180_24MP(benchmark::State& state) {
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) { return RotateImage(s, d, kRotate180, Continue); });
}
BENCHMARK(BM_RotateImage180_24MP)->Unit(benchmark::kMillisecond);

void BM_RotateImage270_24MP(benchmark::State& state) {
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) { return RotateImage(s, d, kRotate270, Continue); });
}
BENCHMARK(BM_RotateImage270_24MP)->Unit(benchmark::kMillisecond);

// Rated by source megapixels; the result is 0.7 x 0.7 of the picture.
void BM_ResizeImageDown24MP(benchmark::State& state) {
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) {
    // Integer arithmetic rounds down: a width of 1001 gives 700.
    return ResizeImage(s, kWidth * 7 / 10, kHeight * 7 / 10, d, Continue);
  });
}
BENCHMARK(BM_ResizeImageDown24MP)->Unit(benchmark::kMillisecond);

void BM_ResizeImageSame24MP(benchmark::State& state) {
  // The target equals the source size, so this measures ResizeImage with nothing to scale.
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) { return ResizeImage(s, kWidth, kHeight, d, Continue); });
}
BENCHMARK(BM_ResizeImageSame24MP)->Unit(benchmark::kMillisecond);

// Rated by source megapixels; the cut is 90 % of each side.
void BM_CutImage24MP(benchmark::State& state) {
  RunGeometry(state, [](const TDibImage& s, TDibImage& d) {
    // The cut runs from 1/20 to 19/20 of each side. For a width of 6000 that is 300 to 5700, and
    // it keeps 81 % of the area.
    return CutImage(s, TRect{kWidth / 20, kHeight / 20, kWidth * 19 / 20, kHeight * 19 / 20}, d, Continue);
  });
}
BENCHMARK(BM_CutImage24MP)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
