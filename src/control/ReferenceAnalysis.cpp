#include <algorithm>
#include <array>

#include "control/Analysis.h"
#include "control/AnalysisQuestions.h"
#include "control/EndPoints.h"
#include "engine/Analysis.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

// Which lightest (darkest) pixel the automatic search takes, by correction
// level: an earlier one inside areas, which hold fewer pixels.
constexpr std::array<std::uint16_t, 5> kAreaSearchCounts = {2, 2, 2, 10, 30};
constexpr std::array<std::uint16_t, 5> kPictureSearchCounts = {2, 5, 5, 50, 100};

enum TCorrectionLevel : int { kLevelNone = 0, kSupersoft = 1, kSoft = 2, kMean = 3, kDeep = 4 };

int LevelOf(std::uint8_t level) { return std::min<int>(level, kDeep); }

std::uint16_t SearchCount(std::uint8_t level, bool useAreas) {
  const auto& counts = useAreas ? kAreaSearchCounts : kPictureSearchCounts;
  return counts[static_cast<std::size_t>(LevelOf(level))];
}

// What one analysis has found so far.
struct TReferences {
  const TRefRegion* White = nullptr;
  const TRefRegion* Black = nullptr;
  const TRefRegion* Gray = nullptr;
  bool UseAreas = false;
  TRGBPixel MeasuredWhite = MakeRGB(255, 255, 255);
  TRGBPixel MeasuredBlack = MakeRGB(0, 0, 0);
  TRGBPixel GrayColor;
};

TRect RegionRect(const TOperationContext& context, const TRefRegion& region) {
  return ClipRegionRect(region, DocumentImageWidth(context.Document),
                        DocumentImageHeight(context.Document));
}

// The N-th lightest and darkest unclipped pixels of the picture, or of its
// areas. False when the mask of the areas cannot be allocated.
bool SearchExtremes(const TOperationContext& context, TReferences& refs) {
  const TDibImage& image = context.Document.Image.Get();
  const std::uint16_t darkCount = SearchCount(context.Config.BlackLevel, refs.UseAreas);
  const std::uint16_t lightCount = SearchCount(context.Config.WhiteLevel, refs.UseAreas);
  TBitMatrix mask;
  if (refs.UseAreas) {
    if (!AllocPictureMask(context.Document, mask)) return false;
    BuildAreaMask(context.Document, mask);
  }
  FindExtremeColors(image, nullptr, mask, refs.MeasuredBlack, refs.MeasuredWhite, true, true,
                    darkCount, lightCount);
  FreeBitMatrix(mask);
  return true;
}

// Measures a reference region by its correction level. `toward` is the end
// the reference stands for: kLightest for white, kDarkest for black.
TRGBPixel MeasureReference(const TDibImage& image, const TRect& rect, int level, int toward) {
  const int away = toward == kLightest ? kDarkest : kLightest;
  // What the search gives when every pixel is clipped.
  const TRGBPixel nothing = toward == kLightest ? MakeRGB(0, 0, 0) : MakeRGB(255, 255, 255);
  TRGBPixel color;
  switch (level) {
    case kSupersoft:
      FindExtremeColor(image, &rect, toward, false, color);
      break;
    case kSoft:
      FindExtremeColor(image, &rect, toward, true, color);
      if (color == nothing) FindExtremeColor(image, &rect, toward, false, color);
      break;
    case kMean:
      DominantAverageColor(image, &rect, color);
      break;
    default:
      FindExtremeColor(image, &rect, away, true, color);
      break;
  }
  return color;
}

// Black above 90 % of white in some channel: the references barely differ.
bool PracticallyCongruent(TRGBPixel white, TRGBPixel black) {
  for (int k = 0; k < 3; ++k)
    if (ChannelOf(black, k) > 0.9L * ChannelOf(white, k)) return true;
  return false;
}

// Finds the marks, tells about ignored ones, and measures them. False when
// the run must stop.
bool MeasureReferences(const TOperationContext& context, const TCorrectionParams& params,
                       TReferences& refs) {
  const TProgramConfiguration& config = context.Config;
  const TRefRegionList& regions = context.Document.Regions;
  refs.White = regions.FindKind(rkWhite);
  refs.Black = regions.FindKind(rkBlack);
  refs.Gray = regions.FindKind(rkGray);
  refs.UseAreas = !params.UseMask && context.Document.Areas.Count() > 0;
  if (refs.White && refs.Black && refs.UseAreas)
    context.Host.ShowInformation(kMsgWhiteBlackAndAreas);

  const bool search = params.Auto && ((config.WhiteLevel != kLevelNone && !refs.White) ||
                                      (config.BlackLevel != kLevelNone && !refs.Black));
  // A mark whose level is "none" is ignored.
  if (config.WhiteLevel == kLevelNone) refs.White = nullptr;
  if (config.BlackLevel == kLevelNone) refs.Black = nullptr;

  if (search && !SearchExtremes(context, refs)) return false;
  const TDibImage& image = context.Document.Image.Get();
  if (refs.White)
    refs.MeasuredWhite = MeasureReference(image, RegionRect(context, *refs.White),
                                          LevelOf(config.WhiteLevel), kLightest);
  if (refs.Black)
    refs.MeasuredBlack = MeasureReference(image, RegionRect(context, *refs.Black),
                                          LevelOf(config.BlackLevel), kDarkest);
  if (refs.Gray) {
    const TRect rect = RegionRect(context, *refs.Gray);
    DominantAverageColor(image, &rect, refs.GrayColor);
  }
  if ((refs.White || refs.Black) && PracticallyCongruent(refs.MeasuredWhite, refs.MeasuredBlack) &&
      !AskToContinue(context, kMsgCongruentReferences))
    return false;
  return true;
}

// The tone curves: matched to the collection colour when colour regions
// are marked, else one straight stretch between the end points.
bool AppendToneCurves(const TOperationContext& context, TCorrectionParams& params,
                      const TReferences& refs) {
  const TProgramConfiguration& config = context.Config;
  const TImageDocument& document = context.Document;
  bool contrastWhite = config.ContrastWhite, contrastBlack = config.ContrastBlack;
  bool sheet = config.WhiteSheet, paint = config.BlackPaint;
  TRGBPixel white = refs.MeasuredWhite, black = refs.MeasuredBlack;
  if (refs.Gray) {
    if (GrayStandsForWhite(refs.GrayColor, document.WhitePoint, document.BlackPoint)) {
      white = refs.GrayColor;
      contrastWhite = false;
      sheet = true;
    } else {
      black = refs.GrayColor;
      contrastBlack = false;
      paint = true;
    }
  }
  const TEndPoints whitePair = MakeWhitePair(white, document.WhitePoint, sheet, contrastWhite);
  const TEndPoints blackPair = MakeBlackPair(black, document.BlackPoint, paint, contrastBlack);
  if (document.Regions.FindKind(rkColor))
    return MatchCollectionColor(context, params, blackPair, whitePair);
  params.Luts.push_back(StretchLut(blackPair, whitePair));
  return true;
}

}  // namespace

bool AnalyseReferences(const TOperationContext& context, TCorrectionParams& params) {
  TReferences refs;
  if (!MeasureReferences(context, params, refs)) return false;
  if (!CheckBackground(context, refs.MeasuredWhite, refs.MeasuredBlack, params)) return false;
  if (!AppendToneCurves(context, params, refs)) return false;
  params.GammaOn = context.Config.Gamma != 1.0f;
  if (params.GammaOn) BuildGammaRatioTable(params.GammaRatio, context.Config.Gamma);
  return true;
}

}  // namespace velmora
