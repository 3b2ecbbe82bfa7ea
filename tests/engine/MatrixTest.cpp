/*
 * Checks the bit mask matrix: its memory layout, setting and clearing rectangles, and
 * ClearMaskRuns. The layout is one block with rows padded to 32 bits and row 0 at the highest
 * address. From the cases, ClearMaskRuns clears runs of n+1 set pixels whose chunks start inside
 * the rectangle, left to right. `Mask` owns one matrix and reads and writes it as sets of x
 * positions. `ReferenceClearRuns` scans every window literally, and a randomized test compares it
 * with the real function.
 */
#include "engine/Matrix.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace velmora {
namespace {

// Allocates in the constructor and frees in the destructor. An allocation failure is reported as a
// failed expectation instead of being thrown.
class Mask {
 public:
  Mask(int width, int height) {
    m_.Width = width;
    m_.Height = height;
    EXPECT_TRUE(AllocBitMatrix(m_));
  }
  ~Mask() { FreeBitMatrix(m_); }
  TBitMatrix& Get() { return m_; }

  // Writes one pixel at a time through a 1×1 rectangle, so the helper uses the same SetMaskRect
  // path as the code under test.
  void SetPixels(int y, const std::set<int>& xs) {
    for (int x : xs) {
      const TRect one{x, y, x + 1, y + 1};
      SetMaskRect(m_, &one, true);
    }
  }
  std::set<int> SetPixels(int y) const {
    std::set<int> xs;
    for (int x = 0; x < m_.Width; ++x)
      if (MaskBit(m_, x, y)) xs.insert(x);
    return xs;
  }
  // Counts every bit of every row byte, padding included, so a stray spare bit shows up as an
  // extra count.
  int CountSetBits() const {
    int count = 0;
    const int rowBytes = BitMatrixRowBytes(m_.Width);
    for (int y = 0; y < m_.Height; ++y)
      for (int i = 0; i < rowBytes; ++i) count += __builtin_popcount(m_.Rows[y][i]);
    return count;
  }

