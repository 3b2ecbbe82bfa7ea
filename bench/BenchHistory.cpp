// The cost of one undo step on a 24-megapixel picture, for each kind of
// change: the time the history adds to the change (its copy before, and
// afterwards finding what changed), and the bytes the step keeps
// (counter "kept MB"); then the time of undoing and redoing it. The change
// itself runs outside the timing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BenchPictures.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "model/DocumentHistory.h"
#include "platform/UserChannel.h"

namespace velmora::bench {
namespace {

// The photograph has a strong cast; the bench takes the usual correction.
class UsualCorrectionHost : public TOperationHost {
 protected:
  int BackgroundDialog(TProgramConfiguration&) override { return IDNO; }
};

// The change and the restoring of the picture between rounds run untimed
// and take far longer than a step itself: a fixed number of rounds.
constexpr int kRounds = 10;

struct HistoryBench {
  HistoryBench() {
    document.Image.Reset(MakePhotoPicture(kWidth, kHeight));
    original.Reset(MakePhotoPicture(kWidth, kHeight));
    SetDefaultConfiguration(config);
    config.CreateNewWindow = false;
    config.AutoCorrection = false;
    AddMark(document, rkWhite, {5900, 3900, 5990, 3990});
    AddMark(document, rkBlack, {10, 10, 100, 100});
  }

  void MarkThreeColorRegions() {
    document.Regions.ClearItems();
    for (int i = 0; i < 3; ++i)
      AddMark(document, rkColor, {1000 * (i + 1), 2000, 1000 * (i + 1) + 40, 2040});
  }

  // Every round changes the same picture; one of another size (rotated,
  // resized) is replaced by a copy of it.
  void Restore() {
    const TDibImage& source = original.Get();
    const auto bytes = static_cast<std::size_t>(DibPixelBytes(*source.Header));
    if (DocumentImageWidth(document) != kWidth || DocumentImageHeight(document) != kHeight) {
      TDibImage copy;
      if (!CreateDibFromHeader(source, copy)) std::abort();
      document.Image.Reset(copy);
    }
    std::memcpy(document.Image.Get().Bits, source.Bits, bytes);
  }

  // Times Begin and Commit around `change`, which runs untimed.
  template <typename Change>
  void Record(benchmark::State& state, TChangeKind kind, Change change) {
    std::uint64_t kept = 0;
    for (auto _ : state) {
      history.Begin(document, kind);
      state.PauseTiming();
      const bool changed = change();
      state.ResumeTiming();
      if (!changed) {
        state.SkipWithError("the change did not run");
        break;
      }
      history.Commit(document, "step");
      state.PauseTiming();
      kept = history.UndoStepBytes();
      history.Clear();
      Restore();
      state.ResumeTiming();
    }
    state.counters["kept MB"] = static_cast<double>(kept) / 1e6;
  }

  // Times one undo and one redo of the step `change` makes.
  template <typename Change>
  void UndoRedo(benchmark::State& state, TChangeKind kind, Change change) {
    history.Begin(document, kind);
    if (!change()) {
      state.SkipWithError("the change did not run");
      return;
    }
    history.Commit(document, "step");
    std::int32_t view = 0;
    for (auto _ : state) {
      history.Undo(document, view);
      history.Redo(document, view);
    }
  }

  bool Operation(int code) { return RunOperation(&document, code, &host, config).Succeeded; }

  template <typename Command>
  bool Geometry(Command command) {
    TGeometryOutcome outcome = command();
    TResultWindows windows{{}, {}, [this](TDibImage image, const std::string& name) {
                             history.TakeOutgoingPicture(document.Image);
                             ReplaceDocumentImage(document, image, name);
                           }};
    PlaceResult(document, outcome, windows);
    return outcome.Succeeded;
  }

  bool Rotate() {
    return Geometry([this] { return RotateCommand(&document, kRotate90, nullptr, config); });
  }

  TImageDocument document;
  DibHolder original;
  TProgramConfiguration config;
  UsualCorrectionHost host;
  TDocumentHistory history;
};

void BM_StepCorrectImage(benchmark::State& state) {
  HistoryBench b;
  b.Record(state, TChangeKind::Pixels, [&] { return b.Operation(kOpCorrectImage); });
}
BENCHMARK(BM_StepCorrectImage)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_StepFillLayerOfThreeRegions(benchmark::State& state) {
  HistoryBench b;
  b.MarkThreeColorRegions();
  b.Record(state, TChangeKind::Pixels, [&] { return b.Operation(kOpFillLayer); });
}
BENCHMARK(BM_StepFillLayerOfThreeRegions)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_StepConvertToGray(benchmark::State& state) {
  HistoryBench b;
  b.Record(state, TChangeKind::Pixels, [&] { return b.Operation(kOpConvertToGray); });
}
BENCHMARK(BM_StepConvertToGray)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_StepRotate90(benchmark::State& state) {
  HistoryBench b;
  b.Record(state, TChangeKind::Picture, [&] { return b.Rotate(); });
}
BENCHMARK(BM_StepRotate90)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_StepResizeToHalf(benchmark::State& state) {
  HistoryBench b;
  b.Record(state, TChangeKind::Picture, [&] {
    return b.Geometry([&] {
      return ResizeCommand(&b.document, kWidth / 2, kHeight / 2, nullptr, b.config);
    });
  });
}
BENCHMARK(BM_StepResizeToHalf)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_StepResolution(benchmark::State& state) {
  HistoryBench b;
  b.Record(state, TChangeKind::Header, [&] { return SetImageResolutionDpi(&b.document, 300, 300); });
}
BENCHMARK(BM_StepResolution)->Unit(benchmark::kMicrosecond)->Iterations(kRounds);

void BM_UndoRedoCorrectImage(benchmark::State& state) {
  HistoryBench b;
  b.UndoRedo(state, TChangeKind::Pixels, [&] { return b.Operation(kOpCorrectImage); });
}
BENCHMARK(BM_UndoRedoCorrectImage)->Unit(benchmark::kMillisecond);

void BM_UndoRedoFillLayerOfThreeRegions(benchmark::State& state) {
  HistoryBench b;
  b.MarkThreeColorRegions();
  b.UndoRedo(state, TChangeKind::Pixels, [&] { return b.Operation(kOpFillLayer); });
}
BENCHMARK(BM_UndoRedoFillLayerOfThreeRegions)->Unit(benchmark::kMillisecond);

void BM_UndoRedoRotate90(benchmark::State& state) {
  HistoryBench b;
  b.UndoRedo(state, TChangeKind::Picture, [&] { return b.Rotate(); });
}
BENCHMARK(BM_UndoRedoRotate90)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora::bench
