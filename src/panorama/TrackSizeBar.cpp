/*
 * Draws a one-dimensional ruler with a track, a selected interval and a pentagon thumb, and turns
 * mouse drags, arrow clicks and StepDown/StepUp calls into border changes. Most setters store
 * their value and then either recompute geometry through UpdateLayout or only repaint.
 * UpdateLayout places the arrow pair at the far end and derives trackRect_, on which thumb
 * placement, hit testing and painting all depend. Changes made by the user go through
 * SetThumbBorder, which clamps, and then FireChanging, which emits the signal for the thumb's
 * side.
 */
#include "panorama/TrackSizeBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

// The width of a scroll-bar arrow (cx) and the height of a horizontal
// scroll bar (cy), read once for all bars.
struct ArrowMetrics {
  int cx;
  int cy;
};

// Computed on first use, which needs the QApplication and its style to exist; both fields take the
// same extent, never below 12 pixels.
const ArrowMetrics& Metrics() {
  static const ArrowMetrics metrics = [] {
    const int extent = std::max(12, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return ArrowMetrics{extent, extent};
  }();
  return metrics;
}

QToolButton* Arrow(Qt::ArrowType type, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(type);
  // Holding an arrow keeps emitting clicked, so each repeat is one more step, and the arrows never
  // take focus away from the owning form.
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return button;
}

// Floor division, so that a drag of -3 pixels at increment 4 is no step.
int StepsOf(int distance, int increment) {
  // A zero or negative increment gives no steps instead of a division by zero; otherwise the
  // quotient truncates, so a drag of 9 at increment 4 is 2 steps.
  return increment > 0 ? distance / increment : 0;
}

}  // namespace

TTrackSizeBar::TTrackSizeBar(QWidget* parent, TOrientation orientation)
    : QFrame(parent), orientation_(orientation) {
  setObjectName("TrackSizeBar");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
  upDown_ = new QWidget(this);
  upDown_->setObjectName("UpDown");
  downArrow_ = Arrow(Qt::LeftArrow, upDown_);
  upArrow_ = Arrow(Qt::RightArrow, upDown_);
  connect(downArrow_, &QToolButton::clicked, this, [this] { StepBy(-increment_); });
  connect(upArrow_, &QToolButton::clicked, this, [this] { StepBy(increment_); });
  // Runs last, once the arrows exist, since it lays them out and fixes the bar's thickness.
  SetOrientation(orientation);
}

int TTrackSizeBar::Thickness() { return Metrics().cy + 4; }

QSize TTrackSizeBar::sizeHint() const {
  return orientation_ == tsbHorizontal ? QSize(200, Thickness()) : QSize(Thickness(), 200);
}

QSize TTrackSizeBar::minimumSizeHint() const {
  const int length = 2 * Metrics().cx + 8;
  return orientation_ == tsbHorizontal ? QSize(length, Thickness()) : QSize(Thickness(), length);
}

void TTrackSizeBar::SetOrientation(TOrientation orientation) {
  orientation_ = orientation;
  const bool horizontal = orientation_ == tsbHorizontal;
  if (horizontal) {
    setFixedHeight(Thickness());
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    setFixedWidth(Thickness());
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  // On a vertical bar the upper arrow steps down, the lower one up.
  downArrow_->setArrowType(horizontal ? Qt::LeftArrow : Qt::UpArrow);
  upArrow_->setArrowType(horizontal ? Qt::RightArrow : Qt::DownArrow);
  // A widget takes only one layout, so the old one is deleted first; the arrows survive as
  // children of upDown_ rather than of the layout, and are added again.
  delete upDown_->layout();
  QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(upDown_))
                                  : static_cast<QBoxLayout*>(new QVBoxLayout(upDown_));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(downArrow_);
  layout->addWidget(upArrow_);
  UpdateLayout();
}

void TTrackSizeBar::SetStartPosition(int position) {
  startPosition_ = position;
  UpdateLayout();
}

void TTrackSizeBar::SetRange(int range) {
  range_ = range;
  UpdateLayout();
}

void TTrackSizeBar::SetBorder1(int value) {
  border1_ = std::min(std::max(value, 0), border2_);
  update();
}

void TTrackSizeBar::SetBorder2(int value) {
  // Clamped to border1_..range_ - 1: with range 100 and border1_ at 10, 5 becomes 10 and 200
  // becomes 99. The upper bound is applied last, so it wins if range_ - 1 lies below border1_.
  border2_ = std::min(std::max(value, border1_), range_ - 1);
  update();
}

void TTrackSizeBar::SetThumbSide(TThumbSide side) {
  thumbSide_ = side;
  update();
}

int TTrackSizeBar::ThumbBorder() const { return thumbSide_ == thsBorder1 ? border1_ : border2_; }

void TTrackSizeBar::SetThumbBorder(int value) {
  if (thumbSide_ == thsBorder1)
    SetBorder1(value);
  else
    SetBorder2(value);
}

