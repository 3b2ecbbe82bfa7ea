// The TIFF variants scanners and raw converters write, read through the
// module's exports and compared with what another decoder makes of the same
// file: libtiff's own RGBA reader for 8-bit and smaller samples, and the
// written samples reduced to 8 bits with rounding for 16-bit ones.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "imaging/DibImage.h"
#include "imaging/TiffModuleApi.h"
#include "platform/ProgramFolder.h"

namespace velmora {
namespace {

constexpr std::uint32_t kWidth = 37;
constexpr std::uint32_t kHeight = 21;

struct Variant {
  std::string name;
  std::uint16_t photometric;
  std::uint16_t bits;
  std::uint16_t samples;
  std::uint16_t extra = EXTRASAMPLE_UNSPECIFIED;  // kind of the first extra sample
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  bool tiled = false;
  std::uint16_t compression = COMPRESSION_NONE;
  // libtiff's RGBA reader is the reference; false: the written samples are.
  bool compareWithRgbaReader = true;
  std::uint16_t fillOrder = FILLORDER_MSB2LSB;
  // A colour map whose values use all 16 bits (not multiples of 257).
  bool fullRangeMap = false;
};

std::uint32_t MaxOf(const Variant& v) { return (1u << v.bits) - 1; }

// JPEG-compressed YCbCr is written (and read back) as RGB.
int ColorsOf(const Variant& v) {
  return v.photometric == PHOTOMETRIC_RGB || v.photometric == PHOTOMETRIC_YCBCR ? 3 : 1;
}

// Sample s of pixel (x, y): varied, covering the whole range, and with
// associated alpha never brighter than the alpha.
std::uint16_t SampleAt(const Variant& v, std::uint32_t x, std::uint32_t y, int s) {
  const std::uint32_t max = MaxOf(v);
  const std::uint32_t alpha = (x * 97 + y * 31) % (max + 1);
  const bool isAlpha = v.samples > ColorsOf(v) && s == ColorsOf(v);
  if (isAlpha) return static_cast<std::uint16_t>(alpha);
  std::uint32_t value = (x * 2654435761u + y * 40503u + static_cast<std::uint32_t>(s) * 977u) % (max + 1);
  if (v.extra == EXTRASAMPLE_ASSOCALPHA) value = value % (alpha + 1);
  return static_cast<std::uint16_t>(value);
}

// Packs `count` samples, most significant bits first.
void Pack(const std::vector<std::uint16_t>& values, int bits, std::vector<std::uint8_t>& out) {
  if (bits == 16) {
    out.resize(values.size() * 2);
    std::memcpy(out.data(), values.data(), out.size());
    return;
  }
  out.assign((values.size() * bits + 7) / 8, 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t bit = i * bits;
    out[bit / 8] |= static_cast<std::uint8_t>(values[i] << (8 - bits - bit % 8));
  }
}

// Samples of one plane (or all of them) over columns [left, left + columns)
// of row y; beyond the picture, zeros.
std::vector<std::uint16_t> RowSamples(const Variant& v, std::uint32_t y, std::uint32_t left,
                                      std::uint32_t columns, int plane) {
  std::vector<std::uint16_t> values;
  for (std::uint32_t x = left; x < left + columns; ++x)
    for (int s = 0; s < v.samples; ++s) {
      if (plane >= 0 && s != plane) continue;
      values.push_back(x < kWidth && y < kHeight ? SampleAt(v, x, y, s) : 0);
    }
  return values;
}

bool WriteVariant(const std::filesystem::path& path, const Variant& v) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, v.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, v.samples);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, v.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, v.planar);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, v.compression);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, v.fillOrder);
  if (v.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  const int colors = ColorsOf(v);
  if (v.samples > colors) {
    std::vector<std::uint16_t> kinds(v.samples - colors, EXTRASAMPLE_UNSPECIFIED);
    kinds[0] = v.extra;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(kinds.size()),
                 kinds.data());
  }
  std::vector<std::uint16_t> red, green, blue;
  if (v.photometric == PHOTOMETRIC_PALETTE) {
    // 8-bit levels widened by × 257, or with a low byte of their own.
    const auto wide = [&v](std::uint32_t level) {
      return static_cast<std::uint16_t>(v.fullRangeMap ? level << 8 | (level * 7 & 0xFF)
                                                       : level * 257);
    };
    for (std::uint32_t i = 0; i <= MaxOf(v); ++i) {
      red.push_back(wide(i * 53 % 256));
      green.push_back(wide(255 - i));
      blue.push_back(wide(i * 199 % 256));
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  const int planes = v.planar == PLANARCONFIG_CONTIG ? 1 : v.samples;
  std::vector<std::uint8_t> packed;
  bool ok = true;
  if (v.tiled) {
    const std::uint32_t tile = 16;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(TIFFTileSize(tiff)));
    const auto rowBytes = static_cast<std::size_t>(TIFFTileRowSize(tiff));
    for (int p = 0; p < planes; ++p)
      for (std::uint32_t top = 0; top < kHeight; top += tile)
        for (std::uint32_t left = 0; left < kWidth; left += tile) {
          for (std::uint32_t r = 0; r < tile; ++r) {
            Pack(RowSamples(v, top + r, left, tile, planes == 1 ? -1 : p), v.bits, packed);
            std::memcpy(data.data() + r * rowBytes, packed.data(), rowBytes);
          }
          ok = ok && TIFFWriteTile(tiff, data.data(), left, top, 0, static_cast<std::uint16_t>(p)) >= 0;
        }
  } else {
    // JPEG needs whole blocks of subsampled rows in a strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, v.compression == COMPRESSION_JPEG ? 16u : 4u);
    for (int p = 0; p < planes; ++p)
      for (std::uint32_t y = 0; y < kHeight; ++y) {
        Pack(RowSamples(v, y, 0, kWidth, planes == 1 ? -1 : p), v.bits, packed);
        ok = ok && TIFFWriteScanline(tiff, packed.data(), y, static_cast<std::uint16_t>(p)) == 1;
      }
  }
  TIFFClose(tiff);
  return ok;
}

