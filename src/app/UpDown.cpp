/*
 * Implements the two-button stepper: each click, repeating while a button is held, moves the
 * position by one within the range, rewrites the associated edit and then emits Changed. SetRange,
 * SetPosition and SyncPosition clamp quietly, without the signal.
 */
#include "app/UpDown.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace velmora {

TUpDown::TUpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  const bool vertical = orientation == Qt::Vertical;
  up_->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
  down_->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
  // The buttons take no focus, so keyboard focus stays wherever it was, such as in the associated
  // edit.
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(vertical ? QSize(16, 11) : QSize(14, 20));
  }
  QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(this));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (vertical) {
    layout->addWidget(up_);
    layout->addWidget(down_);
  } else {
    // Horizontally the left-arrow button, which steps down, comes first, so decreasing sits on the
    // left.
    layout->addWidget(down_);
    layout->addWidget(up_);
  }
  connect(up_, &QToolButton::clicked, this, &TUpDown::StepUp);
  connect(down_, &QToolButton::clicked, this, &TUpDown::StepDown);
}

void TUpDown::SetRange(int min, int max) {
  min_ = min;
  // A max below min is raised to min, so the range is never empty: SetRange(5, 2) gives 5..5.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  if (associate_) associate_->setText(QString::number(position_));
}

void TUpDown::SyncPosition(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::StepUp() { Step(+1); }
void TUpDown::StepDown() { Step(-1); }

void TUpDown::Step(int delta) {
  const int next = std::clamp(position_ + delta, min_, max_);
  // At a bound the clamp returns the same value and nothing is emitted, so holding an arrow at Max
  // stops signalling.
  if (next == position_) return;
  SetPosition(next);
  emit Changed(position_);
}

}  // namespace velmora
