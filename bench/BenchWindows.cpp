// Painting a 100-megapixel picture in an image window: the whole view at
// 1:16, a region at 16:1, and a scroll step, through the window's own paint
// code and through the converter alone.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "BenchPictures.h"
#include "BenchQtApp.h"
#include "control/Configuration.h"
#include "windows/MDIChild.h"
#include "windows/ZoomedRender.h"

namespace velmora::bench {
namespace {

constexpr int kBigWidth = 12000;
constexpr int kBigHeight = 8400;  // 100.8 megapixels
constexpr QSize kView(1600, 1000);

const TDibImage& BigPicture() {
  static DibHolder picture(MakePhotoPicture(kBigWidth, kBigHeight));
  return picture.Get();
}

// One window on the big picture; the window owns a copy of the record, so
// the shared picture is taken back before the window goes.
struct BenchWindow {
  explicit BenchWindow(int zoom) {
    BenchApp();
    ProgramConfig.AdjustSizeAfterZoom = false;
    window = std::make_unique<TfrmMDIChild>("bench.bmp", BigPicture());
    window->SetChildAreaSize(kView);
    window->Place(QPoint(0, 0));
    window->resize(kView);
    window->SetZoom(zoom);
    QCoreApplication::processEvents();
  }
  ~BenchWindow() { window->Document().Image.Release(); }
  std::unique_ptr<TfrmMDIChild> window;
};

void PaintWholeView(benchmark::State& state, int zoom) {
  BenchWindow bench(zoom);
  QWidget* view = bench.window->viewport();
  QImage target(view->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["view_px"] = view->width() * view->height();
}

void BM_PaintView_1to16(benchmark::State& state) { PaintWholeView(state, -16); }
void BM_PaintView_16to1(benchmark::State& state) { PaintWholeView(state, 16); }
void BM_PaintView_1to1(benchmark::State& state) { PaintWholeView(state, 1); }

// A scroll step: the drawn pixels move, the new strip is painted.
void BM_ScrollStep_16to1(benchmark::State& state) {
  BenchWindow bench(16);
  bench.window->show();
  QCoreApplication::processEvents();
  int direction = 1;
  for (auto _ : state) {
    bench.window->SetHorzPosition(bench.window->HorzPosition() + direction * 48);
    direction = -direction;
    bench.window->viewport()->repaint();
  }
}

void BM_Convert_1to16(benchmark::State& state) {
  const TRect canvas{0, 0, kBigWidth / 16, kBigHeight / 16};
  for (auto _ : state) benchmark::DoNotOptimize(RenderZoomedRect(BigPicture(), -16, canvas));
}

void BM_Convert_16to1(benchmark::State& state) {
  const TRect canvas{32000, 48000, 32000 + kView.width(), 48000 + kView.height()};
  for (auto _ : state) benchmark::DoNotOptimize(RenderZoomedRect(BigPicture(), 16, canvas));
}

BENCHMARK(BM_PaintView_1to16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintView_16to1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintView_1to1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep_16to1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert_1to16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert_16to1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
