#include "windows/OutlineDrawing.h"

#include <QPainter>

namespace velmora {

void DrawGdiRectangle(QPainter& painter, const TRect& rect) {
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  if (width <= 0 && height <= 0) return;
  if (width <= 0 || height <= 0) {
    painter.drawLine(rect.Left, rect.Top, rect.Right, rect.Bottom);
    return;
  }
  // A stroked QRect covers its size plus the pen: one less gives the
  // platform's extent.
  painter.drawRect(QRect(rect.Left, rect.Top, width - 1, height - 1));
}

QRegion OutlineStrip(const TRect& rect, int penWidth) {
  const int margin = penWidth + 1;
  const QRect outer = ToQRect(rect).normalized().adjusted(-margin, -margin, margin, margin);
  const QRect inner = ToQRect(rect).normalized().adjusted(margin, margin, -margin, -margin);
  return inner.isValid() ? QRegion(outer) - QRegion(inner) : QRegion(outer);
}

}  // namespace velmora
