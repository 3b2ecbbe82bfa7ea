#include "engine/LayerMaskIndex.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "engine/ImageRows.h"

namespace velmora {
namespace {

constexpr int kLevels = 256;
constexpr int kSide = kLevels + 1;  // one spare row and column for the box ends

// Counts of covering shapes over the red-blue plane of one green level,
// kept as a two-dimensional difference array until Resolve.
class TPlaneCounts {
 public:
  TPlaneCounts() : cells_(kSide * kSide) {}

  void Clear() { std::fill(cells_.begin(), cells_.end(), 0); }

  // Adds `delta` to reds r0..r1 x blues b0..b1 (inclusive; r0 <= r1, b0 <= b1).
  void AddBox(int r0, int r1, int b0, int b1, int delta) {
    cells_[r0 * kSide + b0] += delta;
    cells_[r0 * kSide + b1 + 1] -= delta;
    cells_[(r1 + 1) * kSide + b0] -= delta;
    cells_[(r1 + 1) * kSide + b1 + 1] += delta;
  }

  // Turns the differences into counts and sets the bit of every covered
  // (red, blue) pair; bits[r * 4 + b / 64] holds blue b of red r.
  void Resolve(std::uint64_t* bits) {
    for (int r = 0; r < kLevels; ++r) {
      int* row = &cells_[r * kSide];
      const int* above = r > 0 ? &cells_[(r - 1) * kSide] : nullptr;
      int running = 0;
      for (int b = 0; b < kLevels; ++b) {
        running += row[b];
        row[b] = running + (above ? above[b] : 0);
        if (row[b] > 0) bits[r * 4 + (b >> 6)] |= std::uint64_t{1} << (b & 63);
      }
    }
  }

 private:
  std::vector<int> cells_;
};

// Levels v with lo <= column[v] <= hi, as [first, last]; first > last when
// none. `column` does not decrease.
std::pair<int, int> LevelsWithin(const std::uint16_t* column, std::uint16_t lo, std::uint16_t hi) {
  const int first = static_cast<int>(std::lower_bound(column, column + kLevels, lo) - column);
  const int last = static_cast<int>(std::upper_bound(column, column + kLevels, hi) - column) - 1;
  return {first, last};
}

// Adds the red-blue shape that `range` admits at green level g.
void AddRangeShape(const TColorRange& range, int g, const std::uint16_t* column,
                   TPlaneCounts& plane) {
  const int lo = range.MinBrightness;
  const int hi = std::min<int>(range.MaxBrightness, kLevels - 1);
  if (g > hi) return;  // the brightest channel is at least g
  auto [r0, r1] = LevelsWithin(column, range.MinRG, range.MaxRG);
  auto [b0, b1] = LevelsWithin(column, range.MinBG, range.MaxBG);
  r1 = std::min(r1, hi);
  b1 = std::min(b1, hi);
  if (r0 > r1 || b0 > b1) return;
  plane.AddBox(r0, r1, b0, b1, 1);
  // Below lo in all three channels the pixel is too dark: take that corner
  // back out of the box.
  if (g < lo) {
    const int cr1 = std::min(r1, lo - 1), cb1 = std::min(b1, lo - 1);
    if (r0 <= cr1 && b0 <= cb1) plane.AddBox(r0, cr1, b0, cb1, -1);
  }
}

bool Usable(const TColorRange& r) {
  return r.MinRG <= r.MaxRG && r.MinBG <= r.MaxBG && r.MinBrightness <= r.MaxBrightness &&
         r.MinBrightness < kLevels;
}

}  // namespace

std::vector<TColorRange> DistinctUsableRanges(const std::vector<TColorRange>& ranges) {
  std::vector<TColorRange> result;
  result.reserve(ranges.size());
  for (const TColorRange& r : ranges)
    if (Usable(r)) result.push_back(r);
  auto key = [](const TColorRange& r) {
    return std::tie(r.MinRG, r.MaxRG, r.MinBG, r.MaxBG, r.MinBrightness, r.MaxBrightness);
  };
  std::sort(result.begin(), result.end(),
            [&](const TColorRange& a, const TColorRange& b) { return key(a) < key(b); });
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

TColorCoverage::TColorCoverage(const std::vector<TColorRange>& ranges)
    : bits_((std::size_t{1} << 24) / 64, 0) {
  const std::vector<TColorRange> distinct = DistinctUsableRanges(ranges);
  if (distinct.empty()) return;
  const TRatioTable& ratios = RatioTable();
  TPlaneCounts plane;
  std::array<std::uint16_t, kLevels> column{};
  for (int g = 0; g < kLevels; ++g) {
    for (int v = 0; v < kLevels; ++v) column[v] = ratios[v][g];
    plane.Clear();
    for (const TColorRange& range : distinct) AddRangeShape(range, g, column.data(), plane);
    plane.Resolve(&bits_[static_cast<std::size_t>(g) << 10]);
  }
}

namespace {

// Clears the bits of the rectangle's set pixels that `admitted` refuses.
template <typename Admitted>
bool NarrowMask(const TDibImage& source, TBitMatrix& mask, const TProgressCallback& progress,
                const TRect& r, Admitted&& admitted) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint8_t* maskRow = mask.Rows[y];
    const std::uint8_t* row = PixelAt(source, 0, y);
    int x = r.Left;
    while (x < r.Right) {
      const int byteEnd = std::min((x | 7) + 1, r.Right);
      std::uint8_t bits = maskRow[x >> 3];
      if (bits != 0) {
        for (; x < byteEnd; ++x) {
          const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
          const std::uint8_t* p = row + 3 * static_cast<std::int64_t>(x);
          if ((bits & bit) && !admitted(p[2], p[1], p[0])) bits &= static_cast<std::uint8_t>(~bit);
        }
        maskRow[(byteEnd - 1) >> 3] = bits;
      }
      x = byteEnd;
    }
    if (!ReportProgress(progress, RowFraction(y - r.Top, r.Bottom - r.Top))) return false;
  }
  return true;
}

}  // namespace

bool BuildLayerMaskUsing(TMaskSearch search, const TDibImage& source,
                         const std::vector<TColorRange>& ranges, TBitMatrix& mask,
                         const TProgressCallback& progress, const TRect* rect) {
  assert(source.Header->biBitCount == 24 && mask.Rows != nullptr);
  assert(mask.Width == source.Header->biWidth && mask.Height == source.Header->biHeight);
  const TRect r = CheckedRect(source, rect);
  const std::vector<TColorRange> distinct = DistinctUsableRanges(ranges);
  if (search == TMaskSearch::kAuto) {
    // Beyond this many range tests, painting all colours once is cheaper.
    constexpr std::uint64_t kScanLimit = std::uint64_t{1} << 25;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(r.Right - r.Left) * static_cast<std::uint64_t>(r.Bottom - r.Top);
    search = pixels * distinct.size() > kScanLimit ? TMaskSearch::kIndexed : TMaskSearch::kScan;
  }
  if (search == TMaskSearch::kIndexed) {
    const TColorCoverage coverage(distinct);
    return NarrowMask(source, mask, progress, r, [&](std::uint8_t red, std::uint8_t green,
                                                     std::uint8_t blue) {
      return coverage.Covers(red, green, blue);
    });
  }
  return NarrowMask(source, mask, progress, r,
                    [&](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
                      for (const TColorRange& range : distinct)
                        if (ColorInRange(range, red, green, blue)) return true;
                      return false;
                    });
}

}  // namespace velmora