using Rgb = std::array<int, 3>;

// libtiff's RGBA reader, composited over white (it hands out associated
// alpha: colours already multiplied).
std::vector<Rgb> ReadWithRgbaReader(const std::filesystem::path& path) {
  std::vector<Rgb> pixels;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return pixels;
  std::vector<std::uint32_t> raster(kWidth * kHeight);
  if (TIFFReadRGBAImageOriented(tiff, kWidth, kHeight, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    for (std::uint32_t p : raster) {
      const int white = 255 - static_cast<int>(TIFFGetA(p));
      pixels.push_back({static_cast<int>(TIFFGetR(p)) + white, static_cast<int>(TIFFGetG(p)) + white,
                        static_cast<int>(TIFFGetB(p)) + white});
    }
  }
  TIFFClose(tiff);
  return pixels;
}

int To8(double value, double max) { return static_cast<int>(value * 255.0 / max + 0.5); }

// The written samples reduced to 8 bits, alpha composited over white.
std::vector<Rgb> FromWrittenSamples(const Variant& v) {
  std::vector<Rgb> pixels;
  const double max = MaxOf(v);
  const int colors = ColorsOf(v);
  const bool alpha = v.extra == EXTRASAMPLE_UNASSALPHA || v.extra == EXTRASAMPLE_ASSOCALPHA;
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      Rgb rgb{};
      const double a = alpha ? SampleAt(v, x, y, colors) : max;
      for (int c = 0; c < 3; ++c) {
        double value = SampleAt(v, x, y, colors == 3 ? c : 0);
        if (v.extra == EXTRASAMPLE_UNASSALPHA) value = value * a / max + (max - a);
        if (v.extra == EXTRASAMPLE_ASSOCALPHA) value = value + (max - a);
        rgb[c] = To8(value, max);
      }
      pixels.push_back(rgb);
    }
  return pixels;
}

class TiffVariantsTest : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    handle_ = dlopen((ProgramFolder() / kTiffModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    read_ = reinterpret_cast<TReadTiffProc>(dlsym(handle_, kReadTiffExport));
    ASSERT_NE(read_, nullptr);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }

  void* handle_ = nullptr;
  TReadTiffProc read_ = nullptr;
  testing::TempDir dir_;
};

