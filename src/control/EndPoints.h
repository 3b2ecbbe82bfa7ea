#pragma once
// The end points of the straight tone curves, derived from the measured
// white and black and the picture's current white and black points.

#include "control/Analysis.h"
#include "engine/Correction.h"
#include "imaging/Procs.h"

namespace velmora {

// Sheet mode maps the measured white itself to a neutral level (255 with
// contrast increase, else its brightest channel). Otherwise the picture's
// white point stays the source and only the channel factors that make the
// measured white neutral are applied to it.
TEndPoints MakeWhitePair(TRGBPixel measuredWhite, TRGBPixel whitePoint, bool sheet,
                         bool contrast);

// The mirror image for black: paint mode maps the measured black to its
// darkest channel (0 with contrast increase).
TEndPoints MakeBlackPair(TRGBPixel measuredBlack, TRGBPixel blackPoint, bool paint,
                         bool contrast);

// Per channel, the straight line through the black and the white end point.
TChannelLut StretchLut(const TEndPoints& black, const TEndPoints& white);

// Whether a reference gray lies above 30 % of the range between the black
// and the white point, and so stands for white rather than black.
bool GrayStandsForWhite(TRGBPixel gray, TRGBPixel whitePoint, TRGBPixel blackPoint);

}  // namespace velmora
