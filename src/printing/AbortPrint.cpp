/*
 * Builds the non-modal progress dialog: a fixed "Printing" heading, two centred labels that
 * SetImageName and SetPrinterName fill in, and a Cancel button wired to btCancelClick, all in a
 * column that the layout keeps at its fixed size.
 */
#include "printing/AbortPrint.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/ui/FormWidgets.h"

namespace velmora {

TAbortPrintForm::TAbortPrintForm(QWidget* owner) : QDialog(owner) {
  setObjectName("AbortPrintForm");
  setWindowTitle("Print");
  SetDialogBorder(this);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Printing", this), 0, Qt::AlignHCenter);
  lbImageName_ = NamedControl<QLabel>("lbImageName", this);
  lbPrinterName_ = NamedControl<QLabel>("lbPrinterName", this);
  for (QLabel* label : {lbImageName_, lbPrinterName_}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setMinimumWidth(240);
    layout->addWidget(label);
  }
  btCancel_ = NamedControl<QPushButton>("btCancel", this, "Cancel");
  layout->addWidget(btCancel_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btCancel_, &QPushButton::clicked, this, &TAbortPrintForm::btCancelClick);
}

void TAbortPrintForm::SetImageName(const QString& name) { lbImageName_->setText(name); }
void TAbortPrintForm::SetPrinterName(const QString& name) { lbPrinterName_->setText(name); }

// The callback is moved out and explicitly cleared before it runs, so a second click, or one made
// from inside the callback, finds nothing left to run; the dialog hides even when no callback was
// ever set.
void TAbortPrintForm::btCancelClick() {
  auto callback = std::move(cancel_);
  cancel_ = nullptr;
  if (callback) callback();
  hide();
}

}  // namespace velmora
