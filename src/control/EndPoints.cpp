/*
 * Derives tone-curve end points, each a source and a target level per channel, from the measured
 * white or black and the picture's current points. StretchLut then turns a black pair and a white
 * pair into per-channel straight curves.
 */
#include "control/EndPoints.h"

#include <algorithm>

#include "control/ColorLevels.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

TLevels Neutral(std::int32_t level) { return {level, level, level}; }

// Level of the picture's own point on the line of channel k.
std::int32_t LineValue(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                       std::uint8_t at) {
  TToneCurve line;
  BuildLinearCurve(line, x1, y1, x2, y2);
  return line[at];
}

}  // namespace

TEndPoints MakeWhitePair(TRGBPixel measuredWhite, TRGBPixel whitePoint, bool sheet,
                         bool contrast) {
  const TLevels measured = LevelsOf(measuredWhite);
  if (sheet) return {measured, Neutral(contrast ? 255 : MaxLevel(measured))};

  const TLevels point = LevelsOf(whitePoint);
  const std::int32_t level = contrast ? 255 : MaxLevel(point);
  const auto lowest = static_cast<std::uint8_t>(MinLevel(measured));
  TLevels values{};
  for (int k = 0; k < 3; ++k)
    values[k] = LineValue(0, 0, ChannelOf(measuredWhite, k), lowest, ChannelOf(whitePoint, k));
  const std::int32_t shift = level - MaxLevel(values);
  TEndPoints pair{point, {}};
  for (int k = 0; k < 3; ++k) pair.Target[k] = values[k] + shift;
  return pair;
}

TEndPoints MakeBlackPair(TRGBPixel measuredBlack, TRGBPixel blackPoint, bool paint,
                         bool contrast) {
  const TLevels measured = LevelsOf(measuredBlack);
  if (paint) return {measured, Neutral(contrast ? 0 : MinLevel(measured))};

  const TLevels point = LevelsOf(blackPoint);
  const std::int32_t level = contrast ? 0 : MinLevel(point);
  const auto highest = static_cast<std::uint8_t>(MaxLevel(measured));
  TLevels values{};
  for (int k = 0; k < 3; ++k)
    values[k] = LineValue(ChannelOf(measuredBlack, k), highest, 255, 255, ChannelOf(blackPoint, k));
  const std::int32_t shift = MinLevel(values) - level;
  TEndPoints pair{point, {}};
  for (int k = 0; k < 3; ++k) pair.Target[k] = values[k] - shift;
  return pair;
}

TChannelLut StretchLut(const TEndPoints& black, const TEndPoints& white) {
  TChannelLut lut{};
  for (int k = 0; k < 3; ++k) {
    TToneCurve curve;
    BuildLinearCurve(curve, ClampLevel(black.Source[k]), ClampLevel(black.Target[k]),
                     ClampLevel(white.Source[k]), ClampLevel(white.Target[k]));
    std::copy(curve.begin(), curve.end(), lut.begin() + k * 256);
  }
  return lut;
}

bool GrayStandsForWhite(TRGBPixel gray, TRGBPixel whitePoint, TRGBPixel blackPoint) {
  const std::int32_t white = MaxLevel(LevelsOf(whitePoint));
  const std::int32_t black = MaxLevel(LevelsOf(blackPoint));
  // Example: with a white point whose brightest channel is 255 and a black point whose brightest
  // is 0, the limit is 76.5 rounded half-even to 76, so a gray whose brightest channel is 77
  // stands for white.
  const auto limit =
      static_cast<std::int32_t>(RoundHalfEven(static_cast<long double>(white - black) * 0.3L)) +
      black;
  return MaxLevel(LevelsOf(gray)) > limit;
}

}  // namespace velmora
