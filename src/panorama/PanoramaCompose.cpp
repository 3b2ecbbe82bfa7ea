/*
 * Builds one bitmap from the included pictures of the panorama plane, and draws a zoomed view of
 * the plane into a 32-bit pixel buffer. ComposePanorama sizes the result from the union of the
 * framed rectangles and takes its header from the top-most contributing picture. It then copies
 * each qualifying frame row by row, walking the z-order back to front so that front pictures
 * overwrite. RenderPanoramaView instead walks front to back with a coverage mask, so the first
 * picture to reach a canvas pixel keeps it and later ones skip it. Both rely on the
 * framed-rectangle and zoom arithmetic of PanoramaPlane.
 */
#include "panorama/PanoramaCompose.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

int BytesPerPixel(const TBitmapInfoHeader& header) { return header.biBitCount / 8; }

// Whether a picture can be copied byte for byte into the result: whole-byte
// pixels of the result's depth, rows present.
bool Copyable(const TPanoramaImage& image, const TBitmapInfoHeader& target) {
  // Pictures of another depth or with sub-byte pixels are skipped by ComposePanorama, and their
  // area stays as AllocateDibSection left it.
  const TDibImage& p = image.Picture;
  return p.Header && p.Bits && p.Header->biBitCount == target.biBitCount &&
         p.Header->biBitCount % 8 == 0 && DibPixelBytes(*p.Header) > 0;
}

// Copies the clamped frame's rows into the result, at the frame's plane place minus the union's
// origin. Example: position X 100, frame left 10 and union left 60 give destLeft 50. The union
// holds every framed rectangle, so the destination offsets are never negative and each row fits.
void CopyFrame(const TPanoramaImage& image, const TRect& unionRect, const TDibImage& result) {
  const TRect frame = ClampedFrame(image);
  const int bytes = BytesPerPixel(*result.Header);
  const std::size_t rowBytes = static_cast<std::size_t>(frame.Right - frame.Left) * bytes;
  const int destLeft = image.Position.X + frame.Left - unionRect.Left;
  const int destTop = image.Position.Y + frame.Top - unionRect.Top;
  for (int y = frame.Top; y < frame.Bottom; ++y) {
    const std::uint8_t* source = DibRow(image.Picture, y) + static_cast<std::size_t>(frame.Left) * bytes;
    std::uint8_t* dest = DibRow(result, destTop + y - frame.Top) + static_cast<std::size_t>(destLeft) * bytes;
    std::memcpy(dest, source, rowBytes);
  }
}

std::int32_t CeilDiv(std::int32_t value, std::int32_t divisor) {
  // Plane coordinates are never negative.
  return (value + divisor - 1) / divisor;
}

// One pixel as 0xAARRGGBB; depths the program never shows come out black.
std::uint32_t PackPixel(const std::uint8_t* p, int bits, const TBitmapInfoHeader& header) {
  // Bytes lie blue, green, red in memory; the fourth byte of a 32-bit pixel is ignored and alpha
  // is forced opaque.
  if (bits == 24 || bits == 32) return 0xFF000000u | (std::uint32_t{p[2]} << 16) |
                                       (std::uint32_t{p[1]} << 8) | p[0];
  if (bits == 8) {
    // The palette follows the fixed header inside the same block, four bytes per entry in blue,
    // green, red order.
    const auto* palette = reinterpret_cast<const std::uint8_t*>(&header) + kInfoHeaderSize;
    // A zero colour count means a full 256-entry table; an index past the table gives opaque
    // black, e.g. index 20 with biClrUsed 16.
    const std::uint32_t entries = header.biClrUsed ? header.biClrUsed : 256;
    const std::uint8_t index = p[0];
    if (index >= entries) return 0xFF000000u;
    const std::uint8_t* c = palette + 4 * index;
    return 0xFF000000u | (std::uint32_t{c[2]} << 16) | (std::uint32_t{c[1]} << 8) | c[0];
  }
  return 0xFF000000u;
}

}  // namespace

