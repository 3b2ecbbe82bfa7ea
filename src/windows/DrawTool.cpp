/*
 * Implements the rubber-band drag behind the tool classes. BeginDrag records the canvas and the
 * start point. Each DragTo lets the descendant's DrawMove redraw before CurrentPoint moves on.
 * EndDrag lets DrawFinish run, repaints whatever is still shown and returns the spanned rectangle.
 * DrawOutline only toggles an outline in shown_ and asks for its strip to be repainted, and
 * PaintBand inverts the pixels under the outlines still in the set.
 */
#include "windows/DrawTool.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

#include "windows/OutlineDrawing.h"

namespace velmora {
namespace {

// Normalised, so that a drag from (10,10) back to (2,5) spans {2,5,10,10}, whichever corner the
// mouse ended at.
TRect Spanned(QPoint a, QPoint b) {
  TRect rect{a.x(), a.y(), b.x(), b.y()};
  NormalizeRect(rect);
  return rect;
}

}  // namespace

TRect OffsetRect(const TRect& rect, QPoint offset) {
  return TRect{rect.Left + offset.x(), rect.Top + offset.y(), rect.Right + offset.x(),
               rect.Bottom + offset.y()};
}

void TDrawTool::BeginDrag(QWidget* canvas, int x, int y) {
  Canvas = canvas;
  shown_.clear();
  // The width is fixed for the whole drag, so an outline is erased over the same strip it was
  // drawn over, even if PenWidth changes meanwhile.
  shownPenWidth_ = PenWidth;
  StartPoint = CurrentPoint = QPoint(x, y);
  DrawStart(x, y);
}

void TDrawTool::DragTo(int x, int y) {
  if (!Canvas) return;
  // DrawMove runs while CurrentPoint still holds the previous point, which the overrides use to
  // erase the old outline before drawing the new one.
  DrawMove(x, y);
  CurrentPoint = QPoint(x, y);
}

void TDrawTool::EndDrag(TRect& rect) {
  // Without a canvas no drag is under way, so no DrawFinish runs.
  if (Canvas) DrawFinish();
  // Whatever a descendant left shown goes with the drag.
  for (const TRect& outline : shown_) RepaintOutline(outline);
  shown_.clear();
  Canvas = nullptr;
  rect = Spanned(StartPoint, CurrentPoint);
}

void TDrawTool::DrawOutline(const TRect& rect) {
  // Drawing {0,0,10,10} adds it to the set; drawing it again removes it, which is what erases a
  // band.
  const auto found = std::find(shown_.begin(), shown_.end(), rect);
  if (found != shown_.end())
    shown_.erase(found);
  else
    shown_.push_back(rect);
  RepaintOutline(rect);
}

void TDrawTool::RepaintOutline(const TRect& rect) const {
  // Only the strip covered by the outline at the drag's pen width is repainted, not the whole
  // canvas.
  if (Canvas) Canvas->update(OutlineStrip(rect, shownPenWidth_));
}

void TDrawTool::PaintBand(QPainter& painter) const {
  if (shown_.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(QPen(Qt::black, shownPenWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  for (const TRect& outline : shown_) DrawGdiRectangle(painter, outline);
  painter.restore();
}

void TRectTool::DrawMove(int x, int y) {
  DrawOutline(Spanned(StartPoint, CurrentPoint));
  DrawOutline(Spanned(StartPoint, QPoint(x, y)));
}

void TRectTool::DrawFinish() { DrawOutline(Spanned(StartPoint, CurrentPoint)); }

void TConstRectTool::DrawStart(int /*x*/, int /*y*/) { DrawOutline(FixedRect); }

void TConstRectTool::DrawMove(int x, int y) {
  DrawOutline(OffsetRect(FixedRect, CurrentPoint - StartPoint));
  DrawOutline(OffsetRect(FixedRect, QPoint(x, y) - StartPoint));
}

void TConstRectTool::DrawFinish() {
  // The displacement from the press to the last point that DragTo reached; the rectangle is moved
  // by it once, here.
  Offset = CurrentPoint - StartPoint;
  FixedRect = OffsetRect(FixedRect, Offset);
  DrawOutline(FixedRect);
}

}  // namespace velmora
