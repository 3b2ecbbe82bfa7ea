/*
 * Holds the colour-range test and the per-pixel layer operations on 24-bit pictures. ColorInRange
 * compares a pixel's R/G and B/G ratios, taken from a table built on first use, and its brightest
 * channel against a range. BuildLayerMask passes its work on to the indexed or scanning search.
 * Replacing, filling, transferring, graying and filtering all go through ForEachRowRun. It splits
 * each row into mask runs and hands them to a selected and an unselected handler. After every row
 * it reports progress and stops on cancel, leaving the later rows of dest unwritten.
 */
#include "engine/Layers.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/ImageRows.h"
#include "engine/LayerMaskIndex.h"
#include "engine/MaskRuns.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

// Entry [a][b] is 100·a/b rounded half to even, and column 0 holds a·100. For example, [3][2] =
// 150 and [1][3] = 33. The largest entry, 255·100 = 25500, fits in 16 bits.
TRatioTable MakeRatioTable() {
  TRatioTable table{};
  for (int a = 0; a < 256; ++a) {
    table[a][0] = static_cast<std::uint16_t>(a * 100);
    for (int b = 1; b < 256; ++b)
      table[a][b] = static_cast<std::uint16_t>(
          RoundHalfEven(static_cast<long double>(a) / b * 100));
  }
  return table;
}

// The checks run only in debug builds; the void casts keep release builds free of unused-parameter
// warnings.
void CheckSameSize(const TDibImage& source, const TDibImage& dest) {
  assert(source.Header->biBitCount == 24 && dest.Header->biBitCount == 24);
  assert(source.Header->biWidth == dest.Header->biWidth &&
         source.Header->biHeight == dest.Header->biHeight);
  (void)source;
  (void)dest;
}

// Runs `selected` on the selected runs of every row and copies the rest
// (or hands them to `unselected`), with progress after each row.
template <typename Selected, typename Unselected>
bool ForEachRowRun(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                   const TProgressCallback& progress, Selected&& selected,
                   Unselected&& unselected) {
  CheckSameSize(source, dest);
  assert(!mask.Rows || (mask.Width == source.Header->biWidth &&
                        mask.Height == source.Header->biHeight));
  const int width = source.Header->biWidth;
  const int height = source.Header->biHeight;
  // Rows go from image row 0 down, addressed through PixelAt, so the bottom-up memory layout stays
  // hidden.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = PixelAt(source, 0, y);
    std::uint8_t* dst = PixelAt(dest, 0, y);
    ForEachMaskRun(
        mask.Rows ? mask.Rows[y] : nullptr, width,
        [&](int from, int to) { selected(src, dst, from, to); },
        [&](int from, int to) { unselected(src, dst, from, to); });
    // Progress is the fraction of rows finished, so for 4 rows the callback sees 0.25 after row 0.
    if (!ReportProgress(progress, RowFraction(y, height))) return false;
  }
  return true;
}

// CopyRowPixels skips the copy when src and dst are the same row, so unselected pixels stay as
// they are when dest is the source.
void CopyRun(const std::uint8_t* src, std::uint8_t* dst, int from, int to) {
  CopyRowPixels(src, dst, from, to);
}

void FillRun(std::uint8_t* dst, int from, int to, TRGBPixel colour) {
  for (int x = from; x < to; ++x) {
    dst[3 * x] = colour.Blue;
    dst[3 * x + 1] = colour.Green;
    dst[3 * x + 2] = colour.Red;
  }
}

// The replace colour at every brightest level m: the colour scaled by
// m / m0 (a Single), each channel cut toward zero.
struct TReplaceLevels {
  std::array<TRGBPixel, 256> byBrightest;
  // For colour (R 200, G 100, B 50), m0 = 200 and level m = 100 gives k = 0.5, so the entry is
  // (100, 50, 25). A black colour gets m0 = 1, and every entry then stays black.
  explicit TReplaceLevels(TRGBPixel colour) {
    int m0 = Max3(colour.Red, colour.Green, colour.Blue);
    if (m0 == 0) m0 = 1;
    for (int m = 0; m < 256; ++m) {
      const float k = static_cast<float>(static_cast<long double>(m) / m0);
      auto scale = [k](std::uint8_t c) {
        const long double v = std::trunc(static_cast<long double>(c) * k);
        // The min holds the product to a byte even when k, rounded to a Single, is slightly above
        // m / m0.
        return static_cast<std::uint8_t>(std::min(v, 255.0L));
      };
      byBrightest[m] = TRGBPixel{scale(colour.Blue), scale(colour.Green), scale(colour.Red)};
    }
  }
};

