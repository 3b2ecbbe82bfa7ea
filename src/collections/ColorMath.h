#pragma once
// Colour arithmetic of the colour editor.

#include <array>
#include <cstdint>

namespace velmora {

using TRgbBytes = std::array<std::uint8_t, 3>;

// The largest of red, green and blue.
int Brightness(const TRgbBytes& rgb);

// The colour with the same hue and saturation whose largest component is
// `brightness` (each component scaled and rounded, halves to even); black
// becomes the gray of that brightness.
TRgbBytes ScaleToBrightness(const TRgbBytes& rgb, int brightness);

}  // namespace velmora
