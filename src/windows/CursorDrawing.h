#pragma once
// Drawing pieces shared by the program's cursors: the image windows' named
// cursors and the panorama's.

#include <QPainter>
#include <QPainterPath>
#include <QPoint>

namespace velmora {

constexpr int kCursorSize = 32;
// Centre of the cross of the cross-hair cursors; what tells the modes apart
// sits below and right of it.
constexpr QPoint kCursorCrossCentre(10, 10);

// A wide white stroke under a narrow black one, so that the shape shows on
// dark and light pictures alike.
void StrokeOutlined(QPainter& painter, const QPainterPath& path, int width,
                    Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::MiterJoin);

// The cross of the cross-hair cursors, with arms of `arm` pixels and a gap
// of two pixels around the hot spot, which leaves the pixel under it visible.
void DrawCursorCross(QPainter& painter, int arm);

}  // namespace velmora
