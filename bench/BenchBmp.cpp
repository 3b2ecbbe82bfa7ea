/*
 * Times writing and reading a BMP file of the photograph-like picture at one fixed path in the
 * temporary folder. The read benchmark writes that file once before its loop and deletes it at the
 * end, so only the read and the freeing of each image are timed.
 */
#include <filesystem>

#include "BenchPictures.h"
#include "imaging/Bmp.h"

namespace velmora::bench {
namespace {

std::filesystem::path ScratchBmp() {
  return std::filesystem::temp_directory_path() / "velmora-bench.bmp";
}

void BM_WriteBmp24MP(benchmark::State& state) {
  TDibImage picture = MakePhotoPicture(kWidth, kHeight);
  for (auto _ : state)
    if (WriteBmpFile(ScratchBmp(), picture.Header, picture.Bits) != kBmpOk)
      state.SkipWithError("write failed");
  SetMegapixelRate(state);
  FreeDibImage(picture);
}
BENCHMARK(BM_WriteBmp24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBmp24MP(benchmark::State& state) {
  TDibImage picture = MakePhotoPicture(kWidth, kHeight);
  WriteBmpFile(ScratchBmp(), picture.Header, picture.Bits);
  FreeDibImage(picture);
  for (auto _ : state) {
    TDibImage image;
    if (ReadBmpFile(ScratchBmp(), image) != kBmpOk) state.SkipWithError("read failed");
    // The image is freed inside the loop, so each iteration's time includes giving back the pixels
    // it read.
    FreeDibImage(image);
  }
  SetMegapixelRate(state);
  std::filesystem::remove(ScratchBmp());
}
BENCHMARK(BM_ReadBmp24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora::bench
