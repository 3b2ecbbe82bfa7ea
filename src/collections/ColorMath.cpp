/*
 * Rescales a colour so that its largest component reaches a chosen brightness, using integer
 * division rounded with halves to even.
 */
#include "collections/ColorMath.h"

#include <algorithm>

namespace velmora {
namespace {

// numerator / denominator rounded to nearest, halves to even; both >= 0.
int RoundedQuotient(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  const int twiceRemainder = 2 * (numerator % denominator);
  if (twiceRemainder > denominator) return quotient + 1;
  // 7/2 has quotient 3 and twice remainder 2, equal to the divisor, so the odd 3 becomes 4; 5/2
  // stays 2.
  if (twiceRemainder == denominator) return quotient + (quotient & 1);
  return quotient;
}

}  // namespace

int Brightness(const TRgbBytes& rgb) { return std::max({rgb[0], rgb[1], rgb[2]}); }

TRgbBytes ScaleToBrightness(const TRgbBytes& rgb, int brightness) {
  const auto target = static_cast<std::uint8_t>(std::clamp(brightness, 0, 255));
  const int current = Brightness(rgb);
  // Black has no hue to keep, and dividing by its zero brightness below is not possible.
  if (current == 0) return {target, target, target};
  TRgbBytes scaled{};
  for (std::size_t i = 0; i < 3; ++i)
    scaled[i] = static_cast<std::uint8_t>(RoundedQuotient(rgb[i] * target, current));
  return scaled;
}

}  // namespace velmora
