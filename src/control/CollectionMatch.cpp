#include <algorithm>

#include "control/Analysis.h"
#include "control/AnalysisQuestions.h"
#include "engine/Analysis.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

// Mean colour of the dominant hue class over every colour region of a group.
TLevels GroupMeanColor(const TImageDocument& document, const TRefRegionList& regions, int group) {
  const TDibImage& image = document.Image.Get();
  THistogram red{}, green{}, blue{};
  for (int i = 0; i < regions.Count(); ++i) {
    const TRefRegion& region = *regions.Items(i);
    if (region.Kind != rkColor || region.Group != group) continue;
    const TRect rect =
        ClipRegionRect(region, DocumentImageWidth(document), DocumentImageHeight(document));
    BuildChannelHistograms(image, &rect, true, false, red, green, blue);
  }
  return {HistogramMean(blue), HistogramMean(green), HistogramMean(red)};
}

// The colour as the curves already in the chain leave it.
TLevels ThroughCurves(TLevels color, const std::vector<TChannelLut>& luts) {
  for (const TChannelLut& lut : luts)
    for (int k = 0; k < 3; ++k) color[k] = lut[k * 256 + ClampLevel(color[k])];
  return color;
}

// The collection colour scaled to the region's brightness (or taken as it
// is in "color && brightness" mode).
TLevels TargetColor(const TProgramConfiguration& config, const TLevels& regionColor) {
  const TLevels collection{config.CollectionBlue, config.CollectionGreen, config.CollectionRed};
  const std::int32_t brightest = MaxLevel(collection);
  long double scale = 1.0L;
  if (config.ColorMode != 1)
    scale = brightest == 0 ? 255.0L : static_cast<long double>(MaxLevel(regionColor)) / brightest;
  TLevels target{};
  for (int k = 0; k < 3; ++k) {
    const long double level = collection[k] * scale;
    target[k] = level > 255 ? 255 : static_cast<std::int32_t>(RoundHalfEven(level));
  }
  return target;
}

// Lower bound first, so an empty interval ends at its upper bound.
std::int32_t ClampInside(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::min(std::max(value, low), high);
}

// One channel's curve through the black end, the matched colour and the
// white end. Reports whether the colour lay outside the ends.
bool BuildMatchCurve(std::int32_t x, std::int32_t y, std::int32_t bs, std::int32_t bt,
                     std::int32_t ws, std::int32_t wt, TToneCurve& curve) {
  const bool outside = x < bs + 1 || x > ws - 1 || y < bt + 1 || y > wt - 1;
  x = ClampInside(x, bs + 1, ws - 1);
  y = ClampInside(y, bt + 1, wt - 1);
  if (ws - bs >= 2) {
    BuildThreePointCurve({bs, bt}, {x, y}, {ws, wt}, curve);
  } else {
    // End points closer than two levels leave no room for a middle point;
    // the three-point curve would divide by zero there.
    BuildLinearCurve(curve, ClampLevel(bs), ClampLevel(bt), ClampLevel(ws), ClampLevel(wt));
  }
  return outside;
}

}  // namespace

bool MatchCollectionColor(const TOperationContext& context, TCorrectionParams& params,
                          TEndPoints black, TEndPoints white) {
  TRefRegionList& regions = context.Document.Regions;
  const int groups = regions.NumberColorGroups(rkColor);
  bool veryDifferent = false;
  for (int group = 0; group < groups; ++group) {
    const TLevels source =
        ThroughCurves(GroupMeanColor(context.Document, regions, group), params.Luts);
    const TLevels target = TargetColor(context.Config, source);
    TChannelLut lut{};
    for (int k = 0; k < 3; ++k) {
      TToneCurve curve{};
      veryDifferent |= BuildMatchCurve(source[k], target[k], black.Source[k], black.Target[k],
                                       white.Source[k], white.Target[k], curve);
      std::copy(curve.begin(), curve.end(), lut.begin() + k * 256);
    }
    params.Luts.push_back(lut);
    black.Source = black.Target;
    white.Source = white.Target;
  }
  return !veryDifferent || AskToContinue(context, kMsgVeryDifferentColors);
}

}  // namespace velmora
