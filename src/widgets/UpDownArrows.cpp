/*
 * Builds two auto-repeating arrow buttons that step an integer position kept within [min_, max_],
 * and can drive a QLineEdit. Button clicks and Up or Down keys in the associated edit all go
 * through Step. Step moves the position by one, writes it into the edit through SetPosition and
 * emits Changed only after a real move. The event filter follows the edit set by Associate.
 */
#include "widgets/UpDownArrows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QBoxLayout>
#include <algorithm>

namespace velmora {
namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QSize size, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  // The buttons take no focus, so clicking them leaves the caret in the edit.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(size);
  return button;
}

}  // namespace

TUpDownArrows::TUpDownArrows(QWidget* parent, Qt::Orientation orientation) : QWidget(parent) {
  const bool vertical = orientation == Qt::Vertical;
  const QSize size = vertical ? QSize(17, 11) : QSize(14, 19);
  QToolButton* up = ArrowButton(vertical ? Qt::UpArrow : Qt::RightArrow, size, this);
  QToolButton* down = ArrowButton(vertical ? Qt::DownArrow : Qt::LeftArrow, size, this);
  auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Horizontal arrows put the down (left) arrow first, so left steps down and right steps up.
  layout->addWidget(vertical ? up : down);
  layout->addWidget(vertical ? down : up);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(up, &QToolButton::clicked, this, &TUpDownArrows::StepUp);
  connect(down, &QToolButton::clicked, this, &TUpDownArrows::StepDown);
}

void TUpDownArrows::SetRange(int min, int max) {
  min_ = min;
  // A max below min is raised to min, so SetRange(5, 2) gives 5..5; the position is then clamped
  // into the new range.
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
  // The filter is taken off the old edit first, so only one edit's keys move the arrows.
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (associate_) associate_->installEventFilter(this);
}

void TUpDownArrows::StepUp() { Step(+1); }
void TUpDownArrows::StepDown() { Step(-1); }

void TUpDownArrows::Step(int delta) {
  const int next = std::clamp(position_ + delta, min_, max_);
  // At a limit the step changes nothing and emits nothing: at max 100, Step(+1) clamps back to
  // 100.
  if (next == position_) return;
  SetPosition(next);
  emit Changed(position_);
}

bool TUpDownArrows::eventFilter(QObject* watched, QEvent* event) {
  // Only keys in the associated edit count, and only while the arrows are enabled.
  if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? +1 : -1);
      // Returning true consumes the key, so the edit never sees it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
