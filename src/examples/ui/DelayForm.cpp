/*
 * Implements the delay editor on the same pattern as the note editor, using the spin edit, delay
 * row and OK/Cancel box from Commentary. Edit mode copies each delay command into copies_ in list
 * order, and edits change only the copies and their list lines. WriteBack returns the copies to
 * the delay commands by position. In Add mode the new delay is read through Delay.
 */
#include "examples/ui/DelayForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "control/ui/FormWidgets.h"
#include "examples/ui/TimerButton.h"

namespace velmora {

TFormDelay::TFormDelay(QWidget* parent, TShowList& list, TEditorMode mode)
    : QDialog(parent), list_(list), mode_(mode) {
  setObjectName("FormDelay");
  setWindowTitle(mode == TEditorMode::Add ? "Add Delay" : "Edit Delays");
  SetDialogBorder(this);
  CreateControls();
  // Runs after CreateControls, so selecting row 0 in LoadCopies already shows the first delay in
  // the spin edit.
  if (mode_ == TEditorMode::Edit) LoadCopies();
  lstDelays_->setEnabled(mode_ == TEditorMode::Edit);
}

void TFormDelay::CreateControls() {
  lstDelays_ = NamedControl<QListWidget>("lstDelays", this);
  speDelay_ = CreateDelaySpin(this);
  btTimer_ = new TTimerButton(this);
  auto* buttons = CreateOkCancel(this);
  connect(lstDelays_, &QListWidget::currentRowChanged, this, [this] { lstDelaysClick(); });
  connect(speDelay_, &QSpinBox::valueChanged, this, [this](int v) { speDelayChange(v); });

  auto* delayRow = CreateDelayRow(this, speDelay_, btTimer_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstDelays_);
  layout->addLayout(delayRow);
  layout->addWidget(buttons);
}

void TFormDelay::LoadCopies() {
  for (int i = 0; i < list_.Count(); ++i) {
    const TShowCommand* command = list_.Items(i);
    if (command->Kind != sckDelay) continue;
    copies_.push_back(command->DelayMs);
    lstDelays_->addItem(QString::number(command->DelayMs));
  }
  if (!copies_.empty()) lstDelays_->setCurrentRow(0);
}

int TFormDelay::Delay() const { return speDelay_->value(); }

void TFormDelay::lstDelaysClick() {
  const int row = lstDelays_->currentRow();
  // Needs no guard like the note editor's: setValue makes speDelayChange write the same value back
  // into the same row.
  if (row >= 0 && row < static_cast<int>(copies_.size())) speDelay_->setValue(copies_[row]);
}

void TFormDelay::speDelayChange(int value) {
  const int row = lstDelays_->currentRow();
  // In Add mode the spin value is only read later, through Delay.
  if (mode_ == TEditorMode::Add || row < 0 || row >= static_cast<int>(copies_.size())) return;
  copies_[row] = value;
  lstDelays_->item(row)->setText(QString::number(value));
}

void TFormDelay::WriteBack() {
  std::size_t next = 0;
  for (int i = 0; i < list_.Count() && next < copies_.size(); ++i) {
    TShowCommand* command = list_.Items(i);
    // Unlike the note editor's WriteBack, this one does not report whether anything changed.
    if (command->Kind == sckDelay) command->DelayMs = copies_[next++];
  }
}

}  // namespace velmora
