#pragma once
// The JPEG decompressor: a file stream into a 40-byte information header
// and a global block of 24-bit bottom-up blue-green-red rows.

#include <cstdint>
#include <cstdio>
#include <functional>

#include "imaging/DibImage.h"
#include "imaging/JpegComponent.h"

namespace velmora {

// Pixels per metre of a JFIF density: unit 0 (aspect ratio only) counts
// the density as multiples of 72 dots per inch, unit 1 is dots per inch,
// unit 2 dots per centimetre; rounded halves to even. Other units count as
// unit 0.
std::int32_t JfifDensityToPelsPerMeter(int unit, std::uint16_t density);

class TJPEGFileDecompressor : public TJPEGComponent {
 public:
  // Reads one JPEG picture from the current position of `source`. On
  // success `header` describes a 24-bit picture and `bits` is a new global
  // block (AllocGlobalBlock) that the caller frees; on failure `bits` is
  // nullptr and nothing is left allocated. Grayscale pictures arrive as 24
  // bits; CMYK and other colour spaces, damaged or truncated data, pictures
  // over MaxPictureBytes() and an abort all fail.
  bool Decompress(std::FILE* source, TBitmapInfoHeader& header, std::uint8_t*& bits);

  // Sees the rows as they are decoded, a few at a time, top row first
  // (TFileProgress::RowsRead); none when empty.
  std::function<void(const std::uint8_t* first, int rows, int width, std::int64_t stride)> OnRows;

  // The JFIF density of the last picture read (unit 0 and 1:1 when the
  // file has no JFIF marker).
  int DensityUnit() const { return densityUnit_; }
  std::uint16_t XDensity() const { return xDensity_; }
  std::uint16_t YDensity() const { return yDensity_; }

 private:
  friend struct DecodeAccess;
  int densityUnit_ = 0;
  std::uint16_t xDensity_ = 1;
  std::uint16_t yDensity_ = 1;
};

}  // namespace velmora