void TTrackSizeBar::FireChanging() {
  if (thumbSide_ == thsBorder1)
    emit OnChangingBorder1(this);
  else
    emit OnChangingBorder2(this);
}

// The setter clamps the value, and the signal fires even when clamping left the border unchanged.
void TTrackSizeBar::StepBy(int delta) {
  SetThumbBorder(ThumbBorder() + delta);
  FireChanging();
}

void TTrackSizeBar::StepDown() { StepBy(-increment_); }
void TTrackSizeBar::StepUp() { StepBy(increment_); }

int TTrackSizeBar::Origin() const { return orientation_ == tsbHorizontal ? height() : 0; }

void TTrackSizeBar::UpdateLayout() {
  const int cx = Metrics().cx;
  const int cy = Metrics().cy;
  const int across0 = 6;
  const int across1 = cy / 2 + 5;
  if (orientation_ == tsbHorizontal) {
    // The arrow pair takes 2 * cx by cy pixels, ending one pixel before the right edge; with width
    // 300 and cx = cy = 16 it spans x 267 to 298 and y 2 to 17.
    const QRect arrows(QPoint(width() - 2 * cx - 1, 2), QPoint(width() - 1 - 1, cy + 2 - 1));
    upDown_->setGeometry(arrows);
    const int origin = Origin();
    // The track never starts before the origin and stops 4 pixels short of the arrows: with height
    // 20, start 0 and range 100 it spans x 20 to 119, and a start of -30 gives x 20 to 89.
    const int begin = std::max(origin + startPosition_, origin);
    const int end = std::min(origin + startPosition_ + range_, arrows.left() - 4);
    // When end is not past begin the rectangle is empty, which hides both track and thumb.
    trackRect_ = QRect(QPoint(begin, across0), QPoint(end - 1, across1 - 1));
  } else {
    const QRect arrows(QPoint(2, height() - 2 * cx - 1), QPoint(cy + 2 - 1, height() - 1 - 1));
    upDown_->setGeometry(arrows);
    const int begin = std::max(startPosition_, 0);
    const int end = std::min(startPosition_ + range_, arrows.top() - 4);
    trackRect_ = QRect(QPoint(across0, begin), QPoint(across1 - 1, end - 1));
  }
  update();
}

void TTrackSizeBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  UpdateLayout();
}

int TTrackSizeBar::ThumbPosition() const {
  const int base = Origin() + startPosition_;
  // Border1's thumb points at the pixel just before the selected interval and Border2's at its
  // last pixel, so the thumb marks the outer edge; with base 20, Border1 10 and Border2 49 these
  // are 29 and 69.
  return thumbSide_ == thsBorder1 ? base + border1_ - 1 : base + border2_;
}

QRect TTrackSizeBar::ThumbRect() const {
  if (trackRect_.isEmpty()) return {};
  const int t = ThumbPosition();
  if (orientation_ == tsbHorizontal) {
    // Shown only while the thumb position lies between one pixel before the track and its last
    // pixel.
    if (!(trackRect_.left() - 2 < t && t < trackRect_.right() + 1)) return {};
    // The tip sits one pixel above the track's far row; the rectangle spans 10 pixels along (t - 4
    // to t + 5) and 11 across (tip - 9 to tip + 1).
    const int tip = trackRect_.bottom() + 1 - 2;
    return QRect(QPoint(t - 4, tip - 9), QPoint(t + 6 - 1, tip + 2 - 1));
  }
  if (!(trackRect_.top() - 2 < t && t < trackRect_.bottom() + 1)) return {};
  const int tip = trackRect_.right() + 1 - 2;
  return QRect(QPoint(tip - 9, t - 4), QPoint(tip + 2 - 1, t + 6 - 1));
}

QRect TTrackSizeBar::GetThumbHitRect() const {
  const QRect thumb = ThumbRect();
  if (thumb.isEmpty()) return {};
  const int left = thumb.left(), right = thumb.right() + 1;
  const int top = thumb.top(), bottom = thumb.bottom() + 1;
  // The hit area adds one thumb length on each side: a thumb at x 46 to 55 is grabbed anywhere
  // from x 36 to 65.
  if (orientation_ == tsbHorizontal)
    return QRect(QPoint(2 * left - right, 0), QPoint(2 * right - left - 1, height() - 1));
  return QRect(QPoint(0, 2 * top - bottom), QPoint(width() - 1, 2 * bottom - top - 1));
}

bool TTrackSizeBar::PointInUpDown(QPoint screenPoint) const {
  return upDown_->isVisible() && upDown_->rect().contains(upDown_->mapFromGlobal(screenPoint));
}

int TTrackSizeBar::Along(QPoint p) const { return orientation_ == tsbHorizontal ? p.x() : p.y(); }

void TTrackSizeBar::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !GetThumbHitRect().contains(p)) {
    QFrame::mousePressEvent(event);
    return;
  }
  tracking_ = true;
  // The press position and the border at that moment are kept, so every move is measured from the
  // press and earlier moves cause no drift.
  dragStartPos_ = Along(p);
  dragStartBorder_ = ThumbBorder();
}

