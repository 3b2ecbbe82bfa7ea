/*
 * Strokes shapes for cursor images with a black stroke over a white one two pixels wider, and
 * builds the cross-hair from four separate arms around kCursorCrossCentre.
 */
#include "windows/CursorDrawing.h"

namespace velmora {

void StrokeOutlined(QPainter& painter, const QPainterPath& path, int width, Qt::PenCapStyle cap,
                    Qt::PenJoinStyle join) {
  // The white pen goes first and is two pixels wider, leaving a one-pixel white rim on each side
  // of the black.
  painter.strokePath(path, QPen(Qt::white, width + 2, Qt::SolidLine, cap, join));
  painter.strokePath(path, QPen(Qt::black, width, Qt::SolidLine, cap, join));
}

void DrawCursorCross(QPainter& painter, int arm) {
  const QPoint c = kCursorCrossCentre;
  QPainterPath path;
  path.moveTo(c.x() - arm, c.y());
  // Each arm runs from `arm` to 3 pixels out from the centre, in all four directions.
  path.lineTo(c.x() - 3, c.y());
  path.moveTo(c.x() + 3, c.y());
  path.lineTo(c.x() + arm, c.y());
  path.moveTo(c.x(), c.y() - arm);
  path.lineTo(c.x(), c.y() - 3);
  path.moveTo(c.x(), c.y() + 3);
  path.lineTo(c.x(), c.y() + arm);
  StrokeOutlined(painter, path, 1);
  painter.fillRect(c.x(), c.y(), 1, 1, Qt::black);
}

}  // namespace velmora
