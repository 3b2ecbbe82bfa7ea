/*
 * Tests the geometry kernels that build a new picture from an old one: quarter and half turns,
 * nearest-neighbour resizing, cutting out a rectangle, and thumbnail placement. Each kernel fills
 * a fresh TDibImage and returns kGeometryDone, kGeometryCancelled or kGeometryOutOfMemory; on
 * cancel or failure the result is left empty. Small numbered pictures make every expected pixel
 * readable, and random pictures check that turns undo each other.
 */
#include "engine/Geometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestPictures.h"
#include "engine/ImageRows.h"

namespace velmora {
namespace {

using testing::AllPixels;
using testing::GetPixel;
using testing::MakePicture;
using testing::RandomPicture;

// Pixel (x, y) numbered so that every pixel of a small picture differs.
TRGBPixel Numbered(int x, int y) { return MakeRGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7); }

DibHolder NumberedPicture(int width, int height) {
  DibHolder picture = MakePicture(width, height);
  // The horizontal and vertical resolutions differ, so a quarter turn can be seen to swap them.
  picture.Get().Header->biXPelsPerMeter = 100;
  picture.Get().Header->biYPelsPerMeter = 200;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) testing::SetPixel(picture.Get(), x, y, Numbered(x, y));
  return picture;
}

// Runs one rotation with no progress callback and hands the result to a holder.
DibHolder Rotated(const TDibImage& source, int code) {
  TDibImage dest;
  EXPECT_EQ(RotateImage(source, dest, code, {}), kGeometryDone);
  return DibHolder(dest);
}

TEST(RotateImage, QuarterTurnsMapPicturePixels) {
  DibHolder source = NumberedPicture(3, 2);
  // The expected corners show kRotate90 turning clockwise: the result's top row is the source's
  // left column read upward, so its top-left is Numbered(0, 1); kRotate270 turns the other way.
  const struct {
    int code, width, height;
    int xPels;
    TRGBPixel topLeft, topRight;
  } cases[] = {
      {kRotate90, 2, 3, 200, Numbered(0, 1), Numbered(0, 0)},
      {kRotate180, 3, 2, 100, Numbered(2, 1), Numbered(0, 1)},
      {kRotate270, 2, 3, 200, Numbered(2, 0), Numbered(2, 1)},
  };
  for (const auto& c : cases) {
    DibHolder result = Rotated(source.Get(), c.code);
    const TBitmapInfoHeader& h = *result.Get().Header;
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biXPelsPerMeter, c.xPels);
    EXPECT_EQ(GetPixel(result.Get(), 0, 0), c.topLeft) << c.code;
    EXPECT_EQ(GetPixel(result.Get(), c.width - 1, 0), c.topRight) << c.code;
  }
  EXPECT_EQ(source.Get().Header->biWidth, 3);  // source header intact
  EXPECT_EQ(source.Get().Header->biXPelsPerMeter, 100);
}

TEST(RotateImage, TurnsCancelOut) {
  // Several bands of rows and tiles of columns; a width of 36 leaves no row
  // padding, 37 leaves some.
  for (int width : {36, 37}) {
    DibHolder source = RandomPicture(width, 70, 3);
    DibHolder half = Rotated(source.Get(), kRotate180);
    DibHolder back = Rotated(half.Get(), kRotate180);
    EXPECT_EQ(AllPixels(back.Get()), AllPixels(source.Get()));
    DibHolder quarter = Rotated(source.Get(), kRotate90);
    DibHolder undone = Rotated(quarter.Get(), kRotate270);
    EXPECT_EQ(AllPixels(undone.Get()), AllPixels(source.Get()));
    DibHolder threeQuarters = Rotated(source.Get(), kRotate270);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < width; ++x) {
        // A clockwise quarter turn sends (x, y) to (69 − y, x) in a 70-row source; three quarters
        // send it to (y, width − 1 − x).
        ASSERT_EQ(GetPixel(quarter.Get(), 69 - y, x), GetPixel(source.Get(), x, y));
        ASSERT_EQ(GetPixel(threeQuarters.Get(), y, width - 1 - x), GetPixel(source.Get(), x, y));
      }
  }
}