void TTrackSizeBar::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return;
  const int distance = Along(event->position().toPoint()) - dragStartPos_;
  // The border moves in whole increments of the distance from the press: at increment 4 a drag of
  // 9 pixels adds 8. The signal fires on every move, changed or not.
  SetThumbBorder(dragStartBorder_ + increment_ * StepsOf(distance, increment_));
  FireChanging();
}

void TTrackSizeBar::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button ends a drag; the signal fires once more so the owner sees the final
  // border.
  if (!tracking_ || event->button() != Qt::LeftButton) return;
  tracking_ = false;
  FireChanging();
}

void TTrackSizeBar::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Window);
  // The bevels of the two bars join at the corner they share.
  if (orientation_ == tsbHorizontal) {
    painter.setPen(face);
    // The bottom edge from x = height() - 2 back to 0 is redrawn in the window colour and the left
    // edge in white; a vertical bar redraws its top edge from x = 1 in the window colour.
    painter.drawLine(height() - 2, height() - 1, 0, height() - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1, 0, 0);
  } else {
    painter.setPen(face);
    painter.drawLine(1, 0, width() - 1, 0);
  }
  PaintTrack(painter);
}

void TTrackSizeBar::PaintTrack(QPainter& painter) {
  // Cleared first so it stays empty whenever nothing is drawn.
  drawnThumb_ = QRect();
  if (trackRect_.isEmpty()) return;
  const QColor shadow = palette().color(QPalette::Dark);
  const QRect& track = trackRect_;
  const bool horizontal = orientation_ == tsbHorizontal;
  // Sunken frame one pixel outside the track.
  painter.setPen(shadow);
  painter.drawLine(track.left() - 1, track.bottom() + 1, track.left() - 1, track.top() - 1);
  painter.drawLine(track.left() - 1, track.top() - 1, track.right() + 1, track.top() - 1);
  painter.setPen(Qt::white);
  painter.drawLine(track.right() + 1, track.top() - 1, track.right() + 1, track.bottom() + 1);
  painter.drawLine(track.left() - 1, track.bottom() + 1, track.right() + 1, track.bottom() + 1);

  const int trackBegin = horizontal ? track.left() : track.top();
  const int trackEnd = horizontal ? track.right() + 1 : track.bottom() + 1;
  const int base = Origin() + startPosition_;
  // Screen positions of the selected interval, start inclusive and end exclusive, clamped into the
  // track so an interval outside the visible part fills nothing; with base 20, Border1 10 and
  // Border2 49 the white part runs from 30 to 69.
  const int a = std::clamp(base + border1_, trackBegin, trackEnd);
  const int b = std::clamp(base + border2_ + 1, trackBegin, trackEnd);
  const auto fill = [&](int from, int to, const QColor& color) {
    // Empty or reversed spans draw nothing; the fill leaves the track's first two rows
    // (horizontal) or first column (vertical) unfilled.
    if (to <= from) return;
    if (horizontal)
      painter.fillRect(QRect(from, track.top() + 2, to - from, track.height() - 2), color);
    else
      painter.fillRect(QRect(track.left() + 1, from, track.width() - 1, to - from), color);
  };
  fill(trackBegin, a, shadow);
  fill(a, b, Qt::white);
  fill(b, trackEnd, shadow);

  const QRect thumb = ThumbRect();
  if (!thumb.isEmpty()) {
    PaintThumb(painter, ThumbPosition());
    drawnThumb_ = thumb;
  }
}

void TTrackSizeBar::PaintThumb(QPainter& painter, int t) {
  const bool horizontal = orientation_ == tsbHorizontal;
  const int tip = horizontal ? trackRect_.bottom() + 1 - 2 : trackRect_.right() + 1 - 2;
  // A pentagon pointing at the border: body 9 to 4 pixels behind the tip,
  // 4 pixels either side. Points run tip, right shoulder, right back, left
  // back, left shoulder (mirrored for the vertical bar).
  const auto at = [horizontal, t, tip](int side, int back) {
    return horizontal ? QPoint(t + side, tip - back) : QPoint(tip - back, t + side);
  };
  const QPolygon shape({at(0, 0), at(4, 4), at(4, 9), at(-4, 9), at(-4, 4)});
  // The painter state is saved and restored so the brush, pen and hint set here do not reach later
  // drawing.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(palette().color(QPalette::Button));
  painter.setPen(Qt::black);
  painter.drawPolygon(shape);
  // Light on the upper and left sides, shadow on the lower and right ones.
  painter.setPen(Qt::white);
  painter.drawLine(at(-3, 8), horizontal ? at(3, 8) : at(-3, 5));
  painter.drawLine(at(-3, 8), horizontal ? at(-3, 5) : at(3, 8));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(at(3, 7), horizontal ? at(3, 5) : at(-3, 7));
  painter.restore();
}

}  // namespace velmora
