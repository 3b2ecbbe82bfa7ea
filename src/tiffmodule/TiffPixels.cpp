#include "TiffPixels.h"

#include <algorithm>

namespace velmora::tiffmodule {
namespace {

// Colour maps hold 16-bit values, but some writers put 8-bit ones there.
// As libtiff's own reader: a map whose values all stay below 256 is taken
// as 8 bits, any other keeps the high byte of each value.
bool IsEightBitMap(const std::uint16_t* red, const std::uint16_t* green,
                   const std::uint16_t* blue, std::uint32_t entries) {
  for (std::uint32_t i = 0; i < entries; ++i)
    if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) return false;
  return true;
}

}  // namespace

PixelConverter::PixelConverter(TIFF* tiff, const TiffLayout& layout)
    : layout_(layout),
      maxValue_(layout.IsFloat() ? 255 : (1u << std::min<int>(layout.bitsPerSample, 16)) - 1) {
  if (layout.photometric != PHOTOMETRIC_PALETTE) return;
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1 || !red || !green || !blue)
    return;
  // libtiff holds 2^bitsPerSample entries for a colour map.
  const std::uint32_t entries = std::min<std::uint32_t>(maxValue_ + 1, 256);
  const int shift = IsEightBitMap(red, green, blue, entries) ? 0 : 8;
  for (std::uint32_t i = 0; i < entries; ++i)
    palette_[i] = {static_cast<std::uint8_t>(red[i] >> shift),
                   static_cast<std::uint8_t>(green[i] >> shift),
                   static_cast<std::uint8_t>(blue[i] >> shift)};
}

std::uint8_t PixelConverter::Scaled(std::uint32_t value) const {
  return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + maxValue_ / 2) / maxValue_);
}

// The colour seen when the pixel lies over white paper, rounded to 8 bits.
std::uint8_t PixelConverter::OverWhite(std::uint32_t color, std::uint32_t alpha) const {
  const std::uint64_t max = maxValue_;
  alpha = std::min<std::uint32_t>(alpha, maxValue_);
  if (layout_.alphaAssociated)
    return Scaled(static_cast<std::uint32_t>(std::min<std::uint64_t>(color + max - alpha, max)));
  const std::uint64_t numerator = (std::uint64_t{color} * alpha + max * (max - alpha)) * 255;
  const std::uint64_t denominator = max * max;
  return static_cast<std::uint8_t>((numerator + denominator / 2) / denominator);
}

void PixelConverter::ToBgr(const std::uint16_t* samples, std::uint32_t width,
                           std::uint8_t* bgr) const {
  const int perPixel = layout_.samplesPerPixel;
  const int colors = layout_.ColorSamples();
  for (std::uint32_t x = 0; x < width; ++x, samples += perPixel, bgr += 3) {
    if (layout_.photometric == PHOTOMETRIC_PALETTE) {
      const auto& entry = palette_[samples[0] & 0xFF];
      bgr[0] = entry[2];
      bgr[1] = entry[1];
      bgr[2] = entry[0];
      continue;
    }
    std::uint32_t rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = samples[colors == 3 ? c : 0];
    if (layout_.photometric == PHOTOMETRIC_MINISWHITE)
      for (std::uint32_t& value : rgb) value = maxValue_ - std::min(value, maxValue_);
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t value = std::min(rgb[c], maxValue_);
      bgr[2 - c] = layout_.hasAlpha ? OverWhite(value, samples[colors]) : Scaled(value);
    }
  }
}

}  // namespace velmora::tiffmodule