int ComposePanorama(const TPanoramaImages& zOrder, TDibImage& result) {
  // Reset first so that every early return leaves result empty.
  result = TDibImage{};
  const TRect unionRect = GetFramesUnion(zOrder);
  if (IsEmptyRect(unionRect)) return kPanoramaNothing;
  // The top-most contributing picture supplies the header, and with it the depth and any palette.
  const TPanoramaImage* first = nullptr;
  for (const TPanoramaImage& image : zOrder)
    if (image.Included && !IsEmptyRect(FramedRect(image))) {
      first = &image;
      break;
    }
  if (!first || !first->Picture.Header) return kPanoramaNothing;

  // The size is at least a full header even when the source block is smaller; a larger block keeps
  // whatever follows the header, such as a palette, and the memset zero-fills any gap.
  const std::size_t headerSize =
      std::max(GlobalBlockSize(first->Picture.Header), sizeof(TBitmapInfoHeader));
  result.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(headerSize));
  if (!result.Header) return kPanoramaOutOfMemory;
  std::memset(result.Header, 0, headerSize);
  std::memcpy(result.Header, first->Picture.Header,
              std::min(headerSize, GlobalBlockSize(first->Picture.Header)));
  result.Header->biWidth = unionRect.Right - unionRect.Left;
  result.Header->biHeight = unionRect.Bottom - unionRect.Top;
  // Cleared because the first picture's image size does not match the new width and height.
  result.Header->biSizeImage = 0;
  if (!AllocateDibSection(result)) {
    // The header is freed here, so a failure leaves nothing allocated.
    FreeGlobalBlock(result.Header);
    result = TDibImage{};
    return kPanoramaOutOfMemory;
  }
  // Back to front: the pictures copied last lie on top.
  for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it)
    if (it->Included && !IsEmptyRect(FramedRect(*it)) && Copyable(*it, *result.Header))
      CopyFrame(*it, unionRect, result);
  return kPanoramaDone;
}

void CanvasSpan(std::int32_t begin, std::int32_t end, int zoom, std::int32_t& canvasBegin,
                std::int32_t& canvasEnd) {
  if (zoom > 0) {
    canvasBegin = begin * zoom;
    canvasEnd = end * zoom;
  } else {
    // Canvas pixel c shows plane pixel c * |z|.
    canvasBegin = CeilDiv(begin, -zoom);
    canvasEnd = CeilDiv(end, -zoom);
  }
}

void RenderPanoramaView(const TPanoramaImages& zOrder, int zoom, const TRect& canvas,
                        const TRect& visible, std::uint32_t* pixels, int stride) {
  const TRect area = IntersectRect(canvas, visible);
  if (IsEmptyRect(area)) return;
  // One flag per pixel of the drawn area, set once a picture has painted that pixel, so pictures
  // further back never overwrite it.
  std::vector<std::uint8_t> covered(
      static_cast<std::size_t>(area.Right - area.Left) * (area.Bottom - area.Top), 0);
  std::vector<int> columns;
  for (const TPanoramaImage& image : zOrder) {
    if (!image.Included || !image.Picture.Bits || !image.Picture.Header) continue;
    const TRect framed = FramedRect(image);
    if (IsEmptyRect(framed)) continue;
    TRect span;
    CanvasSpan(framed.Left, framed.Right, zoom, span.Left, span.Right);
    CanvasSpan(framed.Top, framed.Bottom, zoom, span.Top, span.Bottom);
    const TRect d = IntersectRect(span, area);
    if (IsEmptyRect(d)) continue;
    const TBitmapInfoHeader& header = *image.Picture.Header;
    const int bits = header.biBitCount;
    // Only whole-byte depths are read; others show as black.
    const bool readable = bits == 8 || bits == 24 || bits == 32;
    const int bytes = readable ? bits / 8 : 0;
    // The byte offset of each destination column's source pixel within a row, computed once per
    // picture and reused for every row.
    columns.resize(d.Right - d.Left);
    for (int cx = d.Left; cx < d.Right; ++cx)
      columns[cx - d.Left] = (ClientToPanoramaCoord(cx, 0, zoom) - image.Position.X) * bytes;
    for (int cy = d.Top; cy < d.Bottom; ++cy) {
      const int sy = ClientToPanoramaCoord(cy, 0, zoom) - image.Position.Y;
      const std::uint8_t* row = DibRow(image.Picture, sy);
      // Both out and mask are biased by a left edge, so they can be indexed directly by the canvas
      // x coordinate.
      std::uint32_t* out = pixels + static_cast<std::size_t>(cy - canvas.Top) * stride - canvas.Left;
      std::uint8_t* mask = covered.data() +
                           static_cast<std::size_t>(cy - area.Top) * (area.Right - area.Left) -
                           area.Left;
      for (int cx = d.Left; cx < d.Right; ++cx) {
        if (mask[cx]) continue;
        mask[cx] = 1;
        out[cx] = readable ? PackPixel(row + columns[cx - d.Left], bits, header) : 0xFF000000u;
      }
    }
  }
}

}  // namespace velmora
