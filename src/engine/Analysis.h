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
#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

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

}  // namespace velmora
