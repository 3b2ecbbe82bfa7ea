#pragma once
// Turns the unpacked samples of one pixel row into 24-bit blue-green-red:
// samples scaled to 8 bits with rounding (floating-point ones arrive as
// 0..255 already), gray and palette pictures expanded, white-is-zero
// inverted and alpha composited over white.

#include <tiffio.h>

#include <array>
#include <cstdint>

#include "TiffLayout.h"

namespace velmora::tiffmodule {

class PixelConverter {
 public:
  // Reads the colour map of palette pictures from `tiff`.
  PixelConverter(TIFF* tiff, const TiffLayout& layout);

  void ToBgr(const std::uint16_t* samples, std::uint32_t width, std::uint8_t* bgr) const;

 private:
  std::uint8_t Scaled(std::uint32_t value) const;
  std::uint8_t OverWhite(std::uint32_t color, std::uint32_t alpha) const;

  const TiffLayout& layout_;
  std::uint32_t maxValue_;
  // Palette entries already in 8 bits, red-green-blue.
  std::array<std::array<std::uint8_t, 3>, 256> palette_{};
};

}  // namespace velmora::tiffmodule
