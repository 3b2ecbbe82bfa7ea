/*
 * Provides a spin control of two stacked arrow buttons that step an integer position held within a
 * range and write it into an associated line edit. Position changes from clicks, button
 * auto-repeat or Up/Down keys in the edit go through Step, which alone emits Changed. SetPosition
 * and SetPositionOnly set the value without a signal; only SetPosition rewrites the edit's text.
 */
#include "control/ui/UpDownArrows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {
namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  // Without focus, clicking an arrow leaves the focus in the edit; auto-repeat keeps stepping
  // while a button is held down.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(17, 11);
  return button;
}

}  // namespace

TUpDownArrows::TUpDownArrows(QWidget* parent) : QWidget(parent) {
  QToolButton* up = ArrowButton(Qt::UpArrow, this);
  QToolButton* down = ArrowButton(Qt::DownArrow, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(up, &QToolButton::clicked, this, &TUpDownArrows::StepUp);
  connect(down, &QToolButton::clicked, this, &TUpDownArrows::StepDown);
}

void TUpDownArrows::SetRange(int min, int max) {
  min_ = min;
  // A max below min collapses the range to min; the clamped position is not written to the edit.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TUpDownArrows::SetPosition(int position) {
  SetPositionOnly(position);
  if (associate_) associate_->setText(QString::number(position_));
}

void TUpDownArrows::SetPositionOnly(int position) {
  position_ = std::clamp(position, min_, max_);
}

void TUpDownArrows::Associate(QLineEdit* edit) {
  // The filter is moved from the previous edit, so only one edit sends its keys here.
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (associate_) associate_->installEventFilter(this);
}

void TUpDownArrows::StepUp() { Step(+1); }
void TUpDownArrows::StepDown() { Step(-1); }

void TUpDownArrows::Step(int delta) {
  const int next = std::clamp(position_ + delta, min_, max_);
  // At either end of the range the step does nothing, and Changed is not emitted.
  if (next == position_) return;
  SetPosition(next);
  emit Changed(position_);
}

bool TUpDownArrows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? +1 : -1);
      // The Up and Down keys are consumed so that the edit does not handle them too; a disabled
      // control lets them through.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
