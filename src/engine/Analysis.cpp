#include "engine/Analysis.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "engine/ImageRows.h"

namespace velmora {

int HueOrderClass(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (r >= g && g >= b) return 1;
  if (r >= b && b >= g) return 2;
  if (g >= r && r >= b) return 3;
  if (g >= b && b >= r) return 4;
  if (b >= r && r >= g) return 5;
  return 6;
}

namespace {

// The dominant class of the rectangle: most pixels, ties to the lower class.
int DominantClass(const TDibImage& image, const TRect& r) {
  std::array<std::int64_t, 7> counts{};
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) ++counts[HueOrderClass(p[2], p[1], p[0])];
  }
  int best = 1;
  for (int c = 2; c <= 6; ++c)
    if (counts[c] > counts[best]) best = c;
  return best;
}

}  // namespace

void BuildChannelHistograms(const TDibImage& image, const TRect* rect, bool dominantOnly,
                            bool clear, THistogram& red, THistogram& green, THistogram& blue) {
  if (image.Header->biBitCount != 24) return;
  if (clear) {
    red.fill(0);
    green.fill(0);
    blue.fill(0);
  }
  const TRect r = CheckedRect(image, rect);
  const int dominant = dominantOnly ? DominantClass(image, r) : 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) {
      if (dominant != 0 && HueOrderClass(p[2], p[1], p[0]) != dominant) continue;
      ++blue[p[0]];
      ++green[p[1]];
      ++red[p[2]];
    }
  }
}

namespace {

int PixelSum(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

TRGBPixel PixelColour(const std::uint8_t* p) { return TRGBPixel{p[0], p[1], p[2]}; }

struct TRankedPixel {
  TRGBPixel colour;
  int sum;
};

// A list of the `count` best pixels, best first; `Better(a, b)` is strict,
// so a later pixel never passes an equal earlier one.
template <typename Better>
class TRankList {
 public:
  TRankList(int count, TRankedPixel empty, Better better)
      : count_(count), entries_(count, empty), empty_(empty.sum), better_(better) {}

  void Offer(const std::uint8_t* p, int sum) {
    if (!better_(sum, entries_[count_ - 1].sum)) return;
    int i = count_ - 1;
    while (i >= 1 && better_(sum, entries_[i - 1].sum)) {
      entries_[i] = entries_[i - 1];
      --i;
    }
    entries_[i] = TRankedPixel{PixelColour(p), sum};
  }

  // The last filled entry, if any.
  void Result(TRGBPixel& colour) const {
    for (int i = count_ - 1; i >= 0; --i)
      if (entries_[i].sum != empty_) {
        colour = entries_[i].colour;
        return;
      }
  }

 private:
  int count_;
  std::vector<TRankedPixel> entries_;
  int empty_;
  Better better_;
};

bool AnyChannelAt(const std::uint8_t* p, std::uint8_t level) {
  return p[0] == level || p[1] == level || p[2] == level;
}

}  // namespace

void FindExtremeColors(const TDibImage& image, const TRect* rect, const TBitMatrix& mask,
                       TRGBPixel& dark, TRGBPixel& light, bool excludeBlackClipped,
                       bool excludeWhiteClipped, std::uint16_t darkCount,
                       std::uint16_t lightCount) {
  assert(darkCount >= 1 && darkCount <= 100 && lightCount >= 1 && lightCount <= 100);
  darkCount = std::clamp<std::uint16_t>(darkCount, 1, 100);
  lightCount = std::clamp<std::uint16_t>(lightCount, 1, 100);
  const TRect r = CheckedRect(image, rect);
  const bool masked = mask.Rows != nullptr;
  // Sums 766 and -1 lie outside 0..765 and mark empty entries.
  TRankList darkList(darkCount, TRankedPixel{MakeRGB(255, 255, 255), 766},
                     [](int a, int b) { return a < b; });
  TRankList lightList(lightCount, TRankedPixel{MakeRGB(0, 0, 0), -1},
                      [](int a, int b) { return a > b; });
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) {
      if (masked && !MaskBit(mask, x, y)) continue;
      const int sum = PixelSum(p);
      if (!excludeWhiteClipped || !AnyChannelAt(p, 255)) lightList.Offer(p, sum);
      if (!excludeBlackClipped || !AnyChannelAt(p, 0)) darkList.Offer(p, sum);
    }
  }
  lightList.Result(light);
  darkList.Result(dark);
}

void FindExtremeColor(const TDibImage& image, const TRect* rect, int mode, bool excludeClipped,
                      TRGBPixel& colour) {
  assert(mode == kDarkest || mode == kLightest);
  const TRect r = CheckedRect(image, rect);
  const bool darkest = mode == kDarkest;
  TRGBPixel best = darkest ? MakeRGB(255, 255, 255) : MakeRGB(0, 0, 0);
  int bestSum = darkest ? 765 : 0;
  const std::uint8_t clipped = darkest ? 0 : 255;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) {
      if (excludeClipped && AnyChannelAt(p, clipped)) continue;
      const int sum = PixelSum(p);
      if (darkest ? sum < bestSum : sum > bestSum) {
        best = PixelColour(p);
        bestSum = sum;
      }
    }
  }
  colour = best;
}

void DominantAverageColor(const TDibImage& image, const TRect* rect, TRGBPixel& colour) {
  THistogram red{}, green{}, blue{};
  BuildChannelHistograms(image, rect, true, true, red, green, blue);
  colour = MakeRGB(static_cast<std::uint8_t>(HistogramMean(red)),
                   static_cast<std::uint8_t>(HistogramMean(green)),
                   static_cast<std::uint8_t>(HistogramMean(blue)));
}

void MeasureColorRange(const TDibImage& image, const TRect* rect, TRegionColorStats& stats) {
  const TRect r = CheckedRect(image, rect);
  TRegionColorStats s;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint8_t* p = PixelAt(image, r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) {
      const std::uint8_t green = p[1] == 0 ? 1 : p[1];
      const float rg = static_cast<float>(static_cast<long double>(p[2]) / green);
      const float bg = static_cast<float>(static_cast<long double>(p[0]) / green);
      const std::uint8_t v = Max3(p[2], green, p[0]);
      if (s.MinRG > rg) s.MinRG = rg;
      if (!(s.MaxRG >= rg)) s.MaxRG = rg;
      if (s.MinBG > bg) s.MinBG = bg;
      if (!(s.MaxBG >= bg)) s.MaxBG = bg;
      if (s.MinBrightness > v) s.MinBrightness = v;
      if (!(s.MaxBrightness >= v)) s.MaxBrightness = v;
    }
  }
  stats = s;
}

void FindPicturePoints(const TDibImage& image, TRGBPixel& whitePoint, TRGBPixel& blackPoint) {
  constexpr std::uint16_t kPointPixelCount = 50;
  THistogram red{}, green{}, blue{};
  BuildChannelHistograms(image, nullptr, false, true, red, green, blue);
  blackPoint = MakeRGB(HistogramPercentile(red, kPointPixelCount, kFromDark),
                       HistogramPercentile(green, kPointPixelCount, kFromDark),
                       HistogramPercentile(blue, kPointPixelCount, kFromDark));
  whitePoint = MakeRGB(HistogramPercentile(red, kPointPixelCount, kFromLight),
                       HistogramPercentile(green, kPointPixelCount, kFromLight),
                       HistogramPercentile(blue, kPointPixelCount, kFromLight));
}

}  // namespace velmora
