/*
 * Geometry of the panorama plane: half-open rectangle arithmetic, in which any rectangle without
 * area counts as empty, and the placement rules for pictures. A picture's plane coverage is its
 * frame clamped to the picture and then offset by its position; bounds, hit tests and common
 * framing all go through this. The z-order is the vector order with index 0 on top, changed by
 * rotations. The zoom helpers map between plane and canvas coordinates, multiplying at positive
 * zoom and dividing with truncation at negative zoom.
 */
#include "panorama/PanoramaPlane.h"

#include <algorithm>
#include <cmath>

namespace velmora {

bool IsEmptyRect(const TRect& rect) {
  return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

TRect UnionRect(const TRect& a, const TRect& b) {
  // Empty inputs are skipped so that their coordinates cannot stretch the union.
  if (IsEmptyRect(a)) return IsEmptyRect(b) ? TRect{} : b;
  if (IsEmptyRect(b)) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

TRect IntersectRect(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  // Normalised to TRect{} so that disjoint inputs never leave an inverted rectangle behind.
  return IsEmptyRect(r) ? TRect{} : r;
}

TRect OffsetRect(const TRect& rect, std::int32_t dx, std::int32_t dy) {
  return TRect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

bool RectContains(const TRect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

std::vector<TRect> SubtractRect(const TRect& outer, const TRect& inner) {
  if (IsEmptyRect(outer)) return {};
  const TRect cut = IntersectRect(outer, inner);
  if (IsEmptyRect(cut)) return {outer};
  std::vector<TRect> parts;
  const auto add = [&parts](const TRect& r) {
    if (!IsEmptyRect(r)) parts.push_back(r);
  };
  // The top and bottom bands span the full width and the side bands only the cut's rows, so the
  // pieces never overlap. Example: (0,0,10,10) minus (3,3,6,6) gives (0,0,10,3), (0,6,10,10),
  // (0,3,3,6) and (6,3,10,6).
  add({outer.Left, outer.Top, outer.Right, cut.Top});
  add({outer.Left, cut.Bottom, outer.Right, outer.Bottom});
  add({outer.Left, cut.Top, cut.Left, cut.Bottom});
  add({cut.Right, cut.Top, outer.Right, cut.Bottom});
  return parts;
}

int PictureWidth(const TPanoramaImage& image) {
  // A missing header or a negative width gives 0.
  return image.Picture.Header ? std::max(0, image.Picture.Header->biWidth) : 0;
}

int PictureHeight(const TPanoramaImage& image) {
  return image.Picture.Header ? std::max(0, image.Picture.Header->biHeight) : 0;
}

TRect ClampedFrame(const TPanoramaImage& image) {
  // Example: frame (-5, 2, 300, 50) on a 200 by 100 picture becomes (0, 2, 200, 50).
  const TRect whole{0, 0, PictureWidth(image), PictureHeight(image)};
  return IntersectRect(image.Frame, whole);
}

TRect FramedRect(const TPanoramaImage& image) {
  const TRect frame = ClampedFrame(image);
  if (IsEmptyRect(frame)) return {};
  return OffsetRect(frame, image.Position.X, image.Position.Y);
}

TRect GetBounds(const TPanoramaImages& images) {
  TRect bounds;
  for (const TPanoramaImage& image : images) {
    if (!image.Included) continue;
    // Uses whole pictures and ignores frames, unlike GetFramesUnion.
    bounds = UnionRect(bounds, TRect{image.Position.X, image.Position.Y,
                                     image.Position.X + PictureWidth(image),
                                     image.Position.Y + PictureHeight(image)});
  }
  return bounds;
}

TRect GetFramesUnion(const TPanoramaImages& images) {
  TRect frames;
  for (const TPanoramaImage& image : images)
    if (image.Included) frames = UnionRect(frames, FramedRect(image));
  return frames;
}

void ApplyCommonFrame(TPanoramaImages& images, const TRect& common) {
  if (IsEmptyRect(common)) return;
  for (TPanoramaImage& image : images) {
    if (!image.Included) continue;
    const TRect framed = FramedRect(image);
    const TRect kept = IntersectRect(framed, common);
    if (IsEmptyRect(kept)) {
      // Wholly outside: the edges would cross; nothing of it is used.
      image.Frame = TRect{image.Frame.Left, image.Frame.Top, image.Frame.Left, image.Frame.Top};
      continue;
    }
    // The kept plane part goes back into the picture's own pixels by subtracting its position.
    image.Frame = OffsetRect(kept, -image.Position.X, -image.Position.Y);
  }
}

TPlanePoint MovedPosition(TPlanePoint position, std::int32_t dx, std::int32_t dy) {
  const auto move = [](std::int32_t v, std::int32_t d) {
    // Summing in 64 bits lets a large step clamp instead of wrapping; for example,
    // kMaxPlanePosition plus 10 stays kMaxPlanePosition.
    const std::int64_t moved = static_cast<std::int64_t>(v) + d;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 0, kMaxPlanePosition));
  };
  return TPlanePoint{move(position.X, dx), move(position.Y, dy)};
}

std::size_t BringToFront(TPanoramaImages& images, std::size_t at) {
  // Rotating the range [0, at] puts the picture at index 0 and shifts the pictures before it down
  // by one, keeping their relative order.
  if (at < images.size()) std::rotate(images.begin(), images.begin() + at, images.begin() + at + 1);
  return 0;
}

std::size_t SendToBack(TPanoramaImages& images, std::size_t at) {
  if (at >= images.size()) return at;
  // The picture moves to the last place and the pictures behind it move up by one; an index past
  // the end is returned unchanged.
  std::rotate(images.begin() + at, images.begin() + at + 1, images.end());
  return images.size() - 1;
}

int FindByIndex(const TPanoramaImages& images, int index) {
  for (std::size_t i = 0; i < images.size(); ++i)
    if (images[i].Index == index) return static_cast<int>(i);
  return -1;
}

int HitTest(const TPanoramaImages& images, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < images.size(); ++i)
    if (images[i].Included && RectContains(FramedRect(images[i]), x, y))
      return static_cast<int>(i);
  return -1;
}

std::int32_t ZoomExtent(std::int32_t value, int zoom) {
  // Example: 7 at zoom -2 gives 3, and at zoom 3 gives 21.
  return zoom > 0 ? value * zoom : value / -zoom;
}

std::int32_t PanoramaToClientCoord(std::int32_t value, std::int32_t scroll, int zoom) {
  return ZoomExtent(value, zoom) - scroll;
}

std::int32_t ClientToPanoramaCoord(std::int32_t client, std::int32_t scroll, int zoom) {
  // At zoom 3, client 7 with scroll 2 gives plane 3; at zoom -2 it gives 18.
  return zoom > 0 ? (client + scroll) / zoom : -zoom * (client + scroll);
}

std::int32_t ClientDistanceToPanorama(std::int32_t distance, int zoom) {
  return zoom < 1 ? distance * -zoom : distance / zoom;
}

int InitialPanoramaZoom(std::int32_t boundsWidth, std::int32_t boundsHeight,
                        std::int32_t canvasWidth, std::int32_t canvasHeight) {
  // max(1, ...) keeps an empty canvas from dividing by zero.
  const double m = std::max(static_cast<double>(boundsWidth) / std::max(1, canvasWidth),
                            static_cast<double>(boundsHeight) / std::max(1, canvasHeight));
  const double whole = std::floor(m);
  // Ratios beyond 1:16 all give 1:16; stop before the double overflows int.
  const double d = std::min(whole + (m - whole <= 0.1 ? 1 : 2), 1000.0);
  const int zoom = -static_cast<int>(d);
  if (zoom == -1) return 1;
  return std::max(zoom, -16);
}

TRect SnapPaintClip(const TRect& clip, int zoom) {
  if (zoom <= 0) return clip;
  // Example at zoom 4: clip (5, 6, 13, 14) snaps to (4, 4, 12, 12) and then grows to (4, 4, 16,
  // 16).
  TRect snapped{zoom * (clip.Left / zoom), zoom * (clip.Top / zoom), zoom * (clip.Right / zoom),
                zoom * (clip.Bottom / zoom)};
  if (zoom > 1) {
    snapped.Right += zoom;
    snapped.Bottom += zoom;
  }
  return snapped;
}

std::int32_t FrameNearEdgeFromBorder(std::int32_t border, int zoom, std::int32_t extent) {
  const std::int32_t edge = zoom < 1 ? border * -zoom : border / zoom;
  return std::clamp(edge, 0, extent);
}

std::int32_t FrameFarEdgeFromBorder(std::int32_t border, int zoom, std::int32_t extent,
                                    std::int32_t range) {
  // The bar's last border maps straight to the picture's far edge, which truncating division could
  // fall short of. Example at zoom 3, extent 10, range 30: border 29 gives 10, and border 20 gives
  // 21 / 3 = 7.
  if (border >= range - 1) return extent;
  const std::int32_t edge = zoom < 1 ? (border + 1) * -zoom : (border + 1) / zoom;
  return std::clamp(edge, 0, extent);
}

std::int32_t NearBorderFromEdge(std::int32_t edge, int zoom) { return ZoomExtent(edge, zoom); }

// The last client pixel inside the frame, one before the zoomed far edge.
std::int32_t FarBorderFromEdge(std::int32_t edge, int zoom) { return ZoomExtent(edge, zoom) - 1; }

// At z >= 2 one increment moves a border by one whole plane pixel.
int BarIncrement(int zoom) { return zoom >= 2 ? zoom : 1; }

// At reduced zoom, |z| plane pixels make one canvas pixel, so each key press moves the picture by
// one canvas pixel.
int ArrowStep(int zoom) { return zoom < 1 ? -zoom : 1; }

}  // namespace velmora
