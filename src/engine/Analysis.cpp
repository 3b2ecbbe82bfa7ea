#include "engine/Analysis.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "engine/ImageRows.h"
#include "engine/MaskRuns.h"
#include "engine/RowBands.h"
#include "engine/VectorClones.h"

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

struct TLighter {
  bool operator()(int a, int b) const { return a > b; }
};
struct TDarker {
  bool operator()(int a, int b) const { return a < b; }
};

// A list of the `count` best pixels, best first; `Better(a, b)` is strict,
// so a later pixel never passes an equal earlier one.
template <typename Better>
class TRankList {
 public:
  TRankList(int count, TRankedPixel empty) : count_(count), entries_(count, empty), empty_(empty.sum) {}

  // The sum a pixel must beat to get in.
  int Bar() const { return entries_[count_ - 1].sum; }

  void Offer(const std::uint8_t* p, int sum) {
    if (!better_(sum, Bar())) return;
    int i = count_ - 1;
    while (i >= 1 && better_(sum, entries_[i - 1].sum)) {
      entries_[i] = entries_[i - 1];
      --i;
    }
    entries_[i] = TRankedPixel{PixelColour(p), sum};
  }

  // Takes in the list of pixels that all come after this list's ones in
  // scan order: the result is the list one scan over both would give.
  void Merge(const TRankList& later) {
    std::vector<TRankedPixel> merged;
    merged.reserve(entries_.size());
    std::size_t a = 0, b = 0;
    while (merged.size() < entries_.size())
      merged.push_back(better_(later.entries_[b].sum, entries_[a].sum) ? later.entries_[b++]
                                                                       : entries_[a++]);
    entries_ = std::move(merged);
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

// The two lists of one search over some rows. A pixel may enter the light
// list when its brightest channel is below lightLimit, the dark one when
// its darkest channel is above darkLimit.
struct TExtremeLists {
  TRankList<TDarker> dark;
  TRankList<TLighter> light;
  int lightLimit;
  int darkLimit;

  void Offer(const std::uint8_t* p) {
    const int sum = PixelSum(p);
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    if (high < lightLimit) light.Offer(p, sum);
    if (low > darkLimit) dark.Offer(p, sum);
  }
};

// Pixels looked at together: nearly all of a photograph's pixels pass
// neither bar, which a whole group shows at once.
constexpr int kScanGroup = 32;

// Whether one of the kScanGroup pixels at p might enter a list. The bars
// only rise while the scan goes on, so a pixel that is not over them now
// never gets in.
inline bool GroupMayEnter(const std::uint8_t* p, int lightBar, int lightLimit, int darkBar,
                          int darkLimit) {
  int any = 0;
  for (int i = 0; i < kScanGroup; ++i) {
    const int b = p[3 * i], g = p[3 * i + 1], r = p[3 * i + 2];
    const int sum = b + g + r;
    const int high = std::max(std::max(b, g), r);
    const int low = std::min(std::min(b, g), r);
    any |= (static_cast<int>(sum > lightBar) & static_cast<int>(high < lightLimit)) |
           (static_cast<int>(sum < darkBar) & static_cast<int>(low > darkLimit));
  }
  return any != 0;
}

// Offers `count` pixels from p, in order, to both lists.
VELMORA_VECTOR_CLONES
void OfferRun(TExtremeLists& lists, const std::uint8_t* p, int count) {
  for (; count >= kScanGroup; count -= kScanGroup, p += 3 * kScanGroup) {
    if (!GroupMayEnter(p, lists.light.Bar(), lists.lightLimit, lists.dark.Bar(), lists.darkLimit))
      continue;
    for (int i = 0; i < kScanGroup; ++i) lists.Offer(p + 3 * i);
  }
  for (; count > 0; --count, p += 3) lists.Offer(p);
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
  const int width = r.Right - r.Left;
  if (width <= 0 || r.Bottom <= r.Top) return;
  // Sums 766 and -1 lie outside 0..765 and mark empty entries.
  const TExtremeLists empty{TRankList<TDarker>(darkCount, {MakeRGB(255, 255, 255), 766}),
                            TRankList<TLighter>(lightCount, {MakeRGB(0, 0, 0), -1}),
                            excludeWhiteClipped ? 255 : 256, excludeBlackClipped ? 0 : -1};
  // Each band of rows keeps its own lists, taken in afterwards in scan order.
  const int bands = ThreadsForPixels(static_cast<std::int64_t>(width) * (r.Bottom - r.Top));
  std::vector<TExtremeLists> found(static_cast<std::size_t>(bands), empty);
  RunRowBands(r.Bottom - r.Top, bands, [&](int band, int first, int last) {
    TExtremeLists& lists = found[static_cast<std::size_t>(band)];
    for (int y = r.Top + first; y < r.Top + last; ++y) {
      const std::uint8_t* row = PixelAt(image, 0, y);
      if (!masked) {
        OfferRun(lists, row + 3 * r.Left, width);
        continue;
      }
      ForEachMaskRun(
          mask.Rows[y], r.Right,
          [&](int from, int to) {
            from = std::max(from, r.Left);
            if (to > from) OfferRun(lists, row + 3 * from, to - from);
          },
          [](int, int) {});
    }
  });
  for (std::size_t band = 1; band < found.size(); ++band) {
    found[0].light.Merge(found[band].light);
    found[0].dark.Merge(found[band].dark);
  }
  found[0].light.Result(light);
  found[0].dark.Result(dark);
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

}  // namespace velmora
