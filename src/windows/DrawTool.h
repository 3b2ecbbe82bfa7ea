#pragma once
// Rubber-band tools: a rectangle that follows the mouse while a button is
// held. The band lives in an overlay: "drawing" an outline toggles it in the
// set the owner paints over its picture, and every toggle repaints the
// outline's strip from the picture underneath, so an erased band leaves no
// trace whatever lies beneath it.

#include <QPoint>

#include <vector>

#include "imaging/Procs.h"

class QPainter;
class QWidget;

namespace velmora {

class TDrawTool {
 public:
  TDrawTool() = default;
  virtual ~TDrawTool() = default;
  TDrawTool(const TDrawTool&) = delete;
  TDrawTool& operator=(const TDrawTool&) = delete;

  // Points are in the coordinates of `canvas`, the widget that paints the
  // band (PaintBand) after its own contents.
  void BeginDrag(QWidget* canvas, int x, int y);
  void DragTo(int x, int y);
  // The rectangle from the start point to the last point reached,
  // normalised.
  void EndDrag(TRect& rect);

  bool IsDragging() const { return Canvas != nullptr; }
  // Inverts the pixels under every outline shown; `painter` works in the
  // canvas's coordinates.
  void PaintBand(QPainter& painter) const;

  QWidget* Canvas = nullptr;
  QPoint StartPoint;
  QPoint CurrentPoint;
  // Pen width while dragging.
  int PenWidth = 1;

 protected:
  virtual void DrawStart(int /*x*/, int /*y*/) {}
  virtual void DrawMove(int /*x*/, int /*y*/) {}
  virtual void DrawFinish() {}

  // As an inverting pen would: an outline drawn a second time is erased.
  void DrawOutline(const TRect& rect);

 private:
  void RepaintOutline(const TRect& rect) const;

  std::vector<TRect> shown_;
  int shownPenWidth_ = 1;
};

// The rectangle spanned by the start point and the mouse.
class TRectTool : public TDrawTool {
 protected:
  void DrawMove(int x, int y) override;
  void DrawFinish() override;
};

// A rectangle of fixed size moved by the mouse.
class TConstRectTool : public TDrawTool {
 public:
  // Set before the drag; the moved rectangle after it.
  TRect FixedRect;
  // The displacement of the last finished drag.
  QPoint Offset;

 protected:
  void DrawStart(int x, int y) override;
  void DrawMove(int x, int y) override;
  void DrawFinish() override;
};

// `rect` moved by `offset`.
TRect OffsetRect(const TRect& rect, QPoint offset);

}  // namespace velmora
