/*
 * Paints each cursor into a transparent 32x32 premultiplied ARGB image and turns it into a QCursor
 * with its hot spot. NamedCursor maps a name to a drawing: a magnifier, a pipette, or the
 * cross-hair with a badge in kBadge below and right of the cross. ToolModeCursorName maps a tool
 * mode by index to a name. The two functions meet only through these strings, so a name
 * NamedCursor does not know gives the standard arrow.
 */
#include "windows/Cursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>

#include "windows/CursorDrawing.h"

namespace velmora {
namespace {

constexpr QPoint kCrossCentre = kCursorCrossCentre;
// An 11-pixel square from (18, 18) to (28, 28); the swatch ring reaches one pixel beyond, 17 to
// 29.
constexpr QRect kBadge(18, 18, 11, 11);

void DrawCross(QPainter& painter) { DrawCursorCross(painter, 9); }

void DrawSwatch(QPainter& painter, const QColor& fill, const QColor& frame) {
  // Three layers from the outside in: a one-pixel ring that is white when the frame is black and
  // black otherwise, then the frame, then the fill.
  painter.fillRect(kBadge.adjusted(-1, -1, 1, 1), frame == Qt::black ? Qt::white : Qt::black);
  painter.fillRect(kBadge, frame);
  painter.fillRect(kBadge.adjusted(1, 1, -1, -1), fill);
}

void DrawColorRegionBadge(QPainter& painter) {
  DrawSwatch(painter, Qt::white, Qt::black);
  const QRect inner = kBadge.adjusted(2, 2, -2, -2);
  // The inner square is 7 pixels wide, so third is 2 and the bands are 2, 2 and 3 pixels wide; the
  // last band takes the remainder.
  const int third = inner.width() / 3;
  painter.fillRect(inner.x(), inner.y(), third, inner.height(), QColor(220, 0, 0));
  painter.fillRect(inner.x() + third, inner.y(), third, inner.height(), QColor(0, 170, 0));
  painter.fillRect(inner.x() + 2 * third, inner.y(), inner.width() - 2 * third,
                   inner.height(), QColor(0, 0, 230));
}

void DrawHatchBadge(QPainter& painter) {
  DrawSwatch(painter, Qt::white, Qt::black);
  painter.save();
  painter.setClipRect(kBadge.adjusted(1, 1, -1, -1));
  painter.setPen(QPen(Qt::black, 1));
  // Diagonals 3 pixels apart. Starting at minus the badge height lets the first lines enter from
  // the left, and the clip keeps them inside the frame.
  for (int offset = -kBadge.height(); offset < kBadge.width(); offset += 3)
    painter.drawLine(kBadge.left() + offset, kBadge.bottom(),
                     kBadge.left() + offset + kBadge.height(), kBadge.top());
  painter.restore();
}

void DrawScissorsBadge(QPainter& painter) {
  QPainterPath blades;
  blades.moveTo(19, 18);
  blades.lineTo(27, 26);
  blades.moveTo(29, 18);
  blades.lineTo(21, 26);
  StrokeOutlined(painter, blades, 1);
  QPainterPath handles;
  handles.addEllipse(QRectF(17, 25, 5, 5));
  handles.addEllipse(QRectF(26, 25, 5, 5));
  StrokeOutlined(painter, handles, 1);
}

constexpr QPoint kLensCentre(12, 12);

void DrawLens(QPainter& painter, bool plus) {
  QPainterPath handle;
  handle.moveTo(19, 19);
  handle.lineTo(28, 28);
  StrokeOutlined(painter, handle, 3);
  QPainterPath ring;
  ring.addEllipse(QRectF(kLensCentre.x() - 8, kLensCentre.y() - 8, 16, 16));
  // The ring is filled white before its outline, so the lens covers the picture under it.
  painter.fillPath(ring, Qt::white);
  StrokeOutlined(painter, ring, 1);
  // A 9-pixel minus centred on the lens; the plus adds a 9-pixel vertical bar through the same
  // centre.
  painter.fillRect(kLensCentre.x() - 4, kLensCentre.y(), 9, 1, Qt::black);
  if (plus) painter.fillRect(kLensCentre.x(), kLensCentre.y() - 4, 1, 9, Qt::black);
}

// The pipette's hot spot is its tip at the bottom left of the image.
constexpr QPoint kPipetteTip(1, 30);

void DrawPipette(QPainter& painter) {
  QPainterPath tube;
  tube.moveTo(kPipetteTip);
  tube.lineTo(14, 17);
  StrokeOutlined(painter, tube, 1);
  QPainterPath body;
  body.moveTo(13, 18);
  body.lineTo(22, 9);
  StrokeOutlined(painter, body, 4);
  QPainterPath bulb;
  bulb.addEllipse(QRectF(21, 3, 8, 8));
  painter.fillPath(bulb, Qt::black);
  StrokeOutlined(painter, bulb, 1);
}

QCursor PaintCursor(const std::function<void(QPainter&)>& draw, QPoint hotSpot) {
  QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own scope, so it has finished with the image before the image
    // becomes a pixmap.
    QPainter painter(&image);
    draw(painter);
  }
  return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

QCursor CrossCursor(const std::function<void(QPainter&)>& badge) {
  return PaintCursor(
      [&](QPainter& painter) {
        DrawCross(painter);
        badge(painter);
      },
      kCrossCentre);
}

}  // namespace

QCursor NamedCursor(const QString& name) {
  if (name == "ZOOMIN")
    return PaintCursor([](QPainter& p) { DrawLens(p, true); }, kLensCentre);
  if (name == "ZOOMOUT")
    return PaintCursor([](QPainter& p) { DrawLens(p, false); }, kLensCentre);
  if (name == "CROSSW")
    return CrossCursor([](QPainter& p) { DrawSwatch(p, Qt::white, Qt::black); });
  if (name == "CROSSB")
    return CrossCursor([](QPainter& p) { DrawSwatch(p, Qt::black, Qt::white); });
  if (name == "CROSSG")
    return CrossCursor([](QPainter& p) { DrawSwatch(p, QColor(128, 128, 128), Qt::black); });
  if (name == "CROSSRECT") return CrossCursor(DrawColorRegionBadge);
  if (name == "CROSSA") return CrossCursor(DrawHatchBadge);
  if (name == "CLIPPERS") return CrossCursor(DrawScissorsBadge);
  if (name == "FROMIMAGE") return PaintCursor(DrawPipette, kPipetteTip);
  return QCursor(Qt::ArrowCursor);
}

QString ToolModeCursorName(TToolMode mode) {
  // Indexed by mode value; two consecutive modes share "CROSSA".
  static constexpr std::array<const char*, 11> kNames = {
      "",       "ZOOMIN",    "ZOOMOUT", "CROSSW", "CROSSB", "CROSSG",
      "CROSSRECT", "FROMIMAGE", "CROSSA", "CROSSA", "CLIPPERS"};
  // A mode past the table gets an empty name, and NamedCursor gives the arrow for it.
  return mode < kNames.size() ? QString(kNames[mode]) : QString();
}

}  // namespace velmora
