// PNG, WebP and HEIC files read through the program's layer, each beside the
// bare library decoding the same file into a plain buffer of red, green,
// blue rows in the same run: a 24-megapixel PNG and lossy WebP made from
// the photograph-like picture, and a 12-megapixel (4000 x 3000) HEIC.

#include <libheif/heif.h>
#include <png.h>
#include <webp/decode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "BenchPictures.h"
#include "imaging/HeifFile.h"
#include "imaging/HeifSamples.h"  // the tests' maker
#include "imaging/PngFile.h"
#include "imaging/WebpFile.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// Every input file lives in the temporary folder under a fixed name.
fs::path Scratch(const char* name) { return fs::temp_directory_path() / name; }

// 4000 x 3000 gives the 12 megapixels used to rate the HEIC benchmarks.
constexpr int kHeicWidth = 4000;
constexpr int kHeicHeight = 3000;

// One file of each format for the whole run.
struct Fixture {
  // PNG and WebP files are written from the standard-size picture. The HEIC file comes from its
  // own 4000 x 3000 picture through the tests' writer, which reads the pixels through
  // variant.content, so phone is freed only after the file is written.
  Fixture() {
    TDibImage picture = MakePhotoPicture(kWidth, kHeight);
    WritePngPicture(Scratch("velmora-bench-in.png"), picture, {});
    WriteWebpPicture(Scratch("velmora-bench-in.webp"), picture, {90, false}, {});
    FreeDibImage(picture);
    TDibImage phone = MakePhotoPicture(kHeicWidth, kHeicHeight);
    testing::HeifVariant variant;
    variant.content = &phone;
    testing::WriteHeifVariant(Scratch("velmora-bench-in.heic"), kHeicWidth, kHeicHeight, variant);
    FreeDibImage(phone);
  }
  // The error_code overload keeps a file that is already gone from throwing during static
  // destruction.
  ~Fixture() {
    for (const char* name :
         {"velmora-bench-in.png", "velmora-bench-in.webp", "velmora-bench-in.heic"}) {
      std::error_code ec;
      fs::remove(Scratch(name), ec);
    }
  }
};

template <typename Work>
void Run(benchmark::State& state, double megapixels, Work work) {
  // Each benchmark passes its own lambda type, so each instantiation of Run has its own static
  // Fixture. The files are written again, untimed, before each benchmark's first iteration, and
  // removed once per instantiation at exit, which the error_code overload tolerates.
  static Fixture fixture;
  for (auto _ : state)
    if (!work()) state.SkipWithError("failed");
  // The megapixels are passed in so the HEIC benchmarks are rated on 12 rather than on the
  // standard picture size.
  SetMegapixelRate(state, megapixels);
}

// Frees whatever the reader filled before returning its success flag, so every benchmark's result
// is a plain bool.
bool ReadAndFree(bool (*reader)(const fs::path&, const TFileProgress&, TDibImage&),
                 const char* name) {
  TDibImage image;
  const bool ok = reader(Scratch(name), {}, image);
  FreeDibImage(image);
  return ok;
}

// No transforms are requested, so rows arrive in the file's own layout into one contiguous buffer,
// with a pointer to each row. For an 8-bit RGB file 100 pixels wide, rowbytes is 300.
bool RawPngDecode(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_read_info(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  std::vector<png_byte> pixels(stride * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + stride * y;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// The whole file is read into memory first. WebPGetInfo supplies the size for a preallocated RGB
// buffer, and the decoder writes into it with a stride of width x 3; a null result means failure.
bool RawWebpDecode(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  int width = 0, height = 0;
  if (!WebPGetInfo(file.data(), file.size(), &width, &height)) return false;
  // width is cast to size_t before multiplying, so the byte count is computed in size_t rather
  // than int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  return WebPDecodeRGBInto(file.data(), file.size(), pixels.data(), pixels.size(), width * 3) !=
         nullptr;
}

// The decode runs only if both reading the file and getting the primary handle succeed. Otherwise
// image stays null and the result is false.
bool RawHeifDecode(const fs::path& path) {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok)
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  const bool ok = image != nullptr;
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return ok;
}

// 4000 x 3000 / 1e6 = 12.0. The multiplication is done in double.
constexpr double kHeicMegapixels = kHeicWidth * static_cast<double>(kHeicHeight) / 1e6;

void BM_PngDecode_Velmora(benchmark::State& state) {
  Run(state, kMegapixels, [] { return ReadAndFree(ReadPngPicture, "velmora-bench-in.png"); });
}
void BM_PngDecode_Libpng(benchmark::State& state) {
  Run(state, kMegapixels, [] { return RawPngDecode(Scratch("velmora-bench-in.png")); });
}
void BM_WebpDecode_Velmora(benchmark::State& state) {
  Run(state, kMegapixels, [] { return ReadAndFree(ReadWebpPicture, "velmora-bench-in.webp"); });
}
void BM_WebpDecode_Libwebp(benchmark::State& state) {
  Run(state, kMegapixels, [] { return RawWebpDecode(Scratch("velmora-bench-in.webp")); });
}
void BM_HeicDecode_Velmora(benchmark::State& state) {
  Run(state, kHeicMegapixels, [] { return ReadAndFree(ReadHeifPicture, "velmora-bench-in.heic"); });
}
void BM_HeicDecode_Libheif(benchmark::State& state) {
  Run(state, kHeicMegapixels, [] { return RawHeifDecode(Scratch("velmora-bench-in.heic")); });
}

// Every decode benchmark uses wall time, matching the other file benchmarks.
BENCHMARK(BM_PngDecode_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebpDecode_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebpDecode_Libwebp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeicDecode_Velmora)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeicDecode_Libheif)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora::bench
