#pragma once
// Walks a mask row as runs of selected and unselected pixels, whole bytes
// at a time where a byte is all set or all clear.

#include <cstdint>

namespace velmora {

// Calls selected(from, to) and unselected(from, to) for the maximal runs of
// pixels 0..width-1 of a mask row (nullptr = every pixel selected).
template <typename Selected, typename Unselected>
void ForEachMaskRun(const std::uint8_t* maskRow, int width, Selected&& selected,
                    Unselected&& unselected) {
  if (width <= 0) return;
  if (!maskRow) {
    selected(0, width);
    return;
  }
  int runStart = 0;
  bool runSelected = (maskRow[0] & 0x80) != 0;
  auto flush = [&](int end) {
    if (end > runStart) {
      if (runSelected)
        selected(runStart, end);
      else
        unselected(runStart, end);
    }
  };
  for (int x0 = 0; x0 < width; x0 += 8) {
    const std::uint8_t bits = maskRow[x0 >> 3];
    if ((bits == 0xFF && runSelected) || (bits == 0 && !runSelected)) continue;
    const int x1 = x0 + 8 < width ? x0 + 8 : width;
    for (int x = x0; x < x1; ++x) {
      const bool bit = ((bits >> (7 - (x - x0))) & 1) != 0;
      if (bit == runSelected) continue;
      flush(x);
      runStart = x;
      runSelected = bit;
    }
  }
  flush(width);
}

}  // namespace velmora
