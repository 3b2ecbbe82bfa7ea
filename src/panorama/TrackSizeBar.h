#pragma once
// A thin ruler that shows a span (a start position and a length) and,
// inside it, a selected interval between two borders. One border carries a
// thumb that the user drags, steps with the small arrows at the end of the
// bar, or steps from the keyboard of the owning form (StepDown, StepUp).
//
// Coordinates along the bar are the owner's: a horizontal bar's position 0
// lies at its own height (Origin), so that with a vertical bar exactly as
// wide as the horizontal one is high placed left of a canvas, position 0 of
// both bars lines up with the canvas's client origin.

#include <QFrame>
#include <QRect>

class QToolButton;

namespace velmora {

class TTrackSizeBar : public QFrame {
  Q_OBJECT

 public:
  enum TOrientation { tsbHorizontal, tsbVertical };
  enum TThumbSide { thsBorder1, thsBorder2 };

  explicit TTrackSizeBar(QWidget* parent = nullptr, TOrientation orientation = tsbHorizontal);

  TOrientation Orientation() const { return orientation_; }
  void SetOrientation(TOrientation orientation);
  int StartPosition() const { return startPosition_; }
  void SetStartPosition(int position);
  int Range() const { return range_; }
  void SetRange(int range);
  // Border1 = max(v, 0), at most Border2; Border2 = max(v, Border1), at
  // most Range - 1. The selected interval is Border1..Border2 inclusive.
  int Border1() const { return border1_; }
  void SetBorder1(int value);
  int Border2() const { return border2_; }
  void SetBorder2(int value);
  int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }
  TThumbSide ThumbSide() const { return thumbSide_; }
  void SetThumbSide(TThumbSide side);

  // Move the thumb's border by -Increment or +Increment and fire its event.
  void StepDown();
  void StepUp();

  // Where a press grabs the thumb: the thumb widened by its own length on
  // both sides along the bar, across the whole thickness. Empty while the
  // thumb is not shown.
  QRect GetThumbHitRect() const;
  // Whether a screen point lies on the arrows.
  bool PointInUpDown(QPoint screenPoint) const;

  // Layout, for the owner and for tests.
  int Origin() const;
  QRect TrackRect() const { return trackRect_; }
  // The thumb's bounding rectangle where it is drawn now; empty when the
  // thumb's border lies outside the visible track.
  QRect ThumbRect() const;
  QWidget* UpDown() const { return upDown_; }
  QToolButton* DownArrow() const { return downArrow_; }
  QToolButton* UpArrow() const { return upArrow_; }
  bool Tracking() const { return tracking_; }
  // Thickness of every bar across its length.
  static int Thickness();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user moved Border1 (Border2): a drag step, a drag's end, an arrow,
  // a keyboard step.
  void OnChangingBorder1(velmora::TTrackSizeBar* sender);
  void OnChangingBorder2(velmora::TTrackSizeBar* sender);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void UpdateLayout();
  void FireChanging();
  int ThumbBorder() const;
  void SetThumbBorder(int value);
  // Step by `delta` and fire: the arrows and the keyboard.
  void StepBy(int delta);
  int Along(QPoint p) const;
  int ThumbPosition() const;
  void PaintTrack(QPainter& painter);
  void PaintThumb(QPainter& painter, int t);

  TOrientation orientation_;
  int startPosition_ = 0;
  int range_ = 100;
  int border1_ = 0;
  int border2_ = 99;
  int increment_ = 1;
  TThumbSide thumbSide_ = thsBorder2;
  QWidget* upDown_ = nullptr;
  QToolButton* downArrow_ = nullptr;
  QToolButton* upArrow_ = nullptr;
  QRect trackRect_;
  QRect drawnThumb_;
  bool tracking_ = false;
  int dragStartPos_ = 0;
  int dragStartBorder_ = 0;
};

}  // namespace velmora