TEST_P(TiffVariantsTest, OpensAs24BitsWithTheReferencePixels) {
  const Variant& v = GetParam();
  const auto path = dir_ / (v.name + ".tif");
  ASSERT_TRUE(WriteVariant(path, v));
  TTiffInfo info{};
  TBitmapInfoHeader header{};
  std::int32_t unused = 0;
  ASSERT_EQ(read_(path.c_str(), 0, 1, &unused, &info, &header, nullptr, nullptr), kTiffOk);
  EXPECT_EQ(info.IsCmyk, 0);
  ASSERT_EQ(header.biBitCount, 24);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(DibPixelBytes(header)), 0xEE);
  ASSERT_EQ(read_(path.c_str(), 1, 1, &unused, &info, &header, bits.data(), nullptr), kTiffOk);

  const std::vector<Rgb> expected =
      v.compareWithRgbaReader ? ReadWithRgbaReader(path) : FromWrittenSamples(v);
  ASSERT_EQ(expected.size(), std::size_t{kWidth} * kHeight);
  const int stride = DibImageRowStride(header);
  int mismatches = 0;
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const std::uint8_t* pixel = bits.data() + (kHeight - 1 - y) * stride + 3 * x;
      const Rgb& want = expected[y * kWidth + x];
      const Rgb got{pixel[2], pixel[1], pixel[0]};
      if (got != want && ++mismatches <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << got[0] << " " << got[1] << " "
                      << got[2] << " instead of " << want[0] << " " << want[1] << " " << want[2];
    }
  EXPECT_EQ(mismatches, 0);
  // Row padding is cleared.
  EXPECT_EQ(bits[kWidth * 3], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TiffVariantsTest,
    ::testing::Values(
        Variant{"rgb16", PHOTOMETRIC_RGB, 16, 3, 0, PLANARCONFIG_CONTIG, false, COMPRESSION_NONE, false},
        Variant{"rgb16_planar_tiled_lzw", PHOTOMETRIC_RGB, 16, 3, 0, PLANARCONFIG_SEPARATE, true,
                COMPRESSION_LZW, false},
        Variant{"rgba16_unassociated", PHOTOMETRIC_RGB, 16, 4, EXTRASAMPLE_UNASSALPHA,
                PLANARCONFIG_CONTIG, false, COMPRESSION_DEFLATE, false},
        Variant{"gray16", PHOTOMETRIC_MINISBLACK, 16, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_NONE, false},
        Variant{"gray8", PHOTOMETRIC_MINISBLACK, 8, 1},
        Variant{"gray8_tiled", PHOTOMETRIC_MINISBLACK, 8, 1, 0, PLANARCONFIG_CONTIG, true},
        Variant{"gray4_white_is_zero", PHOTOMETRIC_MINISWHITE, 4, 1},
        Variant{"palette8", PHOTOMETRIC_PALETTE, 8, 1, 0, PLANARCONFIG_CONTIG, false, COMPRESSION_LZW},
        Variant{"palette4_tiled", PHOTOMETRIC_PALETTE, 4, 1, 0, PLANARCONFIG_CONTIG, true},
        Variant{"bilevel", PHOTOMETRIC_MINISBLACK, 1, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_PACKBITS},
        Variant{"bilevel_white_is_zero_tiled", PHOTOMETRIC_MINISWHITE, 1, 1, 0,
                PLANARCONFIG_CONTIG, true},
        Variant{"rgba8_unassociated", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_UNASSALPHA},
        Variant{"rgba8_associated_planar", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_ASSOCALPHA,
                PLANARCONFIG_SEPARATE},
        // An extra sample of unknown meaning (a mask, a selection) is not
        // alpha: libtiff's reader would take it as such, so the written
        // samples are the reference. The same for gray with alpha, which
        // that reader leaves uncomposited.
        Variant{"rgb8_with_unspecified_extra", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_UNSPECIFIED,
                PLANARCONFIG_CONTIG, false, COMPRESSION_NONE, false},
        Variant{"gray_alpha8", PHOTOMETRIC_MINISBLACK, 8, 2, EXTRASAMPLE_UNASSALPHA,
                PLANARCONFIG_CONTIG, false, COMPRESSION_NONE, false},
        // What scanners and libtiff's tools write: JPEG in YCbCr (libtiff's
        // default for JPEG), fax compressions, and a colour map using all
        // 16 bits of its values.
        Variant{"jpeg_ycbcr", PHOTOMETRIC_YCBCR, 8, 3, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_JPEG},
        Variant{"jpeg_ycbcr_tiled", PHOTOMETRIC_YCBCR, 8, 3, 0, PLANARCONFIG_CONTIG, true,
                COMPRESSION_JPEG},
        Variant{"jpeg_rgb", PHOTOMETRIC_RGB, 8, 3, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_JPEG},
        Variant{"jpeg_gray", PHOTOMETRIC_MINISBLACK, 8, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_JPEG},
        Variant{"ccitt_group3", PHOTOMETRIC_MINISWHITE, 1, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_CCITTFAX3},
        Variant{"ccitt_group3_lsb_first", PHOTOMETRIC_MINISWHITE, 1, 1, 0, PLANARCONFIG_CONTIG,
                false, COMPRESSION_CCITTFAX3, true, FILLORDER_LSB2MSB},
        Variant{"ccitt_group4", PHOTOMETRIC_MINISWHITE, 1, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_CCITTFAX4},
        Variant{"ccitt_group4_tiled", PHOTOMETRIC_MINISWHITE, 1, 1, 0, PLANARCONFIG_CONTIG, true,
                COMPRESSION_CCITTFAX4},
        Variant{"ccitt_rle", PHOTOMETRIC_MINISWHITE, 1, 1, 0, PLANARCONFIG_CONTIG, false,
                COMPRESSION_CCITTRLE},
        Variant{"palette8_full_range_map", PHOTOMETRIC_PALETTE, 8, 1, 0, PLANARCONFIG_CONTIG,
                false, COMPRESSION_NONE, true, FILLORDER_MSB2LSB, true},
        Variant{"palette4_full_range_map", PHOTOMETRIC_PALETTE, 4, 1, 0, PLANARCONFIG_CONTIG,
                false, COMPRESSION_NONE, true, FILLORDER_MSB2LSB, true}),
    [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
