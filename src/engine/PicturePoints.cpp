/*
 * Finds per-channel black and white points of a 24-bit picture by counting only the tails of each
 * channel's histogram. CountRow passes pixels to CountPixel, which counts levels beyond the bars,
 * and LowerBars pulls each bar in to the level where 50 pixels are reached, so later pixels past a
 * bar go uncounted. Add splits large inputs into row bands that each fill their own counter and
 * then merges them; BlackPoint and WhitePoint read the exact tail counts with HistogramPercentile.
 */
#include "engine/PicturePoints.h"

#include <algorithm>
#include <vector>

#include "engine/Analysis.h"
#include "engine/ImageRows.h"
#include "engine/RowBands.h"
#include "engine/VectorClones.h"

namespace velmora {
namespace {

// The 50 pixels at which each bar and each point is fixed.
constexpr std::int32_t kPointPixelCount = 50;

using TTails = TPicturePointCounter::TTails;

// Channel c is byte c of the pixel; a level exactly at a bar is no longer counted, as the black
// point cannot lie above the low bar nor the white point below the high one.
void CountPixel(TTails& tails, const std::uint8_t* p) {
  for (int c = 0; c < 3; ++c) {
    if (p[c] < tails.LowBar[c]) ++tails.Low[c][p[c]];
    if (p[c] > tails.HighBar[c]) ++tails.High[c][p[c]];
  }
}

void LowerBars(TTails& tails) {
  for (int c = 0; c < 3; ++c) {
    std::int64_t sum = 0;
    // The bars start at 256 and -1, so at first every level is summed. Example: once levels 0..3
    // hold 50 low pixels, LowBar becomes 3 and later pixels at level 3 or above go uncounted.
    for (int v = 0; v < tails.LowBar[c]; ++v)
      if ((sum += tails.Low[c][v]) >= kPointPixelCount) {
        tails.LowBar[c] = v;
        break;
      }
    sum = 0;
    for (int v = 255; v > tails.HighBar[c]; --v)
      if ((sum += tails.High[c][v]) >= kPointPixelCount) {
        tails.HighBar[c] = v;
        break;
      }
  }
}

// Pixels looked at together: nearly all of a photograph's pixels lie
// between the bars, which a whole group shows at once.
constexpr int kGroup = 32;

// Branch-free so the loop can be vectorised: true when any byte of the 32 pixels lies beyond its
// channel's bar.
inline bool GroupOutsideBars(const std::uint8_t* p, const TTails& tails) {
  const int lb = tails.LowBar[0], lg = tails.LowBar[1], lr = tails.LowBar[2];
  const int hb = tails.HighBar[0], hg = tails.HighBar[1], hr = tails.HighBar[2];
  int any = 0;
  for (int i = 0; i < kGroup; ++i) {
    const int b = p[3 * i], g = p[3 * i + 1], r = p[3 * i + 2];
    any |= static_cast<int>(b < lb) | static_cast<int>(g < lg) | static_cast<int>(r < lr) |
           static_cast<int>(b > hb) | static_cast<int>(g > hg) | static_cast<int>(r > hr);
  }
  return any != 0;
}

VELMORA_VECTOR_CLONES
void CountRow(TTails& tails, const std::uint8_t* p, int count) {
  for (; count >= kGroup; count -= kGroup, p += 3 * kGroup) {
    // A group entirely between the bars would change no count, so it is skipped.
    if (!GroupOutsideBars(p, tails)) continue;
    for (int i = 0; i < kGroup; ++i) CountPixel(tails, p + 3 * i);
    // Bars tighten after each counted group, so fewer later groups need counting.
    LowerBars(tails);
  }
  // The leftover pixels, fewer than a group, are counted one by one.
  for (; count > 0; --count, p += 3) CountPixel(tails, p);
  LowerBars(tails);
}

TRGBPixel Percentiles(const std::array<THistogram, 3>& counts, int direction) {
  return TRGBPixel{HistogramPercentile(counts[0], kPointPixelCount, direction),
                   HistogramPercentile(counts[1], kPointPixelCount, direction),
                   HistogramPercentile(counts[2], kPointPixelCount, direction)};
}

}  // namespace

void TPicturePointCounter::Add(const std::uint8_t* first, int rows, int width,
                               std::int64_t stride) {
  if (rows <= 0 || width <= 0) return;
  const int bands = ThreadsForPixels(static_cast<std::int64_t>(rows) * width);
  if (bands == 1) {
    for (int y = 0; y < rows; ++y) CountRow(tails_, first + y * stride, width);
    return;
  }
  // Each band gets its own counter, so no two threads write the same counts; the merge afterwards
  // yields the points a single pass would give.
  std::vector<TPicturePointCounter> parts(static_cast<std::size_t>(bands));
  RunRowBands(rows, bands, [&](int band, int from, int to) {
    TTails& tails = parts[static_cast<std::size_t>(band)].tails_;
    for (int y = from; y < to; ++y) CountRow(tails, first + y * stride, width);
  });
  for (const TPicturePointCounter& part : parts) Merge(part);
}

// The sums are exact below the lower of the two bars, and at that bar 50
// pixels are reached already.
void TPicturePointCounter::Merge(const TPicturePointCounter& other) {
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      tails_.Low[c][v] += other.tails_.Low[c][v];
      tails_.High[c][v] += other.tails_.High[c][v];
    }
    tails_.LowBar[c] = std::min(tails_.LowBar[c], other.tails_.LowBar[c]);
    tails_.HighBar[c] = std::max(tails_.HighBar[c], other.tails_.HighBar[c]);
  }
  LowerBars(tails_);
}

TRGBPixel TPicturePointCounter::BlackPoint() const { return Percentiles(tails_.Low, kFromDark); }

TRGBPixel TPicturePointCounter::WhitePoint() const { return Percentiles(tails_.High, kFromLight); }

void FindPicturePoints(const TDibImage& image, TRGBPixel& whitePoint, TRGBPixel& blackPoint) {
  TPicturePointCounter counter;
  const TBitmapInfoHeader& header = *image.Header;
  // A picture that is not 24-bit counts nothing: black 0 and white 255.
  if (header.biBitCount == 24)
    counter.Add(PixelAt(image, 0, 0), header.biHeight, header.biWidth,
                -static_cast<std::int64_t>(DibImageRowStride(header)));
  whitePoint = counter.WhitePoint();
  blackPoint = counter.BlackPoint();
}

}  // namespace velmora
