#pragma once
// The panorama plane: pictures placed at positions, each trimmed to its
// frame, stacked in a z-order (the first on top). Plain records and the
// arithmetic on them, free of any toolkit, so that the dialog and the
// composition share one set of rules.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

struct TPlanePoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPlanePoint&, const TPlanePoint&) = default;
};

// One picture on the plane. The picture's header and rows belong to its
// image window; the record only borrows them.
struct TPanoramaImage {
  std::string Name;
  TDibImage Picture;
  // Where the picture's top-left pixel lies on the plane; never negative.
  TPlanePoint Position;
  // The used part, in the picture's own pixels (right and bottom exclusive).
  TRect Frame;
  bool Included = true;
  // Number among the image windows, 0 first; the row in the list.
  int Index = 0;
};

using TPanoramaImages = std::vector<TPanoramaImage>;

// Positions stay below this, so that no sum of a position and a picture
// size can overflow.
inline constexpr std::int32_t kMaxPlanePosition = 1 << 28;

bool IsEmptyRect(const TRect& rect);
// Union of two rectangles; an empty one adds nothing.
TRect UnionRect(const TRect& a, const TRect& b);
// Intersection; an empty rectangle (all zero) when they do not meet.
TRect IntersectRect(const TRect& a, const TRect& b);
TRect OffsetRect(const TRect& rect, std::int32_t dx, std::int32_t dy);
bool RectContains(const TRect& rect, std::int32_t x, std::int32_t y);
// `outer` minus `inner` as at most four rectangles.
std::vector<TRect> SubtractRect(const TRect& outer, const TRect& inner);

int PictureWidth(const TPanoramaImage& image);
int PictureHeight(const TPanoramaImage& image);
// The frame limited to the picture; an inverted frame becomes empty.
TRect ClampedFrame(const TPanoramaImage& image);
// The frame moved to the picture's position: what it covers on the plane.
// Empty for a picture whose frame is empty.
TRect FramedRect(const TPanoramaImage& image);

// Union of (Position, Position + picture size) over the included pictures.
TRect GetBounds(const TPanoramaImages& images);
// Union of the framed rectangles of the included pictures.
TRect GetFramesUnion(const TPanoramaImages& images);

// Moves every edge of an included picture's framed rectangle that lies
// outside `common` onto it (frames only shrink). A picture wholly outside
// gets an empty frame and so contributes nothing.
void ApplyCommonFrame(TPanoramaImages& images, const TRect& common);

// `position` moved by (dx, dy), each coordinate kept in 0..kMaxPlanePosition.
TPlanePoint MovedPosition(TPlanePoint position, std::int32_t dx, std::int32_t dy);

// Z-order: the picture at `at` to the front or to the back; returns its
// new place.
std::size_t BringToFront(TPanoramaImages& images, std::size_t at);
std::size_t SendToBack(TPanoramaImages& images, std::size_t at);
// Place in the z-order of the picture with this Index, or -1.
int FindByIndex(const TPanoramaImages& images, int index);

// The first included picture whose framed rectangle contains the plane
// point, in z-order; -1 for none.
int HitTest(const TPanoramaImages& images, std::int32_t x, std::int32_t y);

// Zoom mappings of the canvas. A zoom z > 0 is z:1, z < 0 is 1:|z|;
// divisions truncate. `scroll` is the scroll position of the axis.
std::int32_t ZoomExtent(std::int32_t value, int zoom);
std::int32_t PanoramaToClientCoord(std::int32_t value, std::int32_t scroll, int zoom);
std::int32_t ClientToPanoramaCoord(std::int32_t client, std::int32_t scroll, int zoom);
// A distance in client pixels as plane pixels.
std::int32_t ClientDistanceToPanorama(std::int32_t distance, int zoom);

// The first zoom of the dialog for a bounding box of boundsWidth x
// boundsHeight shown in a canvas of canvasWidth x canvasHeight: 1:d with d
// one above the ratio of the two, two above when the ratio's fraction is
// more than 0.1; 1:1 when it all fits, 1:16 at most.
int InitialPanoramaZoom(std::int32_t boundsWidth, std::int32_t boundsHeight,
                        std::int32_t canvasWidth, std::int32_t canvasHeight);

// The damaged canvas rectangle snapped to whole plane pixels: at z > 0
// every edge goes down to a multiple of z, and at z > 1 the right and
// bottom edges then grow by z.
TRect SnapPaintClip(const TRect& clip, int zoom);

// Frame edges from track-bar borders (client pixels relative to the
// picture's left or top edge) and back. Border 2 is the last pixel inside
// the frame, so the far edge is one past it; `extent` is the picture's
// width or height and `range` the bar's range (its zoomed extent), so a
// border at the end of the bar always reaches the picture's far edge.
std::int32_t FrameNearEdgeFromBorder(std::int32_t border, int zoom, std::int32_t extent);
std::int32_t FrameFarEdgeFromBorder(std::int32_t border, int zoom, std::int32_t extent,
                                    std::int32_t range);
std::int32_t NearBorderFromEdge(std::int32_t edge, int zoom);
std::int32_t FarBorderFromEdge(std::int32_t edge, int zoom);

// Increment of the track bars: z at z >= 2, else 1.
int BarIncrement(int zoom);
// One arrow-key step of the active picture in plane pixels: |z| at reduced
// zoom, else 1.
int ArrowStep(int zoom);

}  // namespace velmora
