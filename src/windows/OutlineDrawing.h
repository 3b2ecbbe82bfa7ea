#pragma once
// Rectangles drawn as the platform's Rectangle call draws them: the outline
// covers columns Left..Right-1 and rows Top..Bottom-1 at a pen width of 1,
// the brush fills inside it.

#include <QRect>
#include <QRegion>

#include "imaging/Procs.h"

class QPainter;

namespace velmora {

// With the painter's current pen and brush; a rectangle of zero width or
// height is a line, a point draws nothing.
void DrawGdiRectangle(QPainter& painter, const TRect& rect);

// The pixels an outline of `penWidth` can touch, with a pixel to spare on
// either side of every edge.
QRegion OutlineStrip(const TRect& rect, int penWidth);

// The rectangle from (Left, Top) to (Right, Bottom), right and bottom
// exclusive.
inline QRect ToQRect(const TRect& rect) {
  return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

}  // namespace velmora
