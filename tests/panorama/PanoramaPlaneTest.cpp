/*
 * Checks the panorama plane's geometry, z-order, zoom mappings, gluing and view rendering against
 * a per-pixel reference. Each test builds its own plane from TestPlane. Every picture there
 * carries a tag, so ExpectedPlanePixel can say which picture should show at any plane pixel.
 * ComposePanorama's result and RenderPanoramaView's buffer are compared pixel by pixel with that
 * reference. The small helpers (bounds, frames, hit test, zoom steps, snapping) are checked case
 * by case with worked numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PlaneTestSupport.h"
#include "panorama/PanoramaCompose.h"
#include "panorama/PanoramaPlane.h"

using namespace velmora;
using velmora::testing::ExpectedPlanePixel;
using velmora::testing::PixelAt;
using velmora::testing::TestPlane;

namespace {

// PixelAt sets the alpha byte on every read, so the background value must carry it too or
// uncovered pixels would never compare equal.
constexpr std::uint32_t kBlack = 0xFF000000u;

// The three 100 x 80 pictures as the dialog first places them.
TestPlane ThreeStacked() {
  TestPlane plane;
  // The pictures sit at (0,0), (20,20) and (40,40), so their bounds are {0, 0, 140, 120}. Tags run
  // 100, 101, 102, with picture 0 first in z-order.
  for (int i = 0; i < 3; ++i) plane.Add(100, 80, 20 * i, 20 * i);
  return plane;
}

// Checks every pixel of a glued picture against the plane it came from.
void ExpectComposition(const TPanoramaImages& images, const TDibImage& result) {
  // The glued picture is exactly the union of framed rectangles. Its pixel (x, y) is plane pixel
  // (x + u.Left, y + u.Top).
  const TRect u = GetFramesUnion(images);
  ASSERT_EQ(result.Header->biWidth, u.Right - u.Left);
  ASSERT_EQ(result.Header->biHeight, u.Bottom - u.Top);
  // Every mismatch is counted, but only the first four are reported, so a wholly wrong picture
  // does not flood the log.
  int wrong = 0;
  for (int y = 0; y < result.Header->biHeight; ++y)
    for (int x = 0; x < result.Header->biWidth; ++x)
      if (PixelAt(result, x, y) != ExpectedPlanePixel(images, x + u.Left, y + u.Top, kBlack) &&
          ++wrong < 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ")";
  EXPECT_EQ(wrong, 0);
}

TEST(PanoramaPlane, BoundsOfIncludedPictures) {
  TestPlane plane = ThreeStacked();
  EXPECT_EQ(GetBounds(plane.images), (TRect{0, 0, 140, 120}));
  plane.images[0].Included = false;
  // With picture 0 excluded, only the rectangles from 20..120 and 40..140 remain.
  EXPECT_EQ(GetBounds(plane.images), (TRect{20, 20, 140, 120}));
  // Frame {10,10,50,40} at position (20,20) covers plane 30..70 by 30..60. The union with picture
  // 2 (40..140 by 40..120) gives {30, 30, 140, 120}.
  plane.images[1].Frame = TRect{10, 10, 50, 40};
  EXPECT_EQ(GetFramesUnion(plane.images), (TRect{30, 30, 140, 120}));
  for (auto& image : plane.images) image.Included = false;
  EXPECT_TRUE(IsEmptyRect(GetBounds(plane.images)));
}

TEST(PanoramaCompose, FirstInZOrderCoversTheOthers) {
  TestPlane plane = ThreeStacked();
  DibHolder result;
  TDibImage glued;
  ASSERT_EQ(ComposePanorama(plane.images, glued), kPanoramaDone);
  result.Reset(glued);
  ExpectComposition(plane.images, glued);
  // Spot checks of the stacking: (30, 30) lies in all three.
  EXPECT_EQ(PixelAt(glued, 30, 30) & 0xFF, 100u);
  // (130,110) lies right of picture 1's edge at 120, so only picture 2 (tag 102) covers it.
  EXPECT_EQ(PixelAt(glued, 130, 110) & 0xFF, 102u);
  // Uncovered corners are black.
  EXPECT_EQ(PixelAt(glued, 139, 0), kBlack);
  EXPECT_EQ(PixelAt(glued, 0, 119), kBlack);
}

TEST(PanoramaCompose, ExcludedAndFramedPictures) {
  struct Case {
    const char* name;
    void (*change)(TPanoramaImages&);
    TRect union_;
  };
  // "third trimmed" maps frame {0,0,50,30} at (40,40) to 40..90 by 40..70, so picture 1's 20..120
  // by 20..100 sets the union. An inverted frame counts as empty.
  const Case cases[] = {
      {"first unticked and sent back",
       [](TPanoramaImages& images) {
         images[0].Included = false;
         SendToBack(images, 0);
       },
       {20, 20, 140, 120}},
      {"second trimmed",
       [](TPanoramaImages& images) { images[1].Frame = TRect{5, 7, 90, 70}; },
       {0, 0, 140, 120}},
      {"third trimmed",
       [](TPanoramaImages& images) { images[2].Frame = TRect{0, 0, 50, 30}; },
       {0, 0, 120, 100}},
      {"last brought to the front",
       [](TPanoramaImages& images) { BringToFront(images, 2); },
       {0, 0, 140, 120}},
      {"inverted frame",
       [](TPanoramaImages& images) { images[0].Frame = TRect{60, 50, 10, 5}; },
       {20, 20, 140, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlane plane = ThreeStacked();
    // Every case starts from a fresh plane, so changes never carry over between cases.
    c.change(plane.images);
    EXPECT_EQ(GetFramesUnion(plane.images), c.union_);
    TDibImage glued;
    ASSERT_EQ(ComposePanorama(plane.images, glued), kPanoramaDone);
    DibHolder result(glued);
    ExpectComposition(plane.images, glued);
  }
}

TEST(PanoramaCompose, NothingToGlue) {
  TestPlane plane = ThreeStacked();
  for (auto& image : plane.images) image.Included = false;
  TDibImage glued;
  // Neither an all-unticked plane nor an empty list produces a picture, and the header stays null.
  EXPECT_EQ(ComposePanorama(plane.images, glued), kPanoramaNothing);
  EXPECT_EQ(glued.Header, nullptr);
  TPanoramaImages none;
  EXPECT_EQ(ComposePanorama(none, glued), kPanoramaNothing);
}

TEST(PanoramaCompose, TooLargeAUnionIsOutOfMemoryAndLeavesPicturesAlone) {
  TestPlane plane = ThreeStacked();
  // Placing a picture at the largest allowed position makes the union too big to allocate.
  plane.images[2].Position = {kMaxPlanePosition, kMaxPlanePosition};
  // The picture bytes are snapshotted so the test can prove a failed glue left every source
  // picture untouched.
  std::vector<std::vector<std::uint8_t>> before;
  for (const auto& image : plane.images) {
    const auto* bits = image.Picture.Bits;
    before.emplace_back(bits, bits + DibImageSize(*image.Picture.Header));
  }
  TDibImage glued;
  EXPECT_EQ(ComposePanorama(plane.images, glued), kPanoramaOutOfMemory);
  EXPECT_EQ(glued.Header, nullptr);
  EXPECT_EQ(glued.Bits, nullptr);
  for (std::size_t i = 0; i < plane.images.size(); ++i) {
    const auto* bits = plane.images[i].Picture.Bits;
    EXPECT_EQ(std::vector<std::uint8_t>(bits, bits + before[i].size()), before[i]);
    EXPECT_EQ(plane.images[i].Picture.Header->biWidth, 100);
  }
}

TEST(PanoramaPlane, CommonFrameOnlyShrinksFrames) {
  TestPlane plane = ThreeStacked();
  // The common frame's left edge moved right to 30: the first two reached
  // further left and are cropped; the third starts at 40 and keeps its frame.
  ApplyCommonFrame(plane.images, TRect{30, 0, 140, 120});
  EXPECT_EQ(plane.images[0].Frame, (TRect{30, 0, 100, 80}));
  EXPECT_EQ(plane.images[1].Frame, (TRect{10, 0, 100, 80}));
  EXPECT_EQ(plane.images[2].Frame, (TRect{0, 0, 100, 80}));
  // A picture wholly outside gets an empty frame and contributes nothing.
  ApplyCommonFrame(plane.images, TRect{120, 100, 140, 120});
  EXPECT_TRUE(IsEmptyRect(FramedRect(plane.images[0])));
  EXPECT_TRUE(IsEmptyRect(FramedRect(plane.images[1])));
  EXPECT_EQ(FramedRect(plane.images[2]), (TRect{120, 100, 140, 120}));
  EXPECT_EQ(GetFramesUnion(plane.images), (TRect{120, 100, 140, 120}));
  // Unticked pictures keep their frames.
  TestPlane other = ThreeStacked();
  other.images[1].Included = false;
  ApplyCommonFrame(other.images, TRect{50, 50, 60, 60});
  EXPECT_EQ(other.images[1].Frame, (TRect{0, 0, 100, 80}));
}

TEST(PanoramaPlane, PositionsNeverGoNegative) {
  struct Case {
    TPlanePoint from;
    int dx, dy;
    TPlanePoint to;
  };
  // Moves clamp to 0 and kMaxPlanePosition per axis. Deltas of INT32_MIN and INT32_MAX must clamp
  // rather than overflow.
  const Case cases[] = {
      {{0, 0}, -1, 0, {0, 0}},        {{0, 0}, 0, -1, {0, 0}},
      {{5, 5}, -10, 3, {0, 8}},       {{4, 4}, -4, -4, {0, 0}},
      {{7, 9}, 4, 4, {11, 13}},       {{kMaxPlanePosition, 0}, 100, 0, {kMaxPlanePosition, 0}},
      {{0, 3}, INT32_MIN, INT32_MAX, {0, kMaxPlanePosition}},
  };
  for (const Case& c : cases) EXPECT_EQ(MovedPosition(c.from, c.dx, c.dy), c.to);
}

TEST(PanoramaPlane, ZOrderAndHitTest) {
  TestPlane plane = ThreeStacked();
  // HitTest returns the slot of the first included picture containing the point, or -1.
  EXPECT_EQ(HitTest(plane.images, 30, 30), 0);
  // (110,90) is past picture 0's right edge at 100, so picture 1 is hit.
  EXPECT_EQ(HitTest(plane.images, 110, 90), 1);
  EXPECT_EQ(HitTest(plane.images, 139, 119), 2);
  EXPECT_EQ(HitTest(plane.images, 139, 0), -1);
  // The picture with Index 2 moves to slot 0, and the others shift back one slot while keeping
  // their Index values.
  EXPECT_EQ(BringToFront(plane.images, 2), 0u);
  EXPECT_EQ(plane.images[0].Index, 2);
  EXPECT_EQ(plane.images[1].Index, 0);
  EXPECT_EQ(HitTest(plane.images, 50, 50), 0);
  // The order becomes Index 0, 1, 2 again, and the moved picture's new slot is returned.
  EXPECT_EQ(SendToBack(plane.images, 0), 2u);
  EXPECT_EQ(plane.images[2].Index, 2);
  // FindByIndex searches by the Index field, not by slot.
  EXPECT_EQ(FindByIndex(plane.images, 2), 2);
  EXPECT_EQ(FindByIndex(plane.images, 7), -1);
  plane.images[0].Included = false;
  // Excluded pictures are skipped, so the next picture under the point is hit.
  EXPECT_EQ(HitTest(plane.images, 30, 30), 1);
}

TEST(PanoramaPlane, InitialZoom) {
  struct Case {
    int boundsWidth, boundsHeight, canvasWidth, canvasHeight;
    int zoom;
  };
  // Positive zoom n means n:1 and negative -n means 1:n. m is the larger of the two
  // bounds-to-canvas ratios.
  const Case cases[] = {
      {105, 10, 100, 100, -2},   // m = 1.05: 1:2
      {150, 10, 100, 100, -3},   // m = 1.5: 1:3
      {5, 2, 100, 100, 1},       // m = 0.05: 1:1
      {10, 2, 100, 100, 1},      // m = 0.1: 1:1
      {50, 2, 100, 100, -2},     // m = 0.5: 1:2, room to move pictures out
      {10, 150, 100, 100, -3},   // the taller ratio counts
      {100, 100, 100, 100, -2},  // m = 1 exactly: no room for the margin
      {0, 0, 100, 100, 1},       // nothing to show
      {4000000, 10, 100, 100, -16},
      {100, 100, 0, 0, -16},     // a canvas of no size never divides by zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(InitialPanoramaZoom(c.boundsWidth, c.boundsHeight, c.canvasWidth, c.canvasHeight),
              c.zoom)
        << c.boundsWidth << "x" << c.boundsHeight;
}

TEST(PanoramaPlane, ZoomMappingsAndSteps) {
  struct Case {
    int zoom;
    int value, scroll;
    int client, back, extent, arrow, increment;
  };
  // At zoom 4, client = 50 * 4 - 10 = 190, so scroll is in client pixels. At -4, 50 / 4 = 12,
  // minus 10 gives 2, and back (2 + 10) * 4 = 48 loses the remainder. At 1:n an arrow step is n
  // plane pixels, and the bar increment is one client pixel.
  const Case cases[] = {
      // zoom, plane value, scroll: client, back to plane, extent, arrow step, bar increment
      {1, 50, 10, 40, 50, 50, 1, 1},
      {4, 50, 10, 190, 50, 200, 1, 4},
      {2, 51, 0, 102, 51, 102, 1, 2},
      {-4, 50, 10, 2, 48, 12, 4, 1},
      {-16, 1000, 0, 62, 992, 62, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    EXPECT_EQ(PanoramaToClientCoord(c.value, c.scroll, c.zoom), c.client);
    EXPECT_EQ(ClientToPanoramaCoord(c.client, c.scroll, c.zoom), c.back);
    EXPECT_EQ(ZoomExtent(c.value, c.zoom), c.extent);
    EXPECT_EQ(ArrowStep(c.zoom), c.arrow);
    EXPECT_EQ(BarIncrement(c.zoom), c.increment);
  }
}

TEST(PanoramaPlane, PaintClipSnapsToWholePlanePixels) {
  struct Case {
    int zoom;
    TRect clip, snapped;
  };
  // At 4:1, {3,5,10,13} grows outward to multiples of 4: {0,4,12,16}. At 1:1 and below, the clip
  // is unchanged.
  const Case cases[] = {
      {1, {3, 4, 10, 11}, {3, 4, 10, 11}},
      {-4, {3, 4, 10, 11}, {3, 4, 10, 11}},
      {4, {3, 5, 10, 13}, {0, 4, 12, 16}},
      {16, {17, 0, 33, 16}, {16, 0, 48, 32}},
  };
  for (const Case& c : cases) EXPECT_EQ(SnapPaintClip(c.clip, c.zoom), c.snapped) << c.zoom;
}

TEST(PanoramaPlane, FrameEdgesAndBarBorders) {
  struct Case {
    int zoom, extent, edge;
  };
  // Every frame edge survives the trip to the bar and back, the far edge
  // up to the picture's last column at any zoom.
  const Case cases[] = {{1, 100, 0},  {1, 100, 37}, {1, 100, 100}, {4, 100, 25},
                        {4, 100, 100}, {-4, 100, 40}, {-4, 100, 100}, {-3, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoom << " " << c.edge);
    // range is the bar's length in zoomed pixels, and the far border is kept at most range - 1.
    const int range = ZoomExtent(c.extent, c.zoom);
    // At 1:n a near edge shows on the bar at whole multiples of n.
    if (c.zoom > 0 || c.edge % -c.zoom == 0) {
      EXPECT_EQ(FrameNearEdgeFromBorder(NearBorderFromEdge(c.edge, c.zoom), c.zoom, c.extent),
                c.edge);
    }
    const int far = std::min(FarBorderFromEdge(c.edge, c.zoom), range - 1);
    if (c.edge > 0) {
      EXPECT_EQ(FrameFarEdgeFromBorder(far, c.zoom, c.extent, range), c.edge);
    }
  }
  // One step of the bar at 4:1 is one picture pixel.
  EXPECT_EQ(FrameFarEdgeFromBorder(4 * 50 - 1 - 4, 4, 100, 400), 49);
  // Borders beyond the picture stay inside it.
  EXPECT_EQ(FrameNearEdgeFromBorder(1000, 1, 100), 100);
  EXPECT_EQ(FrameNearEdgeFromBorder(-5, 1, 100), 0);
}

TEST(PanoramaPlane, SubtractRect) {
  const TRect outer{0, 0, 10, 10};
  EXPECT_TRUE(SubtractRect(outer, outer).empty());
  EXPECT_EQ(SubtractRect(outer, TRect{20, 20, 30, 30}), std::vector<TRect>{outer});
  // A strip covering the right part leaves one piece, the left strip.
  const auto parts = SubtractRect(outer, TRect{2, 0, 10, 10});
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], (TRect{0, 0, 2, 10}));
  int area = 0;
  for (const TRect& r : SubtractRect(outer, TRect{3, 3, 6, 6}))
    area += (r.Right - r.Left) * (r.Bottom - r.Top);
  // For a hole in the middle, the pieces' areas must add up to the outer area minus the hole.
  EXPECT_EQ(area, 100 - 9);
}

// The canvas at several zooms, every canvas pixel against the plane pixel
// it covers.
TEST(PanoramaView, EveryCanvasPixelShowsThePlanePixelItCovers) {
  TestPlane plane = ThreeStacked();
  // The trimmed frame and odd position keep frame edges off zoomed pixel boundaries.
  plane.images[1].Frame = TRect{3, 5, 97, 71};
  plane.images[2].Position = {43, 21};
  const std::uint32_t kWhite = 0xFFFFFFFFu;
  for (int zoom : {1, 2, 3, -2, -3, -16}) {
    SCOPED_TRACE(zoom);
    // The canvas is offset by (1,2) in client coordinates and spans the 160 by 140 plane region,
    // one pixel more along y.
    const TRect canvas{1, 2, ZoomExtent(160, zoom) + 1, ZoomExtent(140, zoom) + 3};
    const int width = canvas.Right - canvas.Left;
    // The fill is white, and uncovered canvas pixels are expected to keep it. That is why white is
    // the background in the reference.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * (canvas.Bottom - canvas.Top),
                                      kWhite);
    RenderPanoramaView(plane.images, zoom, canvas, TRect{0, 0, 1 << 30, 1 << 30}, pixels.data(),
                       width);
    int wrong = 0;
    for (int cy = canvas.Top; cy < canvas.Bottom; ++cy)
      for (int cx = canvas.Left; cx < canvas.Right; ++cx) {
        // Canvas pixels are client coordinates with scroll 0, so they map straight to plane
        // coordinates.
        const int px = ClientToPanoramaCoord(cx, 0, zoom);
        const int py = ClientToPanoramaCoord(cy, 0, zoom);
        const std::uint32_t expected = ExpectedPlanePixel(plane.images, px, py, kWhite);
        if (pixels[(cy - canvas.Top) * width + cx - canvas.Left] != expected && ++wrong < 4)
          ADD_FAILURE() << "canvas (" << cx << "," << cy << ")";
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PanoramaView, OnlyTheVisiblePartIsDrawn) {
  TestPlane plane = ThreeStacked();
  const TRect canvas{0, 0, 140, 120};
  // The fill 7 has no alpha byte, so no rendered pixel can equal it. That lets the test see
  // exactly which pixels were written.
  std::vector<std::uint32_t> pixels(140 * 120, 7u);
  const TRect visible{30, 30, 60, 50};
  RenderPanoramaView(plane.images, 1, canvas, visible, pixels.data(), 140);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 140; ++x) {
      const bool inside = RectContains(visible, x, y);
      ASSERT_EQ(pixels[y * 140 + x] != 7u, inside) << x << "," << y;
    }
}

}  // namespace

namespace {

// A picture of `bits` per pixel with a palette of 16 grays, rows zeroed.
DibHolder PalettePicture(int width, int height, int bits) {
  std::vector<TRGBPixel> grays;
  for (int i = 0; i < 16; ++i) {
    // Levels run 0, 17, …, 255, so index 3 is 0x33.
    const auto level = static_cast<std::uint8_t>(17 * i);
    grays.push_back(MakeRGB(level, level, level));
  }
  return velmora::testing::MakePicture(width, height, bits, grays);
}

}  // namespace

// Pictures of other depths are read only where their rows reach: an 8-bit
// one through its palette (indices past it black), a 4-bit one not at all.
TEST(PanoramaView, OtherDepthsStayInsideTheirRows) {
  TestPlane plane;
  plane.Add(20, 10, 0, 0);
  DibHolder gray = PalettePicture(30, 10, 8);
  DibHolder nibbles = PalettePicture(30, 10, 4);
  for (int y = 0; y < 10; ++y) std::memset(DibRow(gray.Get(), y), 3, 30);
  DibRow(gray.Get(), 1)[0] = 200;  // no such palette entry
  // The y position uses the list size before each push: the 8-bit picture sits at (20,0) and the
  // 4-bit one at (20,10).
  for (const DibHolder* extra : {&gray, &nibbles}) {
    TPanoramaImage image;
    image.Picture = extra->Get();
    image.Position = {20, static_cast<int>(plane.images.size() - 1) * 10};
    image.Frame = TRect{0, 0, 30, 10};
    plane.images.push_back(image);
  }
  std::vector<std::uint32_t> pixels(50 * 20, 7u);
  RenderPanoramaView(plane.images, 1, TRect{0, 0, 50, 20}, TRect{0, 0, 50, 20}, pixels.data(), 50);
  // Column 25 is column 5 of the 8-bit picture, whose index 3 maps to 0x33 gray.
  EXPECT_EQ(pixels[0 * 50 + 25], 0xFF333333u);
  EXPECT_EQ(pixels[1 * 50 + 20], 0xFF000000u);
  EXPECT_EQ(pixels[1 * 50 + 21], 0xFF333333u);
  // The 4-bit picture is not read, so its pixels come out black.
  EXPECT_EQ(pixels[15 * 50 + 45], 0xFF000000u);
  // (5,15) lies under no picture and keeps the fill.
  EXPECT_EQ(pixels[15 * 50 + 5], 7u);
  // Gluing copies only pictures of the result's depth; the rest stays black.
  TDibImage glued;
  ASSERT_EQ(ComposePanorama(plane.images, glued), kPanoramaDone);
  DibHolder result(glued);
  EXPECT_EQ(glued.Header->biBitCount, 24);
  // (25,5) lies in the 8-bit picture, which gluing skips, so it stays black.
  EXPECT_EQ(PixelAt(glued, 25, 5), 0xFF000000u);
  EXPECT_EQ(PixelAt(glued, 5, 5), PixelAt(plane.pictures[0].Get(), 5, 5));
}
