#include "engine/Analysis.h"

#include <array>
#include <cassert>

#include "engine/ImageRows.h"

namespace velmora {

int HueOrderClass(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (r >= g && g >= b) return 1;
  if (r >= b && b >= g) return 2;
  if (g >= r && r >= b) return 3;
  if (g >= b && b >= r) return 4;
  if (b >= r && r >= g) return 5;
  return 6;
}

namespace {

// The dominant class of the rectangle: most pixels, ties to the lower class.
int DominantClass(const TDibImage& image, const TRect& r) {
  std::array<std::int64_t, 7> counts{};
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) ++counts[HueOrderClass(p[2], p[1], p[0])];
  }
  int best = 1;
  for (int c = 2; c <= 6; ++c)
    if (counts[c] > counts[best]) best = c;
  return best;
}

}  // namespace

void BuildChannelHistograms(const TDibImage& image, const TRect* rect, bool dominantOnly,
                            bool clear, THistogram& red, THistogram& green, THistogram& blue) {
  if (image.Header->biBitCount != 24) return;
  if (clear) {
    red.fill(0);
    green.fill(0);
    blue.fill(0);
  }
  const TRect r = CheckedRect(image, rect);
  const int dominant = dominantOnly ? DominantClass(image, r) : 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) {
      if (dominant != 0 && HueOrderClass(p[2], p[1], p[0]) != dominant) continue;
      ++blue[p[0]];
      ++green[p[1]];
      ++red[p[2]];
    }
  }
}

}  // namespace velmora
