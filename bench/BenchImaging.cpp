// JPEG and TIFF files of a 24-megapixel picture through the program's
// layer, each beside the bare library doing the same work in the same run.

#include <filesystem>

#include "BenchPictures.h"
#include "BenchRawCodecs.h"
#include "imaging/JpegFile.h"
#include "imaging/TiffFile.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// Each file's anonymous namespace keeps this Scratch and Fixture apart from the ones in the PNG,
// WebP and HEIC file.
fs::path Scratch(const char* name) { return fs::temp_directory_path() / name; }

// One picture and one file of each format for the whole run.
struct Fixture {
  // The picture is kept for the whole run because both encode benchmarks read it through Shared().
  // The JPEG input is written at 90, the same setting the encode benchmarks use.
  Fixture() : picture(MakePhotoPicture(kWidth, kHeight)) {
    WriteJpegPicture(Scratch("velmora-bench-in.jpg"), picture, 90, {});
    WriteTiffPicture(Scratch("velmora-bench-in.tif"), picture, {});
  }
  // Removes the output files too, and ignores errors so files that were never written do not throw
  // at exit.
  ~Fixture() {
    FreeDibImage(picture);
    for (const char* name : {"velmora-bench-in.jpg", "velmora-bench-in.tif",
                             "velmora-bench-out.jpg", "velmora-bench-out.tif"}) {
      std::error_code ec;
      fs::remove(Scratch(name), ec);
    }
  }
  TDibImage picture;
};

// One static instance shared by every benchmark in this file, so each input is encoded only once
// per run.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

template <typename Work>
void Run(benchmark::State& state, Work work) {
  // Called before the loop so the first benchmark does not time the making of the input files.
  Shared();
  for (auto _ : state)
    if (!work()) state.SkipWithError("failed");
  SetMegapixelRate(state);
}

// A template so it accepts both a plain reader function and the lambda wrapped around the TIFF
// reader.
template <typename Reader>
bool ReadAndFree(Reader reader, const char* name) {
  TDibImage image;
  const bool ok = reader(Scratch(name), {}, image);
  FreeDibImage(image);
  return ok;
}

void BM_JpegDecode_Velmora(benchmark::State& state) {
  Run(state, [] { return ReadAndFree(ReadJpegPicture, "velmora-bench-in.jpg"); });
}
void BM_JpegDecode_LibJpegTurbo(benchmark::State& state) {
  Run(state, [] { return RawJpegDecode(Scratch("velmora-bench-in.jpg")); });
}
void BM_JpegEncodeQ90_Velmora(benchmark::State& state) {
  // Every iteration writes over the same output file.
  Run(state, [] { return WriteJpegPicture(Scratch("velmora-bench-out.jpg"), Shared().picture, 90, {}); });
}
void BM_JpegEncodeQ90_LibJpegTurbo(benchmark::State& state) {
  Run(state, [] { return RawJpegEncode(Scratch("velmora-bench-out.jpg"), Shared().picture); });
}
void BM_TiffRead_Velmora(benchmark::State& state) {
  Run(state, [] { return ReadAndFree(
      [](const fs::path& file, const TFileProgress& progress, TDibImage& image) {
        return ReadTiffPicture(file, progress, image);  // its first page
      },
      "velmora-bench-in.tif"); });
}
void BM_TiffRead_LibTiff(benchmark::State& state) {
  Run(state, [] { return RawTiffRead(Scratch("velmora-bench-in.tif")); });
}
void BM_TiffWrite_Velmora(benchmark::State& state) {
  Run(state, [] { return WriteTiffPicture(Scratch("velmora-bench-out.tif"), Shared().picture, {}); });
}
void BM_TiffWrite_LibTiff(benchmark::State& state) {
  Run(state, [] { return RawTiffWrite(Scratch("velmora-bench-out.tif"), Shared().picture); });
}

// Wall time throughout, so file-system work counts the same for the program's layer and the bare
// library.
BENCHMARK(BM_JpegDecode_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegDecode_LibJpegTurbo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeQ90_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeQ90_LibJpegTurbo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffRead_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffRead_LibTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffWrite_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffWrite_LibTiff)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora::bench
