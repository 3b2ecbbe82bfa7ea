/*
 * Implements the zoom arithmetic of the header as pure functions of integers: normalising and
 * stepping zoom factors, scaling extents, mapping coordinates between client, canvas and image
 * space, picking a first zoom and a marquee zoom, captions, and the rectangles a repaint needs.
 * PaintSourceRect takes a canvas rectangle as PaintCanvasRect returns it and gives the image
 * pixels behind it.
 */
#include "windows/ZoomMath.h"

#include <algorithm>
#include <string>

namespace velmora {

int NormalizeZoom(int zoom) {
  // Mapping 0 and -1 to 1 lets the step functions land on 1:1, e.g. ZoomInStepValue(-2) gives
  // NormalizeZoom(-1), which is 1.
  if (zoom == 0 || zoom == -1) return 1;
  return std::clamp(zoom, kMaxZoomOut, kMaxZoomIn);
}

int ScaledExtent(int imageExtent, int zoom) {
  // At z < 0 the division truncates: 101 pixels at -2 give 50.
  return zoom > 0 ? zoom * imageExtent : imageExtent / -zoom;
}

namespace {

// Rounds up for positive operands only; InitialZoom always passes a divisor of 2 or more, e.g.
// CeilDiv(101, 2) is 51.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

TInitialZoom InitialZoom(int imageWidth, int imageHeight, int areaWidth,
                         int areaHeight, int frameWidth, int frameHeight) {
  // -1 stands for the full size, so the first pass of the loop tries 1:2.
  TInitialZoom result{-1, imageWidth, imageHeight};
  // Example: image 3000 wide, area 1000, frame 10: 1:2 gives 1500, 1:3 gives 1000 (1010 is too
  // wide), 1:4 gives 750, which fits.
  while ((areaWidth < result.ScaledWidth + frameWidth ||
          areaHeight < result.ScaledHeight + frameHeight) &&
         result.Zoom > kMaxZoomOut) {
    --result.Zoom;
    result.ScaledWidth = CeilDiv(imageWidth, -result.Zoom);
    result.ScaledHeight = CeilDiv(imageHeight, -result.Zoom);
  }
  // The picture fitted unscaled; -1 is turned into the 1 that other code uses.
  if (result.Zoom == -1) result.Zoom = 1;
  return result;
}

int ZoomInStepValue(int zoom) { return NormalizeZoom(zoom + 1); }

int ZoomOutStepValue(int zoom) {
  // From 1:1 the step skips 0 and -1 and goes straight to 1:2.
  return NormalizeZoom(zoom == 1 ? -2 : zoom - 1);
}

// At z:1 a click moves three image pixels; at 1:n it moves three window pixels.
int ScrollIncrement(int zoom) { return zoom > 0 ? 3 * zoom : 3; }

int ClientToImageCoord(int client, int scroll, int zoom) {
  // client + scroll is the canvas coordinate; e.g. zoom 4, client 10, scroll 30 gives image 10.
  return zoom > 0 ? (client + scroll) / zoom : -zoom * (client + scroll);
}

int ImageToClientCoord(int image, int scroll, int zoom) {
  return ImageToCanvasCoord(image, zoom) - scroll;
}

int ImageToCanvasCoord(int image, int zoom) {
  return zoom > 0 ? zoom * image : image / -zoom;
}

int CenterScrollPosition(int canvas, int clientExtent, int increment) {
  // Example: canvas 500, client 300, increment 12: 500 - 150 is 350, rounded down to 348.
  return increment * (std::max(0, canvas - clientExtent / 2) / increment);
}

int ZoomForRect(const TRect& rect, int zoom, int clientWidth, int clientHeight) {
  // The visible part measured in image pixels.
  const int visibleWidth = zoom > 0 ? clientWidth / zoom : clientWidth * -zoom;
  const int visibleHeight = zoom > 0 ? clientHeight / zoom : clientHeight * -zoom;
  // A marquee thinner than one image pixel still has an extent of one.
  const int width = std::max(1, rect.Right - rect.Left);
  const int height = std::max(1, rect.Bottom - rect.Top);
  // How many times the marquee fits into the visible part on its tighter axis.
  int factor = std::min(visibleWidth / width, visibleHeight / height);
  // A rectangle larger than the visible part cannot be zoomed into.
  if (factor <= 0) return zoom;
  // A factor of 1 would keep the zoom; 2 makes the marquee at least double.
  if (factor == 1) factor = 2;
  if (zoom > 0) return NormalizeZoom(factor * zoom);
  // At 1:n a factor below n shrinks n (zoom -8, factor 2 gives -4); otherwise factor / n magnifies
  // (zoom -2, factor 6 gives 3:1).
  return NormalizeZoom(factor < -zoom ? zoom / factor : factor / -zoom);
}

std::string ZoomCaption(const std::string& fileName, int zoom) {
  const std::size_t slash = fileName.find_last_of('/');
  std::string caption =
      slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  return caption + " (" + ZoomText(zoom) + ")";
}

std::string ZoomText(int zoom) {
  const std::string magnitude = std::to_string(zoom > 0 ? zoom : -zoom);
  return zoom > 0 ? magnitude + ":1" : "1:" + magnitude;
}

TRect PaintCanvasRect(TRect damaged, int zoom, int scaledWidth, int scaledHeight) {
  damaged.Left = std::max(damaged.Left, 0);
  damaged.Top = std::max(damaged.Top, 0);
  damaged.Right = std::min(damaged.Right, scaledWidth);
  damaged.Bottom = std::min(damaged.Bottom, scaledHeight);
  if (zoom > 1) {
    // Snaps to whole image pixels; e.g. zoom 4, left 5 and right 10 become 4 and 12.
    damaged.Left = zoom * (damaged.Left / zoom);
    damaged.Top = zoom * (damaged.Top / zoom);
    damaged.Right = std::min(zoom * (damaged.Right / zoom) + zoom, scaledWidth);
    damaged.Bottom = std::min(zoom * (damaged.Bottom / zoom) + zoom, scaledHeight);
  }
  return damaged;
}

TRect PaintSourceRect(const TRect& canvas, int zoom, int imageWidth, int imageHeight) {
  TRect source;
  if (zoom < 0) {
    source = {canvas.Left * -zoom, canvas.Top * -zoom, canvas.Right * -zoom,
              canvas.Bottom * -zoom};
  } else {
    source = {canvas.Left / zoom, canvas.Top / zoom, canvas.Right / zoom,
              canvas.Bottom / zoom};
  }
  // At 1:n the canvas edge times n can pass the image's width or height.
  source.Right = std::min(source.Right, imageWidth);
  source.Bottom = std::min(source.Bottom, imageHeight);
  return source;
}

}  // namespace velmora
