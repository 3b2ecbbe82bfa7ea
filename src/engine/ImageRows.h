#pragma once
// Row access shared by the kernels: the effective rectangle with its
// preconditions checked in debug builds, and 64-bit pixel addressing.

#include <cassert>
#include <cstdint>
#include <cstring>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

inline bool RectInsideImage(const TRect& r, const TDibImage& image) {
  return r.Left >= 0 && r.Top >= 0 && r.Left <= r.Right && r.Top <= r.Bottom &&
         r.Right <= image.Header->biWidth && r.Bottom <= image.Header->biHeight;
}

// The rectangle a kernel works on; it must lie inside the picture.
inline TRect CheckedRect(const TDibImage& image, const TRect* rect) {
  const TRect r = EffectiveRect(rect, image);
  assert(RectInsideImage(r, image));
  return r;
}

// Byte offset of image row y from Bits; 64-bit so that large pictures
// cannot overflow.
inline std::int64_t RowOffset(const TBitmapInfoHeader& header, int y) {
  return static_cast<std::int64_t>(header.biHeight - 1 - y) * DibImageRowStride(header);
}

// First byte of pixel (x, y) of a 24-bit picture.
inline std::uint8_t* PixelAt(const TDibImage& image, int x, int y) {
  return image.Bits + RowOffset(*image.Header, y) + static_cast<std::int64_t>(x) * 3;
}

// Copies pixels from..to-1 of a 24-bit row unless source and destination
// are the same row.
inline void CopyRowPixels(const std::uint8_t* src, std::uint8_t* dst, int from, int to) {
  if (src != dst && to > from) std::memcpy(dst + 3 * from, src + 3 * from, 3 * static_cast<std::size_t>(to - from));
}

// Fraction of rows done after row index `done` (0-based) of `total`.
inline float RowFraction(int done, int total) {
  return static_cast<float>(done + 1) / static_cast<float>(total);
}

}  // namespace velmora
