#pragma once
// TIFF files written straight through libtiff, in the variants a reader
// meets: compressions, planar samples, tiles, horizontal differencing.

#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/DibImage.h"

namespace velmora::testing {

struct TiffVariant {
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t predictor = 1;
  bool tiled = false;
  std::uint32_t rowsPerStrip = 3;
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t samplesPerPixel = 3;
  bool withResolution = true;
  std::uint16_t orientation = 0;  // 0: no orientation tag
};

// The tags a directory of 8-bit samples starts with.
inline void SetPictureTags(TIFF* tiff, std::uint32_t width, std::uint32_t height,
                           std::uint16_t samplesPerPixel, std::uint16_t photometric) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
}

// Sample s of the picture's pixel (x, y) in red-green-blue order; planes
// beyond the third repeat the first.
inline std::uint8_t SampleOf(const TDibImage& image, std::uint32_t x, std::uint32_t y, int s) {
  const std::uint8_t* pixel = DibRow(image, static_cast<int>(y)) + 3 * x;
  return pixel[s < 3 ? 2 - s : 2];
}

inline std::vector<std::uint8_t> PlaneRows(const TDibImage& image, const TiffVariant& v,
                                           std::uint32_t top, std::uint32_t rows,
                                           std::uint32_t left, std::uint32_t columns,
                                           int sample) {
  const int perPixel = v.planar == PLANARCONFIG_CONTIG ? v.samplesPerPixel : 1;
  std::vector<std::uint8_t> data(std::size_t{rows} * columns * perPixel, 0);
  const auto width = static_cast<std::uint32_t>(image.Header->biWidth);
  const auto height = static_cast<std::uint32_t>(image.Header->biHeight);
  for (std::uint32_t r = 0; r < rows && top + r < height; ++r)
    for (std::uint32_t c = 0; c < columns && left + c < width; ++c)
      for (int s = 0; s < perPixel; ++s)
        data[(std::size_t{r} * columns + c) * perPixel + s] =
            SampleOf(image, left + c, top + r, perPixel == 1 ? sample : s);
  return data;
}

// One directory of a file of several: a gray picture of one level, a page
// or a reduced copy (a preview, not a page).
struct GrayPage {
  std::uint32_t width;
  std::uint32_t height;
  std::uint8_t level;
  bool reduced = false;
  float dpi = 0;  // 0: no resolution
};

// The directories as a scanner's document feeder writes them.
inline bool WriteGrayPages(const std::filesystem::path& path, const std::vector<GrayPage>& pages) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  bool ok = true;
  for (const GrayPage& page : pages) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, page.reduced ? FILETYPE_REDUCEDIMAGE : FILETYPE_PAGE);
    SetPictureTags(tiff, page.width, page.height, 1, PHOTOMETRIC_MINISBLACK);
    if (page.dpi > 0) {
      TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.dpi);
      TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.dpi);
      TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    std::vector<std::uint8_t> row(page.width, page.level);
    for (std::uint32_t y = 0; y < page.height; ++y)
      ok = ok && TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    ok = ok && TIFFWriteDirectory(tiff) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

// IEEE half precision of a value it holds exactly (or not a number), as
// 16-bit floating-point TIFF samples store it.
inline std::uint16_t HalfOf(double value) {
  if (std::isnan(value)) return 0x7E00;
  const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  value = std::fabs(value);
  if (value == 0) return sign;
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // value = fraction × 2^exponent
  const auto mantissa = static_cast<std::uint16_t>(std::lround((fraction * 2 - 1) * 1024));
  return static_cast<std::uint16_t>(sign | (exponent - 1 + 15) << 10 | mantissa);
}

// Writes `image` (24-bit) as the variant; false when libtiff refuses.
inline bool WriteTiffVariant(const std::filesystem::path& path, const TDibImage& image,
                             const TiffVariant& v) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  const auto width = static_cast<std::uint32_t>(image.Header->biWidth);
  const auto height = static_cast<std::uint32_t>(image.Header->biHeight);
  SetPictureTags(tiff, width, height, v.samplesPerPixel, v.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, v.planar);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, v.compression);
  if (v.predictor != 1) TIFFSetField(tiff, TIFFTAG_PREDICTOR, v.predictor);
  if (v.orientation != 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, v.orientation);
  if (v.withResolution) {
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 150.0);
  }
  const int planes = v.planar == PLANARCONFIG_CONTIG ? 1 : v.samplesPerPixel;
  bool ok = true;
  if (v.tiled) {
    const std::uint32_t tile = 16;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
    for (int s = 0; s < planes; ++s)
      for (std::uint32_t y = 0; y < height; y += tile)
        for (std::uint32_t x = 0; x < width; x += tile) {
          auto data = PlaneRows(image, v, y, tile, x, tile, s);
          ok = ok && TIFFWriteTile(tiff, data.data(), x, y, 0, static_cast<std::uint16_t>(s)) >= 0;
        }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, v.rowsPerStrip);
    for (int s = 0; s < planes; ++s)
      for (std::uint32_t y = 0; y < height; ++y) {
        auto data = PlaneRows(image, v, y, 1, 0, width, s);
        ok = ok && TIFFWriteScanline(tiff, data.data(), y, static_cast<std::uint16_t>(s)) == 1;
      }
  }
  TIFFClose(tiff);
  return ok;
}

}  // namespace velmora::testing
