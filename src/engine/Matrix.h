#pragma once
// One-bit-per-pixel mask of a picture: which pixels an operation may touch.
//
// Layout: row y holds DibRowStride(Width) bytes (bits padded to 32), pixel x
// is bit 7 - x % 8 of byte x / 8 (most significant bit = leftmost pixel).
// All rows lie in one zero-filled block in bottom-up order like DIB rows:
// Rows[Height - 1] is the start of the block and Rows[0] its last row. The
// spare bits after Width are always clear. Copies of the record share the
// rows; exactly one holder calls FreeBitMatrix.

#include <cstdint>

#include "imaging/Procs.h"

namespace velmora {

struct TBitMatrix {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint8_t** Rows = nullptr;
};

// Bytes per mask row for a width.
int BitMatrixRowBytes(std::int32_t width);

// With Width and Height set (both >= 1): allocates the row table and the
// cleared bit block. False, with Rows nullptr, when memory is short or the
// size is not positive.
bool AllocBitMatrix(TBitMatrix& mask);

// Frees the rows of an allocated matrix; a matrix without rows is left alone.
void FreeBitMatrix(TBitMatrix& mask);

inline bool MaskBit(const TBitMatrix& mask, int x, int y) {
  return (mask.Rows[y][x >> 3] >> (7 - (x & 7))) & 1;
}

// Sets (value true) or clears every bit of the rectangle (nullptr = whole
// matrix); the rectangle is normalised and inside the matrix.
void SetMaskRect(const TBitMatrix& mask, const TRect* rect, bool value);

// With w = n + 1 (n in 0..7): clears horizontal runs of set bits in chunks
// of w, scanning each row of the rectangle from its left edge. A run of
// length L >= w loses its first w * (L / w) pixels and keeps the last
// L % w; shorter runs stay. A chunk starts inside the rectangle but may end
// past its right edge; it never reaches past the row's last pixel.
void ClearMaskRuns(const TBitMatrix& mask, const TRect* rect, std::uint8_t n);

}  // namespace velmora
