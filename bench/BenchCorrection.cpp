/*
 * Times the colour-correction kernel on the photograph-like picture against a bare memcpy of the
 * same pixel bytes. CurveAndGamma builds the parameters shared by the three CorrectImage
 * benchmarks; each benchmark adds or removes a stage and hands them to RunCorrection.
 * RunCorrection runs on one or two kernel threads and measures the whole process's CPU time.
 */
#include <cstring>

#include "BenchPictures.h"
#include "engine/RowBands.h"
#include "engine/Correction.h"

namespace velmora::bench {
namespace {

// The floor for any whole-picture pass: copying the rows.
void BM_Memcpy24MP(benchmark::State& state) {
  TDibImage source = MakePhotoPicture(kWidth, kHeight);
  TDibImage dest = MakePhotoPicture(kWidth, kHeight);
  // Both pictures come from the same maker at the same size, so dest holds exactly the bytes the
  // source header reports.
  const std::size_t bytes = static_cast<std::size_t>(DibImageSize(*source.Header));
  for (auto _ : state) {
    std::memcpy(dest.Bits, source.Bits, bytes);
    // dest is never read afterwards; without this barrier the compiler could drop the copy.
    benchmark::ClobberMemory();
  }
  SetMegapixelRate(state);
  FreeDibImage(source);
  FreeDibImage(dest);
}
BENCHMARK(BM_Memcpy24MP)->Unit(benchmark::kMillisecond);

// Packs the three per-channel curves into one table: blue at 0..255, green from kLutGreen and red
// from kLutRed. Gamma is switched on with a ratio table built for 1.6.
TCorrectionParams CurveAndGamma() {
  TCorrectionParams params;
  TToneCurve blue{}, green{}, red{};
  BuildLinearCurve(blue, 12, 0, 240, 255);
  BuildLinearCurve(green, 5, 0, 250, 255);
  BuildLinearCurve(red, 0, 10, 230, 255);
  TChannelLut lut{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = blue[i];
    lut[kLutGreen + i] = green[i];
    lut[kLutRed + i] = red[i];
  }
  params.Luts.push_back(lut);
  params.GammaOn = true;
  BuildGammaRatioTable(params.GammaRatio, 1.6f);
  return params;
}

// Corrects the photograph with `params` on the number of threads given as
// the benchmark's argument.
void RunCorrection(benchmark::State& state, const TCorrectionParams& params) {
  SetKernelThreads(static_cast<int>(state.range(0)));
  TDibImage source = MakePhotoPicture(kWidth, kHeight);
  TDibImage dest = MakePhotoPicture(kWidth, kHeight);
  // The progress callback always returns true, so CorrectImage is never cancelled from here, and a
  // false result marks the run as failed.
  for (auto _ : state)
    if (!CorrectImage(source, dest, params, [](float) { return true; }))
      state.SkipWithError("cancelled");
  SetMegapixelRate(state);
  FreeDibImage(source);
  FreeDibImage(dest);
}

// What automatic correction without gamma runs: one stretch per channel.
void BM_CorrectImageCurve24MP(benchmark::State& state) {
  TCorrectionParams params = CurveAndGamma();
  // Only the flag is cleared; the gamma table is still built but goes unused.
  params.GammaOn = false;
  RunCorrection(state, params);
}
BENCHMARK(BM_CorrectImageCurve24MP)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->MeasureProcessCPUTime();

void BM_CorrectImageCurveGamma24MP(benchmark::State& state) { RunCorrection(state, CurveAndGamma()); }
BENCHMARK(BM_CorrectImageCurveGamma24MP)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->MeasureProcessCPUTime();

void BM_CorrectImageFullChainMasked24MP(benchmark::State& state) {
  TCorrectionParams params = CurveAndGamma();
  // A second copy of the same table, so two lookups run one after the other on each pixel.
  params.Luts.push_back(params.Luts.front());
  params.BackgroundOn = true;
  BuildBackgroundTable(100, params.BackgroundTable, 1.2f);
  params.UseMask = true;
  // The matrix spans the whole picture and has no bits until AllocBitMatrix gives it storage.
  params.Mask = TBitMatrix{kWidth, kHeight, nullptr};
  AllocBitMatrix(params.Mask);
  // Covers the left half of the picture plus three more columns, over the full height.
  const TRect half{0, 0, kWidth / 2 + 3, kHeight};
  SetMaskRect(params.Mask, &half, true);
  RunCorrection(state, params);
  // Freed only after the run, because every iteration reads the mask through params.
  FreeBitMatrix(params.Mask);
}
BENCHMARK(BM_CorrectImageFullChainMasked24MP)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->MeasureProcessCPUTime();

}  // namespace
}  // namespace velmora::bench
