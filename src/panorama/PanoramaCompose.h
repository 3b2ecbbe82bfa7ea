#pragma once
// Gluing the pictures of the panorama plane, and drawing a part of the
// plane at a zoom: kernels over the plane's plain records.

#include <cstdint>

#include "imaging/DibImage.h"
#include "panorama/PanoramaPlane.h"

namespace velmora {

enum TPanoramaResult : int {
  kPanoramaDone = 0,
  kPanoramaOutOfMemory = -1,
  kPanoramaNothing = -2,
};

// Glues the included pictures into a new picture the size of the union of
// their framed rectangles: each picture's frame is copied 1:1 to its place,
// pictures earlier in `zOrder` on top; parts no picture covers are black.
// The header is a copy of the first picture's header block with the new
// width and height. Returns kPanoramaNothing when no picture contributes,
// kPanoramaOutOfMemory when the result cannot be held (`result` empty);
// the pictures themselves are only read.
int ComposePanorama(const TPanoramaImages& zOrder, TDibImage& result);

// Draws the canvas rectangle `canvas` (plane coordinates zoomed by `zoom`)
// into `pixels` (0xAARRGGBB, `stride` pixels a row, canvas.Left/Top at
// pixels[0]): every canvas pixel shows the plane pixel it covers, taken
// from the first included picture in `zOrder` whose framed rectangle
// holds it, nearest neighbour. Canvas pixels outside `visible` (canvas
// coordinates) and those no picture covers are left as they are. Only the
// source pixels that reach the canvas are read.
void RenderPanoramaView(const TPanoramaImages& zOrder, int zoom, const TRect& canvas,
                        const TRect& visible, std::uint32_t* pixels, int stride);

// The canvas extent of the plane interval [begin, end) at `zoom`: the
// canvas pixels whose plane coordinate falls inside it.
void CanvasSpan(std::int32_t begin, std::int32_t end, int zoom, std::int32_t& canvasBegin,
                std::int32_t& canvasEnd);

}  // namespace velmora
