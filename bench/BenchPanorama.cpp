// Gluing four 24-megapixel pictures, against a plain copy of the same
// bytes, and painting the panorama canvas at 1:16 and 16:1 through the
// dialog's own paint code.

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchPictures.h"
#include "BenchQtApp.h"
#include "panorama/Panorama.h"
#include "panorama/PanoramaCompose.h"

namespace velmora::bench {
namespace {

constexpr int kPictures = 4;

const std::vector<DibHolder>& Pictures() {
  static const std::vector<DibHolder> pictures = [] {
    std::vector<DibHolder> made;
    for (int i = 0; i < kPictures; ++i) made.emplace_back(MakePhotoPicture(kWidth, kHeight));
    return made;
  }();
  return pictures;
}

// Four pictures in a 2 x 2 grid overlapping by 10 % each way, as a scanned
// original in four parts would lie.
TPanoramaImages Grid() {
  TPanoramaImages images;
  for (int i = 0; i < kPictures; ++i) {
    TPanoramaImage image;
    image.Picture = Pictures()[i].Get();
    image.Position = {(i % 2) * kWidth * 9 / 10, (i / 2) * kHeight * 9 / 10};
    image.Frame = TRect{0, 0, kWidth, kHeight};
    image.Index = i;
    images.push_back(image);
  }
  return images;
}

void BM_BuildPanorama_4x24MP(benchmark::State& state) {
  const TPanoramaImages images = Grid();
  for (auto _ : state) {
    TDibImage result;
    if (ComposePanorama(images, result) != kPanoramaDone) state.SkipWithError("no memory");
    benchmark::DoNotOptimize(result.Bits);
    FreeDibImage(result);
  }
  SetMegapixelRate(state, kPictures * kMegapixels);
}

// The same pixel bytes copied with one memcpy per picture into a fresh
// block: gluing at memory speed would cost this.
void BM_PlainCopy_4x24MP(benchmark::State& state) {
  const std::size_t pictureBytes = static_cast<std::size_t>(DibImageSize(*Pictures()[0].Get().Header));
  for (auto _ : state) {
    auto* block = static_cast<std::uint8_t*>(std::calloc(kPictures, pictureBytes));
    for (int i = 0; i < kPictures; ++i)
      std::memcpy(block + i * pictureBytes, Pictures()[i].Get().Bits, pictureBytes);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
  SetMegapixelRate(state, kPictures * kMegapixels);
}

// The dialog on the four pictures, shown at a zoom.
struct BenchForm {
  explicit BenchForm(int zoom) {
    BenchApp();
    form = std::make_unique<TPanoramaForm>();
    std::vector<TPanoramaEntry> entries;
    for (const DibHolder& picture : Pictures()) entries.push_back({"bench.bmp", picture.Get()});
    form->SetImages(entries);
    form->resize(1600, 1200);
    form->show();
    QCoreApplication::processEvents();
    const TPanoramaImages grid = Grid();
    for (std::size_t i = 0; i < grid.size(); ++i) form->Images()[i].Position = grid[i].Position;
    form->SetPanoramaZoom(zoom);
    form->UpdateCanvasRanges();
    // Somewhere in the middle, where the pictures overlap.
    form->CenterOn(QPoint(kWidth, kHeight));
    QCoreApplication::processEvents();
  }
  std::unique_ptr<TPanoramaForm> form;
};

void PaintCanvas(benchmark::State& state, int zoom) {
  BenchForm bench(zoom);
  QWidget* view = bench.form->CanvasViewport();
  QImage target(view->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["view_px"] = view->width() * view->height();
}

void BM_PaintCanvas_1to16(benchmark::State& state) { PaintCanvas(state, -16); }
void BM_PaintCanvas_16to1(benchmark::State& state) { PaintCanvas(state, 16); }

// A small damaged strip, as a keyboard step of a picture leaves behind.
void BM_PaintCanvasStrip_1to16(benchmark::State& state) {
  BenchForm bench(-16);
  QWidget* view = bench.form->CanvasViewport();
  for (auto _ : state) view->repaint(QRect(100, 100, 40, view->height() - 200));
}

}  // namespace

BENCHMARK(BM_BuildPanorama_4x24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy_4x24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCanvas_1to16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCanvas_16to1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCanvasStrip_1to16)->Unit(benchmark::kMillisecond);

}  // namespace velmora::bench