TEST(RotateImage, EightBitPicturesCarryTheirPalette) {
  TDibImage image;
  // The header is followed by a 256-entry palette of 4 bytes each, all in one block.
  const std::size_t block = kInfoHeaderSize + 256 * 4;
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(block));
  std::memset(image.Header, 0, block);
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = 3;
  image.Header->biHeight = 2;
  image.Header->biPlanes = 1;
  image.Header->biBitCount = 8;
  // A marker in palette entry 1, checked again after the turn.
  reinterpret_cast<std::uint8_t*>(image.Header)[kInfoHeaderSize + 5] = 77;
  ASSERT_TRUE(AllocateDibSection(image));
  DibHolder source(image);
  // Three one-byte pixels pad to 4-byte rows, so bytes 3 and 7 are padding that the checks skip.
  for (int i = 0; i < 8; ++i) image.Bits[i] = static_cast<std::uint8_t>(i);  // rows 0..3, 4..7
  DibHolder result = Rotated(source.Get(), kRotate180);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(result.Get().Header)[kInfoHeaderSize + 5], 77);
  const std::uint8_t* bits = result.Get().Bits;
  // A half turn reverses both rows and columns: the first row out holds the second row in,
  // backwards.
  EXPECT_EQ((std::vector<int>{bits[0], bits[1], bits[2], bits[4], bits[5], bits[6]}),
            (std::vector<int>{6, 5, 4, 2, 1, 0}));
  DibHolder turned = Rotated(source.Get(), kRotate90);
  const std::uint8_t* top = DibRow(turned.Get(), 0);
  EXPECT_EQ((std::vector<int>{top[0], top[1]}), (std::vector<int>{0, 4}));  // bottom-left, top-left
}

TEST(ResizeImage, NearestColumnsAndMemoryRows) {
  // Columns and memory rows are chosen the same way, counting from the first; since picture row 0
  // is stored last, a resize from 2 to 5 maps columns 0,0,1,1,1 but picture rows 0,0,0,1,1.
  const struct {
    int w, h, newW, newH;
    std::vector<int> columns;  // source columns of the result's columns
    std::vector<int> rows;     // source picture rows of the result's picture rows
  } cases[] = {
      {4, 4, 2, 2, {0, 2}, {1, 3}},  // memory rows 0 and 2 are picture rows 3 and 1
      {2, 2, 5, 5, {0, 0, 1, 1, 1}, {0, 0, 0, 1, 1}},
      {3, 1, 3, 1, {0, 1, 2}, {0}},
  };
  for (const auto& c : cases) {
    DibHolder source = NumberedPicture(c.w, c.h);
    TDibImage dest;
    ASSERT_EQ(ResizeImage(source.Get(), c.newW, c.newH, dest, {}), kGeometryDone);
    DibHolder result(dest);
    for (int y = 0; y < c.newH; ++y)
      for (int x = 0; x < c.newW; ++x)
        EXPECT_EQ(GetPixel(dest, x, y), Numbered(c.columns[x], c.rows[y]))
            << c.w << "->" << c.newW << " at " << x << "," << y;
  }
}

TEST(CutImage, CopiesTheRectangle) {
  DibHolder source = NumberedPicture(5, 4);
  const struct {
    TRect rect;
  } cases[] = {{{0, 0, 1, 1}}, {{1, 2, 5, 4}}, {{0, 0, 5, 4}}};
  for (const auto& c : cases) {
    TDibImage dest;
    ASSERT_EQ(CutImage(source.Get(), c.rect, dest, {}), kGeometryDone);
    DibHolder result(dest);
    // Right and bottom are exclusive, so the result is Right − Left by Bottom − Top.
    EXPECT_EQ(dest.Header->biWidth, c.rect.Right - c.rect.Left);
    EXPECT_EQ(dest.Header->biHeight, c.rect.Bottom - c.rect.Top);
    for (int y = c.rect.Top; y < c.rect.Bottom; ++y)
      for (int x = c.rect.Left; x < c.rect.Right; ++x)
        EXPECT_EQ(GetPixel(dest, x - c.rect.Left, y - c.rect.Top), Numbered(x, y));
  }
}

