/*
 * Builds correction parameters for the tests and corrects one pixel on its own, to check the image
 * pass against. ReferencePixel works in a fixed order: the background factor on one channel, then
 * each LUT in list order, then the gamma ratio, rounding each product with nearbyint in long
 * double. FullChain switches all three steps on, with two LUTs of linear curves.
 */
#pragma once
// Correction parameters for tests and the correction of one pixel written
// out step by step, to compare the pass against.

#include <algorithm>
#include <cmath>

#include "engine/Correction.h"

namespace velmora::testing {

// Lays the three curves end to end: blue first, then green from kLutGreen, then red from kLutRed.
inline TChannelLut LutFromCurves(const TToneCurve& blue, const TToneCurve& green, const TToneCurve& red) {
  TChannelLut lut{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = blue[i];
    lut[kLutGreen + i] = green[i];
    lut[kLutRed + i] = red[i];
  }
  return lut;
}

inline TToneCurve Linear(int x1, int y1, int x2, int y2) {
  TToneCurve t{};
  BuildLinearCurve(t, x1, y1, x2, y2);
  return t;
}

// The pass as written out, one pixel at a time, for comparison.
inline TRGBPixel ReferencePixel(TRGBPixel p, const TCorrectionParams& params) {
  int bgr[3] = {p.Blue, p.Green, p.Red};
  if (params.BackgroundOn) {
    // Channels 1 to 3 index bgr as blue, green, red; the table entry is picked by the larger of
    // the other two, so red 180 with green 200 and blue 40 uses entry 200.
    const int c = params.BackgroundChannel - 1;
    const int m = std::max(bgr[(c + 1) % 3], bgr[(c + 2) % 3]);
    bgr[c] = static_cast<int>(std::nearbyint(static_cast<long double>(bgr[c]) * params.BackgroundTable[m]));
  }
  for (const TChannelLut& lut : params.Luts) {
    bgr[0] = lut[bgr[0]];
    bgr[1] = lut[kLutGreen + bgr[1]];
    bgr[2] = lut[kLutRed + bgr[2]];
  }
  if (params.GammaOn) {
    const int m = std::max({bgr[0], bgr[1], bgr[2]});
    for (int& v : bgr)
      v = std::min(255, static_cast<int>(std::nearbyint(static_cast<long double>(v) * params.GammaRatio[m])));
  }
  return TRGBPixel{static_cast<std::uint8_t>(bgr[0]), static_cast<std::uint8_t>(bgr[1]),
                   static_cast<std::uint8_t>(bgr[2])};
}

inline TCorrectionParams FullChain() {
  TCorrectionParams params;
  params.Luts.push_back(LutFromCurves(Linear(10, 0, 240, 255), Linear(5, 0, 250, 255), Linear(0, 20, 255, 235)));
  params.Luts.push_back(LutFromCurves(Linear(0, 0, 200, 255), Linear(30, 0, 255, 255), Linear(0, 0, 255, 255)));
  params.GammaOn = true;
  BuildGammaRatioTable(params.GammaRatio, 1.7f);
  params.BackgroundOn = true;
  params.BackgroundChannel = kBackgroundRed;
  BuildBackgroundTable(120, params.BackgroundTable, 1.3f);
  return params;
}

}  // namespace velmora::testing
