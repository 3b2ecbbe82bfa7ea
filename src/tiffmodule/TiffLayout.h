#pragma once
// The tags of a TIFF picture that decide how it is read.

#include <tiffio.h>

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/TiffModuleApi.h"

namespace velmora::tiffmodule {

struct TiffLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitsPerSample = 1;
  std::uint16_t samplesPerPixel = 1;
  std::uint16_t photometric = 0;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  // The sample after the colour samples is an alpha channel; associated
  // alpha means the colours are already multiplied by it.
  std::uint16_t extraSamples = 0;
  bool hasAlpha = false;
  bool alphaAssociated = false;
  bool hasColormap = false;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;

  int BitCount() const { return bitsPerSample * samplesPerPixel; }
  bool IsFloat() const { return sampleFormat == SAMPLEFORMAT_IEEEFP; }
  // Colour samples per pixel: 3 for RGB, 1 for gray and palette pictures.
  int ColorSamples() const { return photometric == PHOTOMETRIC_RGB ? 3 : 1; }
  // RGB with 8 or 16 bits per sample, gray with 1 to 16 bits, RGB and gray
  // with floating-point samples (16, 32 or 64 bits) and palette pictures
  // with 1 to 8 bits, any of them with extra samples, all read as 24-bit
  // pictures. JPEG-compressed YCbCr arrives as RGB.
  bool IsReadableAs24Bits() const;
};

// Reads the tags of the current directory; kTiffOk or the code that
// explains why the picture cannot be described. Asks libtiff for RGB from
// JPEG-compressed YCbCr.
std::int32_t ReadTiffLayout(TIFF* tiff, TiffLayout& layout);

// Makes page `page` (counted from 1; reduced copies and masks are not
// pages) the current directory. With `pages`, counts every page of the
// file into it. False when there is no such page.
bool SelectTiffPage(TIFF* tiff, int page, int* pages);

// Code for a picture whose codec or samples the module does not read.
std::int32_t UnsupportedCodeFor(const TiffLayout& layout);

TBitmapInfoHeader MakeInfoHeader(const TiffLayout& layout);

// Bytes of one 24-bit row of a bitmap, padded to 4 bytes. (The module
// links nothing of the program, so it keeps its own size arithmetic.)
inline std::int64_t Row24Stride(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

}  // namespace velmora::tiffmodule
