#pragma once
// Measurements of the marked regions: extreme colours, channel histograms,
// the dominant colour and the spread of colour ratios. These kernels only
// read pixels.
//
// Rectangles are image coordinates (nullptr = whole picture), normalised but
// not clipped; callers pass rectangles inside the picture. Every scan runs
// top row first, left to right.

#include <cstdint>

#include "engine/MathProcs.h"
#include "engine/Matrix.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

// Spread of the colour ratios and brightness of a region; G' is the green
// level, or 1 where green is 0.
struct TRegionColorStats {
  float MinRG = 255.0f;  // smallest R / G'
  float MaxRG = 0.0f;    // largest R / G'
  float MinBG = 255.0f;  // smallest B / G'
  float MaxBG = 0.0f;    // largest B / G'
  std::uint8_t MinBrightness = 255;  // smallest Max3(R, G', B)
  std::uint8_t MaxBrightness = 0;    // largest Max3(R, G', B)
};

enum TExtremeMode : int { kDarkest = 1, kLightest = 2 };

// Robust black and white points: the darkCount-th darkest and the
// lightCount-th lightest eligible pixel by B + G + R (counts 1..100), the
// earlier pixel first among equal sums; the least dark or light one found
// when fewer pixels are eligible, and the colour left unchanged when none
// is. Pixels whose mask bit is clear are skipped when the mask has rows;
// the exclude flags skip pixels with a channel at 0 (dark) or 255 (light).
void FindExtremeColors(const TDibImage& image, const TRect* rect, const TBitMatrix& mask,
                       TRGBPixel& dark, TRGBPixel& light, bool excludeBlackClipped,
                       bool excludeWhiteClipped, std::uint16_t darkCount,
                       std::uint16_t lightCount);

// The darkest (kDarkest) or lightest (kLightest) eligible pixel, the first
// in scan order among equals; white or black respectively when none is
// eligible. excludeClipped skips pixels with a channel at 0 or 255.
void FindExtremeColor(const TDibImage& image, const TRect* rect, int mode, bool excludeClipped,
                      TRGBPixel& colour);

// Mean colour of the pixels of the dominant hue-order class.
void DominantAverageColor(const TDibImage& image, const TRect* rect, TRGBPixel& colour);

// Smallest and largest R / G', B / G' and brightness of the rectangle; an
// empty rectangle leaves the start values (minimums above maximums).
void MeasureColorRange(const TDibImage& image, const TRect* rect, TRegionColorStats& stats);

// Order of the three channels, 1..6; the first matching order wins, so a
// gray pixel is class 1:
//   1 R>=G>=B  2 R>=B>=G  3 G>=R>=B  4 G>=B>=R  5 B>=R>=G  6 B>=G>=R
int HueOrderClass(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Adds one count per pixel of the rectangle to red[R], green[G], blue[B]
// (only the pixels of the most frequent hue-order class when dominantOnly,
// ties to the lower class). `clear` zeroes the histograms first. A picture
// that is not 24-bit is left alone and the histograms are not touched.
void BuildChannelHistograms(const TDibImage& image, const TRect* rect, bool dominantOnly,
                            bool clear, THistogram& red, THistogram& green, THistogram& blue);

// The white and black points of a picture just opened: per channel, the
// level at which 50 pixels are reached counting from the dark end (black
// point) and from the light end (white point); a channel that never reaches
// 50 keeps 0 and 255.
void FindPicturePoints(const TDibImage& image, TRGBPixel& whitePoint, TRGBPixel& blackPoint);

}  // namespace velmora
