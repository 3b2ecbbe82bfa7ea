#pragma once
// Rows of samples as picture libraries hand them out (gray or red, green,
// blue, with or without alpha, 8 bits or up to 16 in native 16-bit words)
// made into the program's 24-bit blue, green, red pixels: wider samples are
// rounded to 8 bits, gray is repeated in all three channels and alpha is
// composited over white, exactly as the TIFF reader does.

#include <cstdint>
#include <vector>

namespace velmora {

struct TSampleLayout {
  int Channels = 3;              // 1 gray, 2 gray + alpha, 3 RGB, 4 RGB + alpha
  std::uint32_t MaxValue = 255;  // 255 for 8-bit samples, up to 65535 in 16-bit words
  // The colours are already multiplied by alpha.
  bool AlphaAssociated = false;

  bool HasAlpha() const { return Channels == 2 || Channels == 4; }
  bool Wide() const { return MaxValue > 255; }
};

// Converts rows of one layout; holds the tables it needs.
class SampleRowConverter {
 public:
  explicit SampleRowConverter(const TSampleLayout& layout);

  // `samples` holds `width` pixels of the layout: bytes, or native 16-bit
  // words when the layout is wide. Writes 3 * width bytes to `bgr`.
  void ToBgr(const void* samples, std::uint32_t width, std::uint8_t* bgr) const;

  // A sample of the layout rounded to 8 bits.
  std::uint8_t Scaled(std::uint32_t value) const;
  // A colour sample as it shows over white paper with `alpha`, rounded to 8
  // bits.
  std::uint8_t OverWhite(std::uint32_t color, std::uint32_t alpha) const;

 private:
  template <typename Sample>
  void Convert(const Sample* samples, std::uint32_t width, std::uint8_t* bgr) const;

  TSampleLayout layout_;
  std::vector<std::uint8_t> scaled_;     // every sample value rounded to 8 bits
  std::vector<std::uint8_t> overWhite_;  // 8-bit colour x alpha, when there is alpha
};

}  // namespace velmora
