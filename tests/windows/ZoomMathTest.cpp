/*
 * Pins down the image windows' zoom arithmetic with worked cases. A zoom n > 0 means n:1 and -n
 * means 1:n. Zero and -1 fold into 1:1, so the steps run ... -3, -2, 1, 2, 3 ... within -16 to 16.
 * The cases cover choosing a first zoom that fits the window, stepping, mapping between client,
 * canvas and image coordinates, scrolling, zooming to a rectangle, captions, and snapping repaint
 * rectangles to whole image pixels.
 */
#include <gtest/gtest.h>

#include "windows/ZoomMath.h"

namespace velmora {
namespace {

TEST(ZoomMath, NormalizeZoomFoldsZeroAndMinusOneAndClamps) {
  const struct { int in, out; } cases[] = {
      {0, 1}, {-1, 1}, {1, 1}, {20, 16}, {-40, -16}, {16, 16}, {-16, -16}, {-2, -2}, {5, 5}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeZoom(c.in), c.out) << c.in;
}

TEST(ZoomMath, ScaledExtentTruncatesWhenZoomedOut) {
  // 100 / 3 truncates to 33.
  EXPECT_EQ(ScaledExtent(100, -3), 33);
  EXPECT_EQ(ScaledExtent(100, 4), 400);
  EXPECT_EQ(ScaledExtent(100, 1), 100);
}

TEST(ZoomMath, InitialZoom) {
  const struct {
    int imageWidth, imageHeight, areaWidth, areaHeight;
    int zoom, scaledWidth, scaledHeight;
  } cases[] = {
      // Frames of 8 x 27 throughout.
      {1000, 800, 700, 500, -2, 500, 400},
      {600, 400, 700, 500, 1, 600, 400},
      {692, 473, 700, 500, 1, 692, 473},
      {693, 473, 700, 500, -2, 347, 237},  // rounds up here
      {100000, 100000, 700, 500, -16, 6250, 6250},
      {20001, 10, 700, 500, -16, 1251, 1},
  };
  // The 700 x 500 area minus the 8 x 27 frame leaves 692 x 473. A picture of that size stays 1:1,
  // one column more drops to 1:2, and pictures too big even for 1:16 stop at 1:16. Here the scaled
  // size rounds up: 693 / 2 gives 347 and 20001 / 16 gives 1251.
  for (const auto& c : cases) {
    const TInitialZoom z = InitialZoom(c.imageWidth, c.imageHeight, c.areaWidth,
                                       c.areaHeight, 8, 27);
    EXPECT_EQ(z.Zoom, c.zoom) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(z.ScaledWidth, c.scaledWidth) << c.imageWidth;
    EXPECT_EQ(z.ScaledHeight, c.scaledHeight) << c.imageWidth;
  }
}

TEST(ZoomMath, ZoomStepsRunThroughOneToOne) {
  // Stepping out from 2:1 lands on 1:1, and stepping out from 1:1 lands on 1:2, skipping -1. The
  // ends, 16 and -16, stay put when stepped further.
  EXPECT_EQ(ZoomOutStepValue(1), -2);
  EXPECT_EQ(ZoomOutStepValue(2), 1);
  EXPECT_EQ(ZoomOutStepValue(-3), -4);
  EXPECT_EQ(ZoomOutStepValue(-16), -16);
  EXPECT_EQ(ZoomInStepValue(-2), 1);
  EXPECT_EQ(ZoomInStepValue(1), 2);
  EXPECT_EQ(ZoomInStepValue(16), 16);
  EXPECT_EQ(ZoomInStepValue(-16), -15);
}

TEST(ZoomMath, CoordinateMappings) {
  // At 4:1, client x 9 with no scroll is image 9 / 4 = 2, and at 1:4 it is 9 · 4 = 36. A scroll of
  // 12 is added before scaling: (9 + 12) / 4 = 5 and (9 + 12) · 4 = 84.
  EXPECT_EQ(ClientToImageCoord(9, 0, 4), 2);
  EXPECT_EQ(ClientToImageCoord(9, 0, -4), 36);
  EXPECT_EQ(ClientToImageCoord(9, 12, 4), 5);
  EXPECT_EQ(ClientToImageCoord(9, 12, -4), 84);
  EXPECT_EQ(ImageToClientCoord(2, 0, 4), 8);
  // The reverse mapping divides at 1:4, 37 / 4 = 9, then subtracts the scroll of 3 to give 6.
  EXPECT_EQ(ImageToClientCoord(37, 3, -4), 6);
  EXPECT_EQ(ImageToCanvasCoord(37, -4), 9);
  EXPECT_EQ(ImageToCanvasCoord(37, 3), 111);
  // Left of the window: division truncates toward zero.
  EXPECT_EQ(ClientToImageCoord(-3, 0, 4), 0);
}

TEST(ZoomMath, ScrollIncrement) {
  // The increment is three zoomed pixels when zoomed in, and 3 when zoomed out.
  EXPECT_EQ(ScrollIncrement(1), 3);
  EXPECT_EQ(ScrollIncrement(4), 12);
  EXPECT_EQ(ScrollIncrement(-8), 3);
}

TEST(ZoomMath, CenterScrollPositionIsMultipleOfIncrement) {
  // The result is the first value less half the second, rounded down to a multiple of the
  // increment and never below zero. So 1000 − 200 = 800 becomes 792, and 100 − 200 is held at 0.
  EXPECT_EQ(CenterScrollPosition(1000, 400, 12), 792);
  EXPECT_EQ(CenterScrollPosition(100, 400, 12), 0);
  EXPECT_EQ(CenterScrollPosition(206, 400, 3), 6);
}

TEST(ZoomMath, ZoomForRect) {
  // A quarter of the visible part at 1:1 gives 4:1.
  EXPECT_EQ(ZoomForRect(TRect{100, 100, 200, 125}, 1, 400, 100), 4);
  // Nearly as big as the visible part: at least one step, 2:1.
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 390, 95}, 1, 400, 100), 2);
  // At 2:1 the 400 x 100 view shows 200 x 50 image pixels, so a 100 x 25 rectangle is a quarter of
  // it and gives 4:1.
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 100, 25}, 2, 400, 100), 4);
  // Zoomed out: 1:4 showing 1600 x 400 image pixels.
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 800, 200}, -4, 400, 100), -2);
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 400, 100}, -4, 400, 100), 1);
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 200, 50}, -4, 400, 100), 2);
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 10, 10}, 8, 400, 100), 16);
}

