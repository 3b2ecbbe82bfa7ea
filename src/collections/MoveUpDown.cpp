/*
 * Two auto-repeating arrow buttons step a position that is clamped to 0..max. Only a step that
 * really moves emits Changed, while SetMax and SetPosition clamp without a signal.
 */
#include "collections/MoveUpDown.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

namespace velmora {
namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  // Clicks on the arrows do not move keyboard focus to them.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(14, 19);
  return button;
}

}  // namespace

TMoveUpDown::TMoveUpDown(QWidget* parent) : QWidget(parent) {
  QToolButton* left = ArrowButton(Qt::LeftArrow, "MoveLeft", this);
  QToolButton* right = ArrowButton(Qt::RightArrow, "MoveRight", this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(left);
  layout->addWidget(right);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(left, &QToolButton::clicked, this, &TMoveUpDown::StepLeft);
  connect(right, &QToolButton::clicked, this, &TMoveUpDown::StepRight);
}

void TMoveUpDown::SetMax(int max) {
  // A negative max counts as 0, and the position is pulled inside a shrunken max, e.g. 7 with max
  // 4 becomes 4.
  max_ = std::max(max, 0);
  position_ = std::clamp(position_, 0, max_);
}

void TMoveUpDown::SetPosition(int position) { position_ = std::clamp(position, 0, max_); }

void TMoveUpDown::Step(int delta) {
  const int next = std::clamp(position_ + delta, 0, max_);
  // At either end, repeated presses keep arriving here and emit nothing.
  if (next == position_) return;
  position_ = next;
  emit Changed(position_);
}

}  // namespace velmora
