/*
 * Checks how a zoomed DIB picture becomes a QImage, how single pixels and palette entries are
 * read, and how the named cursors are drawn. The pixel tests build pictures whose contents encode
 * their own coordinates, or that point into a short palette, so every expected colour can be
 * computed from where it was sampled. The cursor tests share one QGuiApplication, made once for
 * the suite, because QCursor pixmaps need a running GUI application.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include "TestPictures.h"
#include "windows/Cursors.h"
#include "windows/DibPixels.h"
#include "windows/ZoomedRender.h"

namespace velmora {
namespace {

using testing::MakeCoordinatePicture;
using testing::MakePicture;

// Matches the coordinate picture's encoding: red is x, green is y and blue is x + y, each kept to
// its low eight bits.
QRgb CoordinateColor(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF); }

struct RenderCase {
  int zoom;
  TRect canvas;
};

TEST(ZoomedRender, EveryCanvasPixelShowsTheImagePixelItCovers) {
  DibHolder picture(MakeCoordinatePicture(37, 23));
  // Each canvas is in zoomed coordinates: at 16:1 the 37 x 23 picture covers 592 x 368, and at 1:2
  // it covers 18 x 11 because 37 / 2 and 23 / 2 truncate.
  const RenderCase cases[] = {
      {1, {0, 0, 37, 23}}, {4, {8, 4, 40, 20}}, {16, {0, 0, 592, 368}},
      {-2, {0, 0, 18, 11}}, {-3, {2, 1, 12, 7}}, {-16, {0, 0, 2, 1}},
  };
  for (const RenderCase& c : cases) {
    const QImage out = RenderZoomedRect(picture.Get(), c.zoom, c.canvas);
    ASSERT_EQ(out.width(), c.canvas.Right - c.canvas.Left) << c.zoom;
    ASSERT_EQ(out.height(), c.canvas.Bottom - c.canvas.Top) << c.zoom;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        const int cx = c.canvas.Left + x;
        const int cy = c.canvas.Top + y;
        // Zoomed in at n:1, n canvas pixels share one image pixel. Zoomed out at 1:n, canvas pixel
        // c shows image pixel c·n, the first of its block, so at 1:3 canvas (2, 1) shows image
        // pixel (6, 3).
        const int ix = c.zoom > 0 ? cx / c.zoom : cx * -c.zoom;
        const int iy = c.zoom > 0 ? cy / c.zoom : cy * -c.zoom;
        ASSERT_EQ(out.pixel(x, y), CoordinateColor(ix, iy))
            << "zoom " << c.zoom << " at " << cx << "," << cy;
      }
  }
}

TEST(ZoomedRender, PalettePicturesAndUnknownDepths) {
  const std::vector<TRGBPixel> palette = {MakeRGB(10, 20, 30), MakeRGB(200, 100, 50),
                                          MakeRGB(1, 2, 3)};
  DibHolder eight = MakePicture(3, 1, 8, palette);
  DibRow(eight.Get(), 0)[0] = 1;
  DibRow(eight.Get(), 0)[1] = 2;
  DibRow(eight.Get(), 0)[2] = 200;  // beyond the palette: black
  QImage out = RenderZoomedRect(eight.Get(), 1, TRect{0, 0, 3, 1});
  EXPECT_EQ(out.pixel(0, 0), qRgb(200, 100, 50));
  EXPECT_EQ(out.pixel(1, 0), qRgb(1, 2, 3));
  EXPECT_EQ(out.pixel(2, 0), qRgb(0, 0, 0));

  DibHolder four = MakePicture(3, 1, 4, palette);
  // Four-bit pixels pack two to a byte, high nibble first: 0x12 gives pixel 0 index 1 and pixel 1
  // index 2, and the zero byte 1 gives pixel 2 index 0.
  DibRow(four.Get(), 0)[0] = 0x12;
  DibRow(four.Get(), 0)[1] = 0x00;
  // At 2:1 each image pixel fills 2 x 2 canvas pixels, so canvas x 0, 3 and 5 fall on image pixels
  // 0, 1 and 2.
  out = RenderZoomedRect(four.Get(), 2, TRect{0, 0, 6, 2});
  EXPECT_EQ(out.pixel(0, 1), qRgb(200, 100, 50));
  EXPECT_EQ(out.pixel(3, 0), qRgb(1, 2, 3));
  EXPECT_EQ(out.pixel(5, 1), qRgb(10, 20, 30));

  DibHolder sixteen = MakePicture(2, 2, 16);
  out = RenderZoomedRect(sixteen.Get(), 1, TRect{0, 0, 2, 2});
  // A 16-bit picture is expected to render as black.
  EXPECT_EQ(out.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(DibPixels, ReadsTwentyFourEightAndFourBitPixels) {
  DibHolder rgb(MakeCoordinatePicture(20, 10));
  TRGBPixel color;
  ASSERT_TRUE(ReadDibPixel(rgb.Get(), 7, 3, color));
  EXPECT_EQ(color, MakeRGB(7, 3, 10));
  // Reads past the width or above row 0 return false.
  EXPECT_FALSE(ReadDibPixel(rgb.Get(), 20, 3, color));
  EXPECT_FALSE(ReadDibPixel(rgb.Get(), 0, -1, color));

  const std::vector<TRGBPixel> palette = {MakeRGB(10, 20, 30), MakeRGB(200, 100, 50),
                                          MakeRGB(1, 2, 3)};
  DibHolder four = MakePicture(5, 2, 4, palette);
  DibRow(four.Get(), 1)[1] = 0x21;  // pixels 2 and 3 of row 1
  // Row 1's byte 0x21 holds index 2 for pixel 2 and index 1 for pixel 3; row 0 stays zero and so
  // reads palette entry 0.
  ASSERT_TRUE(ReadDibPixel(four.Get(), 2, 1, color));
  EXPECT_EQ(color, MakeRGB(1, 2, 3));
  ASSERT_TRUE(ReadDibPixel(four.Get(), 3, 1, color));
  EXPECT_EQ(color, MakeRGB(200, 100, 50));
  ASSERT_TRUE(ReadDibPixel(four.Get(), 3, 0, color));
  EXPECT_EQ(color, MakeRGB(10, 20, 30));
}

TEST(DibPixels, PaletteNeverReadsPastTheHeaderBlock) {
  // The header claims 256 colours but the block holds two.
  DibHolder eight = MakePicture(1, 1, 8, {MakeRGB(1, 1, 1), MakeRGB(2, 2, 2)});
  eight.Get().Header->biClrUsed = 256;
  // The count is limited by the size of the header block. An index beyond it reads as a default
  // TRGBPixel rather than memory past the block.
  EXPECT_EQ(DibPaletteEntryCount(eight.Get()), 2);
  EXPECT_EQ(DibPaletteColor(eight.Get(), 255), TRGBPixel{});
  EXPECT_EQ(DibPaletteColor(eight.Get(), 1), MakeRGB(2, 2, 2));
}

class CursorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // argc and argv are static because QGuiApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "cursor_test";
    static char* argv[] = {name, nullptr};
    // An instance left by an earlier suite is reused, so that no second application is created.
    if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
  }
  static inline QGuiApplication* app_ = nullptr;
};

TEST_F(CursorTest, EveryNamedCursorIsDrawnWithItsHotSpotOnTheShape) {
  const char* names[] = {"ZOOMIN", "ZOOMOUT", "CROSSW", "CROSSB", "CROSSG",
                         "CROSSRECT", "FROMIMAGE", "CROSSA", "CLIPPERS"};
  std::vector<QImage> images;
  for (const char* name : names) {
    const QCursor cursor = NamedCursor(name);
    const QImage image = cursor.pixmap().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    const QPoint hot = cursor.hotSpot();
    ASSERT_TRUE(image.rect().contains(hot)) << name;
    // The point of action is marked: opaque there or right beside it.
    bool marked = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        marked |= image.rect().contains(hot + QPoint(dx, dy)) &&
                  qAlpha(image.pixel(hot + QPoint(dx, dy))) == 255;
    EXPECT_TRUE(marked) << name;
    // Comparing each image with every earlier one asserts that the nine cursors are pairwise
    // distinct.
    for (const QImage& other : images) EXPECT_NE(image, other) << name;
    images.push_back(image);
  }
  // An unknown name falls back to the arrow shape, and tmNone maps to an empty name.
  EXPECT_EQ(NamedCursor("NOSUCH").shape(), Qt::ArrowCursor);
  EXPECT_EQ(ToolModeCursorName(tmNone), QString());
  EXPECT_EQ(ToolModeCursorName(tmExternalArea), QString("CROSSA"));
  EXPECT_EQ(ToolModeCursorName(tmCutFragment), QString("CLIPPERS"));
}

}  // namespace
}  // namespace velmora
