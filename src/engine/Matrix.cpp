/*
 * Allocates, frees and edits the one-bit masks of Matrix.h. AllocBitMatrix lays the rows bottom-up
 * in one cleared block, so FreeBitMatrix finds that block at Rows[Height - 1]. SetMaskRect and
 * ClearMaskRuns both check their rectangle through MatrixRect and change bits with SetRowBits,
 * which masks the partial bytes at the ends of a span and memsets the whole bytes between; FindBit
 * likewise skips whole bytes that cannot match.
 */
#include "engine/Matrix.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "imaging/DibImage.h"

namespace velmora {
namespace {

TRect MatrixRect(const TBitMatrix& mask, const TRect* rect) {
  TRect r = rect ? *rect : TRect{0, 0, mask.Width, mask.Height};
  NormalizeRect(r);
  assert(r.Left >= 0 && r.Top >= 0 && r.Right <= mask.Width && r.Bottom <= mask.Height);
  return r;
}

// Bits from..to-1 of one byte, most significant bit = pixel 0 of the byte.
std::uint8_t ByteBits(int from, int to) {
  // Example from 2, to 5: 0x3F & ~0x07 = 0x38, the bits of pixels 2, 3 and 4.
  return static_cast<std::uint8_t>((0xFFu >> from) & ~(0xFFu >> to));
}

// Sets or clears pixels left..right-1 of one row, whole bytes at a time.
void SetRowBits(std::uint8_t* row, int left, int right, bool value) {
  if (left >= right) return;
  int first = left >> 3;
  const int last = (right - 1) >> 3;
  auto apply = [&](int byte, std::uint8_t bits) {
    row[byte] = value ? static_cast<std::uint8_t>(row[byte] | bits)
                      : static_cast<std::uint8_t>(row[byte] & ~bits);
  };
  // Example left 3, right 20: byte 0 gets pixels 3..7, byte 1 is filled whole and byte 2 gets
  // pixels 16..19 through ByteBits(0, 4).
  if (first == last) {
    apply(first, ByteBits(left & 7, ((right - 1) & 7) + 1));
    return;
  }
  apply(first, ByteBits(left & 7, 8));
  ++first;
  if (last > first) std::memset(row + first, value ? 0xFF : 0x00, static_cast<size_t>(last - first));
  apply(last, ByteBits(0, ((right - 1) & 7) + 1));
}

bool RowBit(const std::uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// First pixel in from..end-1 whose bit equals `value`, or end.
int FindBit(const std::uint8_t* row, int from, int end, bool value) {
  const std::uint8_t skip = value ? 0x00 : 0xFF;
  int x = from;
  while (x < end) {
    // Only at a byte boundary, where a byte equal to `skip` holds no pixel of the wanted value; a
    // skip may step past `end`, which still returns end.
    if ((x & 7) == 0 && row[x >> 3] == skip) {
      x += 8;
      continue;
    }
    if (RowBit(row, x) == value) return x;
    ++x;
  }
  return end;
}

}  // namespace

int BitMatrixRowBytes(std::int32_t width) { return DibRowStride(width); }

bool AllocBitMatrix(TBitMatrix& mask) {
  // Cleared first so that every false return leaves Rows nullptr.
  mask.Rows = nullptr;
  assert(mask.Width > 0 && mask.Height > 0);
  if (mask.Width <= 0 || mask.Height <= 0) return false;
  const std::int64_t rowBytes = BitMatrixRowBytes(mask.Width);
  const std::uint64_t blockBytes = static_cast<std::uint64_t>(rowBytes) * mask.Height;
  const std::uint64_t tableBytes = sizeof(std::uint8_t*) * static_cast<std::uint64_t>(mask.Height);
  auto** table = static_cast<std::uint8_t**>(AllocGlobalBlock(tableBytes));
  if (!table) return false;
  auto* block = static_cast<std::uint8_t*>(AllocGlobalBlock(blockBytes));
  if (!block) {
    FreeGlobalBlock(table);
    return false;
  }
  // The zero fill keeps the spare bits past Width clear, as the layout requires.
  std::memset(block, 0, blockBytes);
  for (std::int32_t y = 0; y < mask.Height; ++y)
    table[y] = block + static_cast<std::int64_t>(mask.Height - 1 - y) * rowBytes;
  mask.Rows = table;
  return true;
}

void FreeBitMatrix(TBitMatrix& mask) {
  if (!mask.Rows) return;
  FreeGlobalBlock(mask.Rows[mask.Height - 1]);
  FreeGlobalBlock(mask.Rows);
  mask.Rows = nullptr;
}

void SetMaskRect(const TBitMatrix& mask, const TRect* rect, bool value) {
  const TRect r = MatrixRect(mask, rect);
  for (int y = r.Top; y < r.Bottom; ++y) SetRowBits(mask.Rows[y], r.Left, r.Right, value);
}

void ClearMaskRuns(const TBitMatrix& mask, const TRect* rect, std::uint8_t n) {
  assert(n <= 7);
  const TRect r = MatrixRect(mask, rect);
  const int w = n + 1;
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint8_t* row = mask.Rows[y];
    int x = r.Left;
    while (x < r.Right) {
      const int start = FindBit(row, x, r.Right, true);
      if (start >= r.Right) break;
      // Searched to the row's end, not the rectangle's, so a run is measured at its full length.
      const int end = FindBit(row, start, mask.Width, false);
      // Chunks start at start, start + w, ... while inside the rectangle
      // and while a whole chunk still fits in the run.
      const int chunks = std::min((end - start) / w, (r.Right - start + w - 1) / w);
      // Example n = 2 (w 3), a run from 5 to 15 (L 10), Right 9: three chunks fit in the run but
      // only those at 5 and 8 start inside, so pixels 5..10 are cleared.
      SetRowBits(row, start, start + chunks * w, false);
      // Scanning resumes after the run, so its kept tail is not looked at again.
      x = end;
    }
  }
}

}  // namespace velmora
