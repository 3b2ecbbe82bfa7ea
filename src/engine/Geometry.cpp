#include "engine/Geometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/ImageRows.h"
#include "engine/MathProcs.h"

namespace velmora {
namespace {

// Bytes copied per pixel: 3 for 24-bit, 1 for 8-bit, 0 (pixels left
// unwritten) for other depths.
int CopiedBytesPerPixel(const TBitmapInfoHeader& header) {
  if (header.biBitCount == 24) return 3;
  if (header.biBitCount == 8) return 1;
  return 0;
}

// A new picture with a copy of the source's header block (colour table
// included) and the given size. The source header is never modified, so
// it is intact on every path.
bool CreateResult(const TDibImage& source, std::int32_t width, std::int32_t height,
                  bool swapResolution, TDibImage& dest) {
  dest = TDibImage{};
  const std::size_t size = GlobalBlockSize(source.Header);
  if (size < sizeof(TBitmapInfoHeader)) return false;
  auto* header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(size));
  if (!header) return false;
  std::memcpy(header, source.Header, size);
  header->biWidth = width;
  header->biHeight = height;
  if (swapResolution) std::swap(header->biXPelsPerMeter, header->biYPelsPerMeter);
  dest.Header = header;
  if (!AllocateDibSection(dest)) {
    FreeGlobalBlock(header);
    dest = TDibImage{};
    return false;
  }
  return true;
}

// Memory row i of a picture (0 = bottom row).
inline std::uint8_t* MemoryRow(const TDibImage& image, std::int64_t i) {
  return image.Bits + i * DibImageRowStride(*image.Header);
}

// Reports rows first..last-1 of `total` one by one; false (with dest
// freed) at the first refusal.
bool ReportRows(const TProgressCallback& progress, int first, int last, int total,
                TDibImage& dest) {
  for (int i = first; i < last; ++i)
    if (!ReportProgress(progress, RowFraction(i, total))) {
      FreeDibImage(dest);
      return false;
    }
  return true;
}

template <int kBytes>
inline void CopyPixel(std::uint8_t* dst, const std::uint8_t* src) {
  std::memcpy(dst, src, kBytes);
}

// Copies `count` pixels, one per source row, from `src` (stepping by
// `step` bytes) into consecutive pixels at `dst`. For 3-byte pixels all but
// the last are moved as 4-byte words: the extra byte written is the next
// pixel's first, written again right after; the extra byte read lies in
// the same row when the column is not the last (`wideRead`).
template <int kBytes>
inline void CopyColumn(std::uint8_t* dst, const std::uint8_t* src, std::int64_t step, int count,
                       bool wideRead) {
  if constexpr (kBytes == 3) {
    if (wideRead) {
      for (int k = 0; k + 1 < count; ++k, src += step, dst += 3) {
        std::uint32_t word;
        std::memcpy(&word, src, 4);
        std::memcpy(dst, &word, 4);
      }
      if (count > 0) CopyPixel<3>(dst, src);
      return;
    }
  }
  for (int k = 0; k < count; ++k, src += step, dst += kBytes) CopyPixel<kBytes>(dst, src);
}

// Source memory rows [i0, i1) turned by a quarter: (j, i) goes to
// (i, W-1-j) for 90 degrees and to (H-1-i, j) for 270 degrees. The band is
// walked in square tiles so that the rows read and the rows written both
// stay in cache while a tile is copied; every target row is written left
// to right.
template <int kBytes>
void TurnBand(const TDibImage& source, const TDibImage& dest, int i0, int i1, bool clockwise) {
  constexpr int kTile = 32;
  const int w = source.Header->biWidth;
  const int h = source.Header->biHeight;
  const std::int64_t sourceStride = DibImageRowStride(*source.Header);
  // Clockwise, target columns i0..i1-1 come from rows i0 upward; otherwise
  // target columns h-i1..h-i0-1 come from rows i1-1 downward.
  const int firstColumn = clockwise ? i0 : h - i1;
  const std::uint8_t* firstRow = MemoryRow(source, clockwise ? i0 : i1 - 1);
  const std::int64_t step = clockwise ? sourceStride : -sourceStride;
  for (int j0 = 0; j0 < w; j0 += kTile) {
    const int j1 = std::min(j0 + kTile, w);
    for (int j = j0; j < j1; ++j) {
      std::uint8_t* target = MemoryRow(dest, clockwise ? w - 1 - j : j);
      CopyColumn<kBytes>(target + static_cast<std::int64_t>(firstColumn) * kBytes,
                         firstRow + static_cast<std::int64_t>(j) * kBytes, step, i1 - i0,
                         j + 1 < w);
    }
  }
}

// Source memory row i mirrored into dest memory row H-1-i.
template <int kBytes>
void HalfTurnRow(const TDibImage& source, const TDibImage& dest, int i) {
  const int w = source.Header->biWidth;
  const std::uint8_t* src = MemoryRow(source, i);
  std::uint8_t* dst = MemoryRow(dest, source.Header->biHeight - 1 - i);
  for (int j = 0; j < w; ++j)
    CopyPixel<kBytes>(dst + static_cast<std::int64_t>(w - 1 - j) * kBytes,
                      src + static_cast<std::int64_t>(j) * kBytes);
}

template <int kBytes>
void RotateRows(const TDibImage& source, const TDibImage& dest, int code, int i0, int i1) {
  if (code == kRotate180) {
    for (int i = i0; i < i1; ++i) HalfTurnRow<kBytes>(source, dest, i);
  } else {
    TurnBand<kBytes>(source, dest, i0, i1, code == kRotate90);
  }
}

// Round(v / scale) held to 0..limit - 1.
int NearestSource(int v, float scale, int limit) {
  const long double s = RoundHalfEven(static_cast<long double>(v) / scale);
  return static_cast<int>(std::min<long double>(s, limit - 1));
}

// Consecutive result columns that take consecutive source columns, copied
// with one memcpy each (a whole row when the width is unchanged).
struct TColumnRun {
  std::int64_t target;
  std::int64_t source;
  std::size_t length;
};

std::vector<TColumnRun> ColumnRuns(int width, int sourceWidth, float sx, int bytes) {
  std::vector<TColumnRun> runs;
  for (int j = 0; j < width; ++j) {
    const std::int64_t source = static_cast<std::int64_t>(NearestSource(j, sx, sourceWidth)) * bytes;
    if (!runs.empty() && runs.back().source + static_cast<std::int64_t>(runs.back().length) == source)
      runs.back().length += bytes;
    else
      runs.push_back(TColumnRun{static_cast<std::int64_t>(j) * bytes, source, static_cast<std::size_t>(bytes)});
  }
  return runs;
}

}  // namespace

