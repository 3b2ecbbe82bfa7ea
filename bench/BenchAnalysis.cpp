// The argument is the number of threads (KernelThreads); CPU time is the
// whole process's.
//
// The whole-picture measurements: the black and white points taken at
// opening (channel histograms) and the automatic search for the N-th
// lightest and darkest pixels.

#include "BenchPictures.h"
#include "engine/RowBands.h"
#include "engine/Analysis.h"

namespace velmora::bench {
namespace {

void BM_FindPicturePoints24MP(benchmark::State& state) {
  SetKernelThreads(static_cast<int>(state.range(0)));
  TDibImage picture = MakePhotoPicture(kWidth, kHeight);
  for (auto _ : state) {
    TRGBPixel white, black;
    FindPicturePoints(picture, white, black);
    benchmark::DoNotOptimize(white);
    benchmark::DoNotOptimize(black);
  }
  SetMegapixelRate(state);
  FreeDibImage(picture);
}
BENCHMARK(BM_FindPicturePoints24MP)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->MeasureProcessCPUTime();

// What "Correct image" with Auto on and no marks searches (the deepest
// level: the 100th lightest and darkest unclipped pixels).
void BM_FindExtremeColors24MP(benchmark::State& state) {
  SetKernelThreads(static_cast<int>(state.range(0)));
  TDibImage picture = MakePhotoPicture(kWidth, kHeight);
  for (auto _ : state) {
    TRGBPixel dark, light;
    FindExtremeColors(picture, nullptr, TBitMatrix{}, dark, light, true, true, 100, 100);
    benchmark::DoNotOptimize(dark);
    benchmark::DoNotOptimize(light);
  }
  SetMegapixelRate(state);
  FreeDibImage(picture);
}
BENCHMARK(BM_FindExtremeColors24MP)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->MeasureProcessCPUTime();

}  // namespace
}  // namespace velmora::bench
