#pragma once
// The JPEG compressor: a 24-bit picture (header block plus bottom-up rows)
// into a baseline JFIF stream.

#include <cstdint>
#include <ostream>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/JpegComponent.h"
#include "imaging/JpegSegment.h"

namespace velmora {

class TJPEGFileCompressor : public TJPEGComponent {
 public:
  // 1..100; values outside are clamped when compressing.
  int Quality = 75;
  // JFIF density written with the picture.
  int DensityUnit = 2;
  std::uint16_t XDensity = 1;
  std::uint16_t YDensity = 1;
  // Written after the JFIF header, in this order.
  std::vector<TJpegSegment> Segments;

  // Writes the picture to `target` with the JFIF header, integer slow DCT,
  // baseline Huffman tables (not optimised), no smoothing and no restart
  // markers. False for pictures that are not 24 bits, write errors and an
  // abort; what was written by then is left to the caller to discard.
  bool Compress(std::ostream& target, const TBitmapInfoHeader& header,
                const std::uint8_t* bits);
};

}  // namespace velmora