TEST(ZoomMath, ZoomForRectSurvivesDegenerateRectangles) {
  // A rectangle of zero width is sized by its height alone, 100 / 25 giving 4:1, and one of zero
  // size goes to 16:1.
  EXPECT_EQ(ZoomForRect(TRect{5, 5, 5, 30}, 1, 400, 100), 4);
  EXPECT_EQ(ZoomForRect(TRect{5, 5, 5, 5}, 2, 400, 100), 16);
  // Larger than the visible part: the zoom stays.
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 2000, 50}, -4, 400, 100), -4);
  EXPECT_EQ(ZoomForRect(TRect{0, 0, 2000, 50}, 3, 400, 100), 3);
}

TEST(ZoomMath, Caption) {
  // The folder is dropped, zoom n shows as n:1 and zoom -n shows as 1:n.
  EXPECT_EQ(ZoomCaption("/home/pics/photo.bmp", 4), "photo.bmp (4:1)");
  EXPECT_EQ(ZoomCaption("/home/pics/photo.bmp", 1), "photo.bmp (1:1)");
  EXPECT_EQ(ZoomCaption("photo.bmp", -4), "photo.bmp (1:4)");
  EXPECT_EQ(ZoomCaption("New 3", -16), "New 3 (1:16)");
}

TEST(ZoomMath, PaintRectsSnapToWholeImagePixels) {
  // 4:1, damaged (5, 6)-(13, 7): snapped to (4, 4)-(16, 8), shows image
  // pixels (1, 1)-(4, 2).
  const TRect canvas = PaintCanvasRect(TRect{5, 6, 13, 7}, 4, 400, 400);
  // Edges are rounded outward to multiples of the zoom, and the source rectangle is the canvas
  // rectangle divided by the zoom.
  EXPECT_EQ(canvas, (TRect{4, 4, 16, 8}));
  EXPECT_EQ(PaintSourceRect(canvas, 4, 100, 100), (TRect{1, 1, 4, 2}));
  // Clipped to the zoomed picture.
  EXPECT_EQ(PaintCanvasRect(TRect{390, 0, 500, 10}, 4, 400, 400), (TRect{388, 0, 400, 12}));
  EXPECT_EQ(PaintCanvasRect(TRect{10, 10, 900, 900}, 1, 300, 200), (TRect{10, 10, 300, 200}));
  // 1:3, 100 wide: scaled 33, the source stops at the picture.
  EXPECT_EQ(PaintSourceRect(TRect{30, 0, 33, 5}, -3, 100, 14), (TRect{90, 0, 99, 14}));
}

}  // namespace
}  // namespace velmora