int RotateImage(const TDibImage& source, TDibImage& dest, int code,
                const TProgressCallback& progress) {
  assert(code >= kRotate90 && code <= kRotate270);
  const int w = source.Header->biWidth;
  const int h = source.Header->biHeight;
  const bool quarter = code != kRotate180;
  if (!CreateResult(source, quarter ? h : w, quarter ? w : h, quarter, dest))
    return kGeometryOutOfMemory;
  const int bytes = CopiedBytesPerPixel(*source.Header);
  constexpr int kBand = 32;
  for (int i0 = 0; i0 < h; i0 += kBand) {
    const int i1 = std::min(i0 + kBand, h);
    if (bytes == 3) RotateRows<3>(source, dest, code, i0, i1);
    if (bytes == 1) RotateRows<1>(source, dest, code, i0, i1);
    if (!ReportRows(progress, i0, i1, h, dest)) return kGeometryCancelled;
  }
  return kGeometryDone;
}

int ResizeImage(const TDibImage& source, int width, int height, TDibImage& dest,
                const TProgressCallback& progress) {
  assert(width >= 1 && height >= 1);
  const int w = source.Header->biWidth;
  const int h = source.Header->biHeight;
  if (!CreateResult(source, width, height, false, dest)) return kGeometryOutOfMemory;
  const float sx = static_cast<float>(static_cast<long double>(width) / w);
  const float sy = static_cast<float>(static_cast<long double>(height) / h);
  const int bytes = CopiedBytesPerPixel(*source.Header);
  const std::vector<TColumnRun> runs = ColumnRuns(width, w, sx, bytes);
  int previousRow = -1;
  for (int i = 0; i < height; ++i) {
    const int sourceRow = NearestSource(i, sy, h);
    std::uint8_t* dst = MemoryRow(dest, i);
    if (bytes != 0 && sourceRow == previousRow) {
      std::memcpy(dst, MemoryRow(dest, i - 1), static_cast<std::size_t>(width) * bytes);
    } else if (bytes != 0) {
      const std::uint8_t* src = MemoryRow(source, sourceRow);
      for (const TColumnRun& run : runs) std::memcpy(dst + run.target, src + run.source, run.length);
    }
    previousRow = sourceRow;
    if (!ReportRows(progress, i, i + 1, height, dest)) return kGeometryCancelled;
  }
  return kGeometryDone;
}

int CutImage(const TDibImage& source, const TRect& rect, TDibImage& dest,
             const TProgressCallback& progress) {
  assert(rect.Left < rect.Right && rect.Top < rect.Bottom && RectInsideImage(rect, source));
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  if (!CreateResult(source, width, height, false, dest)) return kGeometryOutOfMemory;
  const int bytes = CopiedBytesPerPixel(*source.Header);
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    if (bytes != 0)
      std::memcpy(DibRow(dest, y - rect.Top),
                  DibRow(source, y) + static_cast<std::int64_t>(rect.Left) * bytes,
                  static_cast<std::size_t>(width) * bytes);
    if (!ReportRows(progress, y - rect.Top, y - rect.Top + 1, height, dest))
      return kGeometryCancelled;
  }
  return kGeometryDone;
}

TRect ThumbnailRect(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t width,
                    std::int32_t height, bool keepProportions, int hAlign, int vAlign) {
  std::int32_t dw = width, dh = height;
  if (keepProportions) {
    const float fx = static_cast<float>(static_cast<long double>(width) / imageWidth);
    const float fy = static_cast<float>(static_cast<long double>(height) / imageHeight);
    const float s = fx < fy ? fx : fy;
    // At least one pixel, so that a very long, thin picture still shows.
    dw = std::max<std::int32_t>(1, static_cast<std::int32_t>(RoundHalfEven(imageWidth * static_cast<long double>(s))));
    dh = std::max<std::int32_t>(1, static_cast<std::int32_t>(RoundHalfEven(imageHeight * static_cast<long double>(s))));
  }
  auto offset = [](int align, std::int32_t room) {
    if (align == kAlignEnd) return room;
    if (align == kAlignCentre) return room / 2;
    return 0;
  };
  const std::int32_t left = offset(hAlign, width - dw);
  const std::int32_t top = offset(vAlign, height - dh);
  return TRect{left, top, left + dw, top + dh};
}

int MakeThumbnailImage(const TDibImage& source, std::int32_t width, std::int32_t height,
                       bool keepProportions, int hAlign, int vAlign, TDibImage& resized,
                       TRect& drawn) {
  drawn = ThumbnailRect(source.Header->biWidth, source.Header->biHeight, width, height,
                        keepProportions, hAlign, vAlign);
  return ResizeImage(source, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top, resized, {}) ==
                 kGeometryDone
             ? kGeometryDone
             : kGeometryOutOfMemory;
}

}  // namespace velmora
