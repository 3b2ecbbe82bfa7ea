#pragma once
// Small 24-bit pictures for codec tests, and ways to compare them.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/TestPictures.h"
#include "imaging/DibImage.h"

namespace velmora::testing {

// Every pixel differs from its neighbours; odd widths leave row padding.
inline TDibImage MakeTestPicture(int width, int height, std::int32_t pelsPerMeter = 2835) {
  TDibImage image = MakePicture(width, height).Release();
  if (!image.Header) return image;
  image.Header->biXPelsPerMeter = pelsPerMeter;
  image.Header->biYPelsPerMeter = pelsPerMeter;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      row[3 * x + 2] = static_cast<std::uint8_t>((x + 2 * y) * 3);
    }
  }
  return image;
}

// Largest difference of one channel of one pixel; -1 when the sizes differ.
inline int MaxPixelDifference(const TDibImage& a, const TDibImage& b) {
  if (a.Header->biWidth != b.Header->biWidth || a.Header->biHeight != b.Header->biHeight ||
      a.Header->biBitCount != 24 || b.Header->biBitCount != 24)
    return -1;
  int worst = 0;
  for (int y = 0; y < a.Header->biHeight; ++y) {
    const std::uint8_t* ra = DibRow(a, y);
    const std::uint8_t* rb = DibRow(b, y);
    for (int i = 0; i < 3 * a.Header->biWidth; ++i) worst = std::max(worst, std::abs(ra[i] - rb[i]));
  }
  return worst;
}

// Mean absolute difference per channel byte.
inline double MeanPixelDifference(const TDibImage& a, const TDibImage& b) {
  double sum = 0;
  for (int y = 0; y < a.Header->biHeight; ++y) {
    const std::uint8_t* ra = DibRow(a, y);
    const std::uint8_t* rb = DibRow(b, y);
    for (int i = 0; i < 3 * a.Header->biWidth; ++i) sum += std::abs(ra[i] - rb[i]);
  }
  return sum / (3.0 * a.Header->biWidth * a.Header->biHeight);
}

}  // namespace velmora::testing
