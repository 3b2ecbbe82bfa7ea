#pragma once
// Zoom arithmetic of the image windows, free of any toolkit.
//
// A zoom z > 0 shows every image pixel as z x z window pixels (z:1); z < 0
// shows every |z|-th image pixel (1:|z|). 0 and -1 never occur. Divisions
// truncate toward zero.

#include <string>

#include "imaging/Procs.h"

namespace velmora {

inline constexpr int kMaxZoomIn = 16;
inline constexpr int kMaxZoomOut = -16;

// 0 and -1 become 1; the rest is clamped to -16..16.
int NormalizeZoom(int zoom);

// Extent of the zoomed picture in window pixels (truncating for z < 0).
int ScaledExtent(int imageExtent, int zoom);

struct TInitialZoom {
  int Zoom = 1;
  int ScaledWidth = 0;
  int ScaledHeight = 0;
};

// The first zoom of a new window: the largest 1:n (n <= 16) at which the
// picture plus the window frame fits the area that holds the windows; here
// the scaled size rounds up.
TInitialZoom InitialZoom(int imageWidth, int imageHeight, int areaWidth,
                         int areaHeight, int frameWidth, int frameHeight);

// The zoom one step in or out (1:2 <-> 1:1 <-> 2:1), already normalised.
int ZoomInStepValue(int zoom);
int ZoomOutStepValue(int zoom);

// One click on a scroll arrow, in window pixels.
int ScrollIncrement(int zoom);

// Per-axis coordinate mappings; `scroll` is the scroll bar position.
int ClientToImageCoord(int client, int scroll, int zoom);
int ImageToClientCoord(int image, int scroll, int zoom);
int ImageToCanvasCoord(int image, int zoom);

// Scroll position that brings canvas coordinate `canvas` to the middle of a
// client extent, as a multiple of the scroll increment.
int CenterScrollPosition(int canvas, int clientExtent, int increment);

// The zoom that fits the image rectangle `rect` (normalised) into the
// visible client area, at least twice the current magnification.
int ZoomForRect(const TRect& rect, int zoom, int clientWidth, int clientHeight);

// Caption of a window: the file name without its folder, then " (z:1)" or
// " (1:n)".
std::string ZoomCaption(const std::string& fileName, int zoom);
// The zoom factor alone: "4:1", "1:1", "1:4".
std::string ZoomText(int zoom);

// The part of the zoomed picture to paint for a damaged canvas rectangle:
// clipped to the zoomed picture and, at z > 1, widened to whole image pixels.
TRect PaintCanvasRect(TRect damaged, int zoom, int scaledWidth, int scaledHeight);

// The image pixels that a (snapped) canvas rectangle shows.
TRect PaintSourceRect(const TRect& canvas, int zoom, int imageWidth, int imageHeight);

}  // namespace velmora
