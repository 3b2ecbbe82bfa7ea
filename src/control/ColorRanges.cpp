/*
 * Turns marked colour regions into colour ranges for layer selection and filtering, and marks
 * internal and external areas on a bit mask. Each region rectangle is clipped to the picture,
 * measured by MeasureColorRange and widened by a configured percent. Layer ranges measure a whole
 * region, pixel ranges each of its pixels. Both builders append to the given vector.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "control/Analysis.h"
#include "control/AnalysisMessages.h"
#include "engine/Analysis.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

std::uint16_t RoundToWord(long double value) {
  const long double rounded = RoundHalfEven(value);
  // Values outside the word range are pinned to 0 or 65535 instead of wrapping, e.g. a negative
  // lower bound when the percent exceeds 100.
  return static_cast<std::uint16_t>(
      std::clamp(rounded, 0.0L, static_cast<long double>(std::numeric_limits<std::uint16_t>::max())));
}

// The measured spread widened (positive percent) or narrowed (negative) and
// turned into percent ratios.
TColorRange WidenRange(const TRegionColorStats& stats, std::int32_t percent) {
  // At 10 percent, lower is 0.9 and upper 1.1, so a MinRG of 0.5 becomes 45 and a MaxRG of 0.8
  // becomes 88. Ratios are scaled by 100, brightness is not.
  const long double p = percent / 100.0L;
  const long double lower = 1 - p;
  const long double upper = 1 + p;
  TColorRange range;
  range.MinRG = RoundToWord(lower * stats.MinRG * 100);
  range.MaxRG = RoundToWord(upper * stats.MaxRG * 100);
  range.MinBG = RoundToWord(lower * stats.MinBG * 100);
  range.MaxBG = RoundToWord(upper * stats.MaxBG * 100);
  range.MinBrightness = RoundToWord(lower * stats.MinBrightness);
  range.MaxBrightness = RoundToWord(upper * stats.MaxBrightness);
  return range;
}

TColorRange MeasuredRange(const TDibImage& image, const TRect& rect, std::int32_t percent) {
  TRegionColorStats stats;
  MeasureColorRange(image, &rect, stats);
  return WidenRange(stats, percent);
}

bool WarnWhenNothingMarked(const TOperationContext& context) {
  // Regions of every kind count here, so a document with only a reference white passes and yields
  // no ranges.
  if (context.Document.Regions.Count() > 0) return true;
  context.Host.ShowWarning(kMsgNoReferenceRegion);
  return false;
}

template <typename Visit>
void ForEachColorRect(const TImageDocument& document, Visit visit) {
  const TRefRegionList& regions = document.Regions;
  for (int i = 0; i < regions.Count(); ++i)
    if (regions.Items(i)->Kind == rkColor)
      visit(ClipRegionRect(*regions.Items(i), DocumentImageWidth(document),
                           DocumentImageHeight(document)));
}

template <typename Visit>
void ForEachArea(const TImageDocument& document, TRegionKind kind, Visit visit) {
  const TRefRegionList& areas = document.Areas;
  for (int i = 0; i < areas.Count(); ++i)
    if (areas.Items(i)->Kind == kind) visit(*areas.Items(i));
}

}  // namespace

bool AllocPictureMask(const TImageDocument& document, TBitMatrix& mask) {
  mask = TBitMatrix{DocumentImageWidth(document), DocumentImageHeight(document), nullptr};
  // Width and height are checked before allocating, so an empty picture fails without an
  // allocation.
  return mask.Width > 0 && mask.Height > 0 && AllocBitMatrix(mask);
}

void BuildAreaMask(const TImageDocument& document, const TBitMatrix& mask) {
  // The first pass only learns whether any internal area exists; without one the whole mask starts
  // set.
  bool internal = false;
  ForEachArea(document, rkInternalArea, [&](const TRefRegion&) { internal = true; });
  auto apply = [&](const TRefRegion& area, bool value) {
    const TRect rect = ClipRegionRect(area, mask.Width, mask.Height);
    SetMaskRect(mask, &rect, value);
  };
  if (internal)
    ForEachArea(document, rkInternalArea, [&](const TRefRegion& area) { apply(area, true); });
  else
    SetMaskRect(mask, nullptr, true);
  // External areas are cleared last, so they win wherever they overlap an internal one.
  ForEachArea(document, rkExternalArea, [&](const TRefRegion& area) { apply(area, false); });
}

bool BuildLayerRanges(const TOperationContext& context, std::vector<TColorRange>& ranges) {
  if (!WarnWhenNothingMarked(context)) return false;
  const TDibImage& image = context.Document.Image.Get();
  ForEachColorRect(context.Document, [&](const TRect& rect) {
    ranges.push_back(MeasuredRange(image, rect, context.Config.LayerRange));
  });
  return true;
}

bool BuildPixelRanges(const TOperationContext& context, std::vector<TColorRange>& ranges) {
  if (!WarnWhenNothingMarked(context)) return false;
  const TDibImage& image = context.Document.Image.Get();
  ForEachColorRect(context.Document, [&](const TRect& rect) {
    for (std::int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (std::int32_t x = rect.Left; x < rect.Right; ++x)
        ranges.push_back(MeasuredRange(image, TRect{x, y, x + 1, y + 1}, context.Config.FilterRange));
  });
  return true;
}

}  // namespace velmora