 private:
  TBitMatrix m_;
};

std::set<int> Range(int from, int to) {
  std::set<int> xs;
  for (int x = from; x <= to; ++x) xs.insert(x);
  return xs;
}

// 33 pixels need 5 bytes, which round up to 8; 32 pixels fit exactly in 4. Row 0 lies 8 bytes
// above row 1, so rows run bottom-up in one block.
TEST(BitMatrix, RowsArePaddedTo32BitsInOneBottomUpBlock) {
  EXPECT_EQ(BitMatrixRowBytes(33), 8);
  EXPECT_EQ(BitMatrixRowBytes(32), 4);
  Mask mask(33, 3);
  const TBitMatrix& m = mask.Get();
  EXPECT_EQ(m.Rows[1], m.Rows[2] + 8);
  EXPECT_EQ(m.Rows[0], m.Rows[1] + 8);
  EXPECT_EQ(mask.CountSetBits(), 0);
}

TEST(BitMatrix, WholeMatrixSetsNoSpareBit) {
  Mask mask(33, 3);
  SetMaskRect(mask.Get(), nullptr, true);
  EXPECT_EQ(mask.CountSetBits(), 33 * 3);
  // Bits run most significant first. Of byte 4, only pixel 32 is set, so the 7 spare bits stay
  // clear.
  EXPECT_EQ(mask.Get().Rows[0][4], 0x80);  // pixel 32 is the top bit of byte 4
  SetMaskRect(mask.Get(), nullptr, false);
  EXPECT_EQ(mask.CountSetBits(), 0);
}

TEST(BitMatrix, RectangleChangesOnlyItsOwnBits) {
  Mask mask(40, 2);
  // Right and bottom are exclusive, so this sets pixels 6..9 of row 1. Pixels 6 and 7 are the low
  // two bits of byte 0 (0x03); pixels 8 and 9 are the top two bits of byte 1 (0xC0).
  const TRect r{6, 1, 10, 2};
  SetMaskRect(mask.Get(), &r, true);
  EXPECT_EQ(mask.Get().Rows[1][0], 0x03);
  EXPECT_EQ(mask.Get().Rows[1][1], 0xC0);
  EXPECT_EQ(mask.Get().Rows[0][0], 0x00);
  SetMaskRect(mask.Get(), nullptr, true);
  const TRect inner{7, 0, 30, 1};
  SetMaskRect(mask.Get(), &inner, false);
  EXPECT_EQ(mask.SetPixels(0), [] {
    std::set<int> xs = Range(0, 6);
    for (int x : Range(30, 39)) xs.insert(x);
    return xs;
  }());
}

// Runs are cleared in chunks of n+1 pixels. With n = 2, the run 10..19 loses 10..18 and keeps 19,
// the run 4..7 keeps 7, and the pair 0,1 is too short to touch. With n = 0, every set pixel goes.
TEST(BitMatrix, ClearMaskRunsKeepsRemaindersAndShortRuns) {
  const struct {
    int n;
    std::set<int> before;
    std::set<int> after;
  } cases[] = {
      {2, [] {
         std::set<int> s = Range(0, 1);
         for (int x : Range(4, 7)) s.insert(x);
         for (int x : Range(10, 19)) s.insert(x);
         return s;
       }(),
       {0, 1, 7, 19}},
      {0, Range(3, 20), {}},
      {7, Range(0, 6), Range(0, 6)},       // shorter than 8
      {7, Range(0, 8), {8}},               // 8 cleared, 1 left
      {2, Range(6, 8), {}},                // crosses a byte boundary
      {2, Range(37, 39), {}},              // a chunk ending on the last pixel
  };
  for (const auto& c : cases) {
    Mask mask(40, 1);
    mask.SetPixels(0, c.before);
    ClearMaskRuns(mask.Get(), nullptr, static_cast<std::uint8_t>(c.n));
    EXPECT_EQ(mask.SetPixels(0), c.after) << "n = " << c.n;
  }
}

TEST(BitMatrix, ClearMaskRunsStartsChunksInsideTheRectangleOnly) {
  Mask mask(32, 2);
  SetMaskRect(mask.Get(), nullptr, true);
  // The rectangle covers pixels 4..9 of row 1 only.
  const TRect r{4, 1, 10, 2};
  ClearMaskRuns(mask.Get(), &r, 2);
  // Chunks start at 4 and 7 (both inside), each 3 long; a chunk at 10 would
  // start outside.
  std::set<int> expected = Range(0, 3);
  for (int x : Range(10, 31)) expected.insert(x);
  EXPECT_EQ(mask.SetPixels(1), expected);
  EXPECT_EQ(mask.SetPixels(0), Range(0, 31));
}

TEST(BitMatrix, ClearMaskRunsNeverReachesIntoTheNextRow) {
  // Rows of 32 pixels have no spare bits: the bytes after row 1 are row 0.
  Mask mask(32, 2);
  SetMaskRect(mask.Get(), nullptr, true);
  // The chunk starting at 30 would need pixel 32, which does not exist in a 32-pixel row, so 30
  // and 31 stay set.
  const TRect bottom{0, 1, 32, 2};
  ClearMaskRuns(mask.Get(), &bottom, 2);
  EXPECT_EQ(mask.SetPixels(1), Range(30, 31));
  EXPECT_EQ(mask.SetPixels(0), Range(0, 31));
}

// The run clearing done literally: every window start in the rectangle,
// left to right.
void ReferenceClearRuns(Mask& mask, int y, int left, int right, int n) {
  // The window is n+1 pixels wide and must fit inside the row. Erasing as the scan goes means a
  // pixel cleared by one window cannot complete a later window, which gives the greedy chunks the
  // cases expect.
  const int w = n + 1;
  std::set<int> bits = mask.SetPixels(y);
  for (int x = left; x < right; ++x) {
    bool all = x + w <= mask.Get().Width;
    for (int k = 0; k < w && all; ++k) all = bits.count(x + k) != 0;
    if (all)
      for (int k = 0; k < w; ++k) bits.erase(x + k);
  }
  // The whole row is cleared before `bits` is written back, so the row ends up holding exactly
  // `bits`.
  const TRect row{0, y, mask.Get().Width, y + 1};
  SetMaskRect(mask.Get(), &row, false);
  mask.SetPixels(y, bits);
}

// A fixed seed makes the 300 rounds repeatable. Rows are 1 to 70 pixels wide with about four in
// five pixels set, and n runs from 0 to 7.
TEST(BitMatrix, ClearMaskRunsMatchesTheLiteralScan) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    const int width = 1 + static_cast<int>(random() % 70);
    const int n = static_cast<int>(random() % 8);
    Mask actual(width, 1), expected(width, 1);
    std::set<int> bits;
    for (int x = 0; x < width; ++x)
      if (random() % 5 != 0) bits.insert(x);
    actual.SetPixels(0, bits);
    expected.SetPixels(0, bits);
    const int left = static_cast<int>(random() % width);
    // `right` falls in [left, width], so empty rectangles are tested too.
    const int right = left + static_cast<int>(random() % (width - left + 1));
    const TRect r{left, 0, right, 1};
    ClearMaskRuns(actual.Get(), &r, static_cast<std::uint8_t>(n));
    ReferenceClearRuns(expected, 0, left, right, n);
    ASSERT_EQ(actual.SetPixels(0), expected.SetPixels(0)) << "round " << round;
  }
}

// A matrix with no rows can be freed, and Rows stays null.
TEST(BitMatrix, FreeWithoutRowsDoesNothing) {
  TBitMatrix m{10, 10, nullptr};
  FreeBitMatrix(m);
  EXPECT_EQ(m.Rows, nullptr);
}

}  // namespace
}  // namespace velmora
