// Whole operations as Start runs them on a 24-megapixel picture: analysis,
// masks and kernel, into a new picture each time.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPictures.h"
#include "control/Dispatch.h"
#include "platform/UserChannel.h"

namespace velmora::bench {
namespace {

void Mark(TRefRegionList& list, TRegionKind kind, TRect rect) {
  list.Add(std::make_unique<TRefRegion>(
      TRefRegion{rect.Left, rect.Top, rect.Right, rect.Bottom, kind}));
}

// The gradient picture has a strong cast; the bench takes the usual
// correction.
class UsualCorrectionHost : public TOperationHost {
 protected:
  int BackgroundDialog(TProgramConfiguration&) override { return IDNO; }
};

struct OperationBench {
  OperationBench() {
    document.Image.Reset(MakePhotoPicture(kWidth, kHeight));
    SetDefaultConfiguration(config);
    config.CreateNewWindow = true;
    config.AutoCorrection = false;
  }

  void Run(benchmark::State& state, int code) {
    for (auto _ : state) {
      TOperationResult result = RunOperation(&document, code, &host, config);
      if (!result.Succeeded) state.SkipWithError("operation stopped");
      benchmark::DoNotOptimize(result.NewImage.Get().Bits);
    }
    SetMegapixelRate(state);
  }

  TImageDocument document;
  TProgramConfiguration config;
  UsualCorrectionHost host;
};

void BM_CorrectImageWithWhiteAndBlack(benchmark::State& state) {
  OperationBench bench;
  Mark(bench.document.Regions, rkWhite, {5900, 3900, 5990, 3990});
  Mark(bench.document.Regions, rkBlack, {10, 10, 100, 100});
  bench.Run(state, kOpCorrectImage);
}
BENCHMARK(BM_CorrectImageWithWhiteAndBlack)->Unit(benchmark::kMillisecond);

void BM_FillLayerOfThreeRegions(benchmark::State& state) {
  OperationBench bench;
  for (int i = 0; i < 3; ++i)
    Mark(bench.document.Regions, rkColor, {1000 * (i + 1), 2000, 1000 * (i + 1) + 40, 2040});
  bench.Run(state, kOpFillLayer);
}
BENCHMARK(BM_FillLayerOfThreeRegions)->Unit(benchmark::kMillisecond);

// The filter builds one range per reference pixel: 10 x 10 pixels here.
void BM_FilterOnePassTenByTen(benchmark::State& state) {
  OperationBench bench;
  Mark(bench.document.Regions, rkColor, {3000, 2000, 3010, 2010});
  bench.config.FilterPasses = 1;
  bench.Run(state, kOpFilter);
}
BENCHMARK(BM_FilterOnePassTenByTen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
