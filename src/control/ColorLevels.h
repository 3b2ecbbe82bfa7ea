#pragma once
// Colours as three signed levels in pixel order (0 blue, 1 green, 2 red),
// for arithmetic on end points that may leave the byte range in between.

#include <algorithm>
#include <array>
#include <cstdint>

#include "imaging/Procs.h"
#include "model/RefRegionList.h"

namespace velmora {

using TLevels = std::array<std::int32_t, 3>;

inline TLevels LevelsOf(TRGBPixel pixel) { return {pixel.Blue, pixel.Green, pixel.Red}; }

inline std::uint8_t ClampLevel(std::int32_t level) {
  return static_cast<std::uint8_t>(std::clamp(level, 0, 255));
}

inline std::uint8_t& ChannelOf(TRGBPixel& pixel, int k) {
  return k == 0 ? pixel.Blue : k == 1 ? pixel.Green : pixel.Red;
}
inline std::uint8_t ChannelOf(const TRGBPixel& pixel, int k) {
  return k == 0 ? pixel.Blue : k == 1 ? pixel.Green : pixel.Red;
}

inline std::int32_t MaxLevel(const TLevels& levels) {
  return std::max({levels[0], levels[1], levels[2]});
}
inline std::int32_t MinLevel(const TLevels& levels) {
  return std::min({levels[0], levels[1], levels[2]});
}

// A marked rectangle cut to the picture, so that marks left over from a
// larger picture never lead a kernel outside the rows.
inline TRect ClipRegionRect(const TRefRegion& region, std::int32_t width, std::int32_t height) {
  TRect rect{region.Left, region.Top, region.Right, region.Bottom};
  NormalizeRect(rect);
  rect.Left = std::clamp(rect.Left, 0, width);
  rect.Right = std::clamp(rect.Right, 0, width);
  rect.Top = std::clamp(rect.Top, 0, height);
  rect.Bottom = std::clamp(rect.Bottom, 0, height);
  return rect;
}

}  // namespace velmora
