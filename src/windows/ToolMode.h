#pragma once
// The one mouse tool of all image windows, chosen in the main window.

#include <cstdint>

namespace velmora {

enum TToolMode : std::uint8_t {
  tmNone = 0,
  tmZoomIn = 1,
  tmZoomOut = 2,
  tmRefWhite = 3,
  tmRefBlack = 4,
  tmRefGray = 5,
  tmSelectRegion = 6,
  tmFromImage = 7,
  tmInternalArea = 8,
  tmExternalArea = 9,
  tmCutFragment = 10,
};

}  // namespace velmora
