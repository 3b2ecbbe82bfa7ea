#pragma once
// Layer kernels: the mask of pixels whose colour lies in a list of colour
// ranges, and the passes that recolour, fill, lift out, desaturate or gray
// the pixels of a mask.
//
// Colour is judged by the ratios R / G and B / G in percent, which do not
// change with brightness, and by the brightest channel, so that the shaded
// and the lit part of one surface fall into the same layer.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Matrix.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

// Admitted ratios (percent) and brightest-channel levels, bounds included.
struct TColorRange {
  std::uint16_t MinRG = 0;
  std::uint16_t MaxRG = 0;
  std::uint16_t MinBG = 0;
  std::uint16_t MaxBG = 0;
  std::uint16_t MinBrightness = 0;
  std::uint16_t MaxBrightness = 0;
  friend bool operator==(const TColorRange&, const TColorRange&) = default;
};

// RatioTable()[a][b] = Round(a / b * 100) for b >= 1 and a * 100 for b = 0.
using TRatioTable = std::array<std::array<std::uint16_t, 256>, 256>;
const TRatioTable& RatioTable();

// Whether a pixel lies in a range (the per-pixel test of BuildLayerMask).
bool ColorInRange(const TColorRange& range, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Operation codes of ApplyLayerColor.
enum TLayerOperation : int { kReplaceLayerColor = 2, kFillLayer = 3, kTransferLayer = 4 };

// Clears the set bits of the rectangle (nullptr = whole picture) whose
// pixel lies in none of the ranges; other bits stay. The mask has the
// picture's size and allocated rows. False when the callback cancelled
// (the mask is then partly narrowed).
bool BuildLayerMask(const TDibImage& source, const std::vector<TColorRange>& ranges,
                    TBitMatrix& mask, const TProgressCallback& progress, const TRect* rect);

// Writes every pixel of `dest` (same size as `source`, may be the same
// picture); the mask must have rows. Replace gives selected pixels the
// colour's hue at their own brightest level, fill paints them with the
// colour, transfer turns unselected pixels white; other codes copy.
bool ApplyLayerColor(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                     int operation, TRGBPixel colour, const TProgressCallback& progress);

// Selected pixels (every pixel when the mask has no rows) become gray at
// the level of their brightest channel.
bool FilterLayer(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                 const TProgressCallback& progress);

// Selected pixels (every pixel when the mask has no rows) become
// Round(0.30 R + 0.59 G + 0.11 B) in all channels.
bool ConvertToGray(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                   const TProgressCallback& progress);

// The gray level ConvertToGray gives a pixel.
std::uint8_t GrayLevel(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace velmora
