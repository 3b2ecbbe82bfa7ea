/*
 * Paints the panorama dialog's own cursor shapes with QPainter onto a transparent square image of
 * kCursorSize and wraps them as pixmaps or cursors. PanoramaCursor takes its image from
 * PanoramaCursorPixmap, so the button icons and the cursors share one drawing, and it adds only
 * the hot spot: the palm for the hand, the cross centre for both frame cursors. Every other name
 * goes to NamedCursor.
 */
#include "panorama/PanoramaCursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "windows/CursorDrawing.h"
#include "windows/Cursors.h"

namespace velmora {
namespace {

// Lies inside the palm rectangle drawn by DrawHand, which spans x 8.5 to 23.5 and y 13 to 27.
constexpr QPoint kHandHotSpot(15, 18);
constexpr QPoint kCrossCentre = kCursorCrossCentre;

void StrokeRounded(QPainter& painter, const QPainterPath& path) {
  StrokeOutlined(painter, path, 1, Qt::RoundCap, Qt::RoundJoin);
}

void DrawHand(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Four fingers, the thumb and the palm joined into one outline, filled
  // white with a black edge.
  QPainterPath hand;
  hand.addRoundedRect(QRectF(8.5, 13, 15, 14), 4, 4);
  const qreal fingerTops[] = {6, 3, 4, 7};
  for (int i = 0; i < 4; ++i) {
    QPainterPath finger;
    // Four fingers 3.75 wide starting at x 8.5 span exactly the palm's 15-pixel width; each is 16
    // tall, so its lower end sinks into the palm.
    finger.addRoundedRect(QRectF(8.5 + 3.75 * i, fingerTops[i], 3.75, 16), 1.8, 1.8);
    // Uniting the shapes before stroking draws one outline, with no inner edges where fingers,
    // thumb and palm overlap.
    hand = hand.united(finger);
  }
  QPainterPath thumb;
  thumb.moveTo(10, 22);
  thumb.lineTo(3.5, 14.5);
  thumb.lineTo(5.5, 12.5);
  thumb.lineTo(11, 17);
  thumb.closeSubpath();
  hand = hand.united(thumb);
  painter.fillPath(hand, Qt::white);
  painter.strokePath(hand, QPen(Qt::black, 1));
  // The gaps between the fingers.
  QPainterPath gaps;
  for (int i = 1; i < 4; ++i) {
    // Lines on the finger boundaries at x 12.25, 16 and 19.75, starting 6 below the top of the
    // finger to the right of each boundary and ending at the palm's top.
    gaps.moveTo(8.5 + 3.75 * i, fingerTops[i] + 6);
    gaps.lineTo(8.5 + 3.75 * i, 13);
  }
  painter.strokePath(gaps, QPen(Qt::black, 1));
}

// Shorter arms than the image windows' crosses leave room for the badges.
void DrawCross(QPainter& painter) { DrawCursorCross(painter, 8); }

// A picture badge: a small landscape (sky and a hill) in a frame.
void DrawPicture(QPainter& painter, const QRect& r) {
  // Drawn in layers: a one-pixel white margin, the black frame, the sky, and then green ground
  // over the lower part.
  painter.fillRect(r.adjusted(-1, -1, 1, 1), Qt::white);
  painter.fillRect(r, Qt::black);
  const QRect inner = r.adjusted(1, 1, -1, -1);
  painter.fillRect(inner, QColor(150, 200, 255));
  // For r (19, 19, 10, 8) the inner rectangle spans y 20 to 25 with centre 22, so the green fills
  // rows 23 to 25.
  painter.fillRect(QRect(inner.left(), inner.center().y() + 1, inner.width(),
                         inner.bottom() - inner.center().y()),
                   QColor(40, 150, 40));
}

// Crop marks: the frame that trims.
void DrawCropMarks(QPainter& painter, const QRect& r) {
  QPainterPath marks;
  // Two L-shaped corners, top-left and bottom-right, each with four-pixel arms.
  marks.moveTo(r.left(), r.top() + 4);
  marks.lineTo(r.left(), r.top());
  marks.lineTo(r.left() + 4, r.top());
  marks.moveTo(r.right() - 4, r.bottom());
  marks.lineTo(r.right(), r.bottom());
  marks.lineTo(r.right(), r.bottom() - 4);
  StrokeRounded(painter, marks);
}

void DrawFrameOne(QPainter& painter) {
  DrawCross(painter);
  DrawPicture(painter, QRect(19, 19, 10, 8));
  DrawCropMarks(painter, QRect(17, 17, 14, 12));
}

void DrawFrameAll(QPainter& painter) {
  DrawCross(painter);
  DrawPicture(painter, QRect(15, 17, 8, 7));
  // Drawn second, this badge overlaps the first one; the crop marks then enclose both.
  DrawPicture(painter, QRect(21, 21, 8, 7));
  DrawCropMarks(painter, QRect(13, 15, 18, 15));
}

QImage PaintImage(void (*draw)(QPainter&)) {
  QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
  // Filled transparent so that only the painted shapes show in the cursor.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter);
  return image;
}

}  // namespace

QPixmap PanoramaCursorPixmap(const QString& name) {
  if (name == "HAND") return QPixmap::fromImage(PaintImage(DrawHand));
  if (name == "FRAMEONE") return QPixmap::fromImage(PaintImage(DrawFrameOne));
  if (name == "FRAMEALL") return QPixmap::fromImage(PaintImage(DrawFrameAll));
  return NamedCursor(name).pixmap();
}

QCursor PanoramaCursor(const QString& name) {
  if (name == "HAND") return QCursor(PanoramaCursorPixmap(name), kHandHotSpot.x(), kHandHotSpot.y());
  if (name == "FRAMEONE" || name == "FRAMEALL")
    return QCursor(PanoramaCursorPixmap(name), kCrossCentre.x(), kCrossCentre.y());
  return NamedCursor(name);
}

}  // namespace velmora