TEST(GeometryKernels, CancelFreesTheResult) {
  DibHolder source = RandomPicture(6, 40, 5);
  using Run = std::function<int(TDibImage&, const TProgressCallback&)>;
  const Run runs[] = {
      [&](TDibImage& d, const TProgressCallback& p) { return RotateImage(source.Get(), d, kRotate90, p); },
      [&](TDibImage& d, const TProgressCallback& p) { return RotateImage(source.Get(), d, kRotate180, p); },
      [&](TDibImage& d, const TProgressCallback& p) { return ResizeImage(source.Get(), 3, 20, d, p); },
      [&](TDibImage& d, const TProgressCallback& p) { return CutImage(source.Get(), TRect{1, 0, 5, 20}, d, p); },
  };
  for (const Run& run : runs) {
    std::vector<float> calls;
    TDibImage dest;
    // The callback allows two calls and refuses the third; every result here has at least 6 rows.
    EXPECT_EQ(run(dest, [&](float f) {
                calls.push_back(f);
                return calls.size() < 3;
              }),
              kGeometryCancelled);
    // A cancelled kernel leaves no result behind: both header and bits are null.
    EXPECT_EQ(dest.Header, nullptr);
    EXPECT_EQ(dest.Bits, nullptr);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[0] * 2, calls[1]);  // once per row, in order
  }
}

TEST(GeometryKernels, UncreatableResultGivesOutOfMemory) {
  DibHolder source = RandomPicture(4, 4, 6);
  TDibImage dest;
  // A width past kMaxDibDimension cannot be created: the call reports out of memory, leaves dest
  // empty and leaves the source as it was.
  EXPECT_EQ(ResizeImage(source.Get(), kMaxDibDimension + 1, 1, dest, {}), kGeometryOutOfMemory);
  EXPECT_EQ(dest.Header, nullptr);
  EXPECT_EQ(source.Get().Header->biWidth, 4);
}

TEST(ThumbnailRect, ProportionsAndAlignment) {
  // 200 by 100 in a 100 box keeps its proportions at 100 by 50, placed by the alignments at top 0,
  // 25 or 50; without keeping proportions the whole box is used.
  const struct {
    int imageW, imageH, w, h;
    bool keep;
    int hAlign, vAlign;
    TRect expected;
  } cases[] = {
      {200, 100, 100, 100, true, kAlignCentre, kAlignCentre, {0, 25, 100, 75}},
      {200, 100, 100, 100, true, kAlignEnd, kAlignEnd, {0, 50, 100, 100}},
      {200, 100, 100, 100, true, kAlignStart, kAlignStart, {0, 0, 100, 50}},
      {100, 300, 100, 100, true, kAlignCentre, kAlignCentre, {33, 0, 66, 100}},  // Round(33.33) wide, (100 - 33) / 2
      {200, 100, 100, 100, false, kAlignCentre, kAlignCentre, {0, 0, 100, 100}},
      {1, 10000, 100, 100, true, kAlignStart, kAlignStart, {0, 0, 1, 100}},  // never narrower than a pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbnailRect(c.imageW, c.imageH, c.w, c.h, c.keep, c.hAlign, c.vAlign), c.expected)
        << c.imageW << "x" << c.imageH;
}

TEST(MakeThumbnailImage, ResizesToTheDrawnRectangle) {
  DibHolder source = RandomPicture(200, 100, 8);
  TDibImage resized;
  TRect drawn;
  ASSERT_EQ(MakeThumbnailImage(source.Get(), 100, 100, true, kAlignCentre, kAlignCentre, resized, drawn),
            kGeometryDone);
  DibHolder owner(resized);
  EXPECT_EQ(drawn, (TRect{0, 25, 100, 75}));
  EXPECT_EQ(resized.Header->biWidth, 100);
  EXPECT_EQ(resized.Header->biHeight, 50);
}

TEST(GeometryKernels, LargeSizesDoNotOverflow) {
  TBitmapInfoHeader header{};
  header.biWidth = 40000;
  header.biHeight = 30000;
  header.biBitCount = 24;
  // Rows are 120000 bytes with no padding, and picture row 0 starts at the last of the 30000
  // memory rows.
  EXPECT_EQ(RowOffset(header, 0), std::int64_t{29999} * 120000);  // past 2^31
  // 400 by 300 centred in the 400 box starts 50 down.
  EXPECT_EQ(ThumbnailRect(40000, 30000, 400, 400, true, kAlignCentre, kAlignCentre), (TRect{0, 50, 400, 350}));
}

}  // namespace
}  // namespace velmora
