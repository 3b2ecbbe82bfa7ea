#pragma once
// The content of the PNG, WebP and HEIF test files, and what a picture of
// it must look like once read: every sample of a pixel from a hash of its
// place (so that rows, columns and channels cannot be mixed up unseen),
// and the 8-bit colour a sample with alpha shows over white, computed here
// in floating point, independently of the program's integer arithmetic.

#include <cmath>
#include <cstdint>

namespace velmora::testing {

// Sample `channel` (0 red, 1 green, 2 blue, 3 alpha) of pixel (x, y), in
// 0..max. Alpha takes the extremes often, as real pictures do.
inline std::uint32_t SampleValue(std::uint32_t x, std::uint32_t y, int channel, std::uint32_t seed,
                                 std::uint32_t max) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^
                    static_cast<std::uint32_t>(channel + 1) * 0xC2B2AE3Du ^ seed * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  if (channel == 3) {
    if (h % 4 == 0) return 0;
    if (h % 4 == 1) return max;
  }
  return static_cast<std::uint32_t>((std::uint64_t{h >> 8} * (std::uint64_t{max} + 1)) >> 24);
}

// The 8-bit colour of sample `color` under `alpha` over white, both in
// 0..max (alpha max: opaque, the sample merely rounded to 8 bits).
inline std::uint8_t OverWhiteExpected(std::uint32_t color, std::uint32_t alpha, std::uint32_t max) {
  const double c = color, a = alpha, m = max;
  return static_cast<std::uint8_t>(std::lround((c * a + m * (m - a)) * 255.0 / (m * m)));
}

}  // namespace velmora::testing