inline std::uint8_t Brightest(const std::uint8_t* p) { return std::max(std::max(p[0], p[1]), p[2]); }

// Every selected pixel becomes gray at level(pixel); the others are copied.
template <typename Level>
bool GraySelected(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                  const TProgressCallback& progress, Level level) {
  return ForEachRowRun(
      source, dest, mask, progress,
      [&](const std::uint8_t* src, std::uint8_t* dst, int from, int to) {
        for (int x = from; x < to; ++x) {
          // The level is read from src before dst is written, so each pixel is still correct when
          // dest is the source.
          const std::uint8_t v = level(src + 3 * x);
          dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = v;
        }
      },
      CopyRun);
}

}  // namespace

const TRatioTable& RatioTable() {
  static const TRatioTable table = MakeRatioTable();
  return table;
}

// For r = 200, g = 100, b = 50 the ratios are rg = 200 and bg = 50, and the brightness is 200.
// With g = 0, rg is r·100.
bool ColorInRange(const TColorRange& range, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const TRatioTable& ratios = RatioTable();
  const std::uint16_t rg = ratios[r][g];
  const std::uint16_t bg = ratios[b][g];
  const std::uint16_t v = Max3(r, g, b);
  return range.MinRG <= rg && rg <= range.MaxRG && range.MinBG <= bg && bg <= range.MaxBG &&
         range.MinBrightness <= v && v <= range.MaxBrightness;
}

bool BuildLayerMask(const TDibImage& source, const std::vector<TColorRange>& ranges,
                    TBitMatrix& mask, const TProgressCallback& progress, const TRect* rect) {
  // With kAuto, the indexed search is used once the pixel count times the number of distinct
  // ranges exceeds 2^25.
  return BuildLayerMaskUsing(TMaskSearch::kAuto, source, ranges, mask, progress, rect);
}

bool ApplyLayerColor(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                     int operation, TRGBPixel colour, const TProgressCallback& progress) {
  assert(mask.Rows != nullptr);
  switch (operation) {
    case kReplaceLayerColor: {
      // The 256 scaled colours are built once per call, so each selected pixel needs only one
      // table lookup.
      const TReplaceLevels levels(colour);
      return ForEachRowRun(
          source, dest, mask, progress,
          [&](const std::uint8_t* src, std::uint8_t* dst, int from, int to) {
            for (int x = from; x < to; ++x) {
              const TRGBPixel c = levels.byBrightest[Brightest(src + 3 * x)];
              dst[3 * x] = c.Blue;
              dst[3 * x + 1] = c.Green;
              dst[3 * x + 2] = c.Red;
            }
          },
          CopyRun);
    }
    case kFillLayer:
      return ForEachRowRun(
          source, dest, mask, progress,
          [&](const std::uint8_t*, std::uint8_t* dst, int from, int to) {
            FillRun(dst, from, to, colour);
          },
          CopyRun);
    case kTransferLayer:
      // Selected pixels are copied and unselected ones are set to white (all three bytes 255).
      return ForEachRowRun(source, dest, mask, progress, CopyRun,
                           [](const std::uint8_t*, std::uint8_t* dst, int from, int to) {
                             std::memset(dst + 3 * from, 255, 3 * static_cast<std::size_t>(to - from));
                           });
    default:
      // Any other operation code copies the whole picture.
      return ForEachRowRun(source, dest, mask, progress, CopyRun, CopyRun);
  }
}

bool FilterLayer(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                 const TProgressCallback& progress) {
  // Each selected pixel becomes gray at the level of its brightest channel.
  return GraySelected(source, dest, mask, progress, Brightest);
}

std::uint8_t GrayLevel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // 100 times the weighted sum is a whole number; only when it ends in
  // exactly 50 can the extended-precision sum fall either side of the half,
  // so only then is the sum evaluated as written. Elsewhere it lies at
  // least 0.01 from a half and the integer rounding agrees.
  const int hundredths = 30 * r + 59 * g + 11 * b;
  // Adding 50 before dividing rounds half up. For r = 10, g = 20, b = 0 the hundredths are 1480,
  // so the result is 1530 / 100 = 15.
  if (hundredths % 100 != 50) return static_cast<std::uint8_t>((hundredths + 50) / 100);
  const long double sum = 0.30L * r + 0.59L * g + 0.11L * b;
  return static_cast<std::uint8_t>(RoundHalfEven(sum));
}

bool ConvertToGray(const TDibImage& source, TDibImage& dest, const TBitMatrix& mask,
                   const TProgressCallback& progress) {
  return GraySelected(source, dest, mask, progress,
                      [](const std::uint8_t* p) { return GrayLevel(p[2], p[1], p[0]); });
}

}  // namespace velmora
