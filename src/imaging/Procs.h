#pragma once
// Small helpers shared by every layer: rectangles, packed pixels, progress
// callbacks and number formatting with a decimal point.

#include <cstdint>
#include <functional>
#include <string>

#include "imaging/DibImage.h"

namespace velmora {

// Image-pixel rectangle: Left and Top inclusive, Right and Bottom exclusive.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Progress of a kernel or codec: the fraction done (0..1), once per row.
// Returning false cancels the work. An empty callback lets the work run to
// the end.
using TProgressCallback = std::function<bool(float)>;

inline bool ReportProgress(const TProgressCallback& callback, float fraction) {
  return !callback || callback(fraction);
}

// A packed 24-bit pixel in memory order: blue, green, red.
struct TRGBPixel {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  friend bool operator==(const TRGBPixel&, const TRGBPixel&) = default;
};
static_assert(sizeof(TRGBPixel) == 3);

inline TRGBPixel MakeRGB(std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue) {
  return TRGBPixel{blue, green, red};
}

// A point of two extended-precision numbers, x first.
struct TFloatPoint {
  long double X = 0;
  long double Y = 0;
};
inline TFloatPoint MakeFloatPoint(float x, float y) { return {x, y}; }

// Swaps Left/Right and Top/Bottom where they are reversed.
void NormalizeRect(TRect& rect);

// The whole picture for nullptr, else a normalised copy of *rect (not
// clipped: callers pass rectangles inside the picture).
TRect EffectiveRect(const TRect* rect, const TDibImage& image);

// Fixed notation with `digits` decimals, computed from the value's first 18
// significant digits with halves rounded away from zero, and always a point
// as the decimal separator whatever the locale.
std::string FloatToDotStr(long double value, int digits);
// As FloatToDotStr, cut to at most `length` characters.
std::string FloatToDotStrLen(long double value, int digits, int length);

}  // namespace velmora
