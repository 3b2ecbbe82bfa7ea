/*
 * Builds the "Printer setup" form from a list of printer offers and a current choice, and reads
 * the user's answer back as a TPrinterChoice. The constructor fills the printer list and selects
 * the current printer, then fills the paper list through ShowPapers. Later printer changes reach
 * cbx_PrinterChange, which refills the papers with that printer's default. Choice maps list
 * indices back into offers_, so the combo and offers_ must stay index-aligned.
 */
#include "printing/PrinterSetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "control/ui/FormWidgets.h"
#include "printing/PaperSizes.h"

namespace velmora {
namespace {

// Upper bound of the copies spin box. Incoming copy counts are clamped to 1..kMaxCopies, so 0
// shows as 1 and 20000 as 10000.
constexpr int kMaxCopies = 10000;

// The offer with an empty queue name is the PDF file entry and is listed under kPdfFileEntry;
// every other offer shows its queue name.
QString OfferLabel(const TPrinterOffer& offer) {
  return offer.Name.isEmpty() ? QString(kPdfFileEntry) : offer.Name;
}

}  // namespace

TPrinterSetupDlg::TPrinterSetupDlg(QWidget* parent, std::vector<TPrinterOffer> offers,
                                   const TPrinterChoice& current)
    : QDialog(parent), offers_(std::move(offers)) {
  setObjectName("PrinterSetupDlg");
  setWindowTitle("Printer setup");
  SetDialogBorder(this);
  cbx_Printer_ = NamedControl<QComboBox>("cbx_Printer", this);
  cbx_PaperSize_ = NamedControl<QComboBox>("cbx_PaperSize", this);
  cbx_PaperSize_->setMinimumWidth(260);
  rb_Portrait_ = NamedControl<QRadioButton>("rb_Portrait", this, "Portrait");
  rb_Landscape_ = NamedControl<QRadioButton>("rb_Landscape", this, "Landscape");
  edt_Copies_ = NamedControl<QSpinBox>("edt_Copies", this);
  edt_Copies_->setRange(1, kMaxCopies);
  for (const TPrinterOffer& offer : offers_) cbx_Printer_->addItem(OfferLabel(offer));

  auto* orientation = new QHBoxLayout;
  orientation->addWidget(rb_Portrait_);
  orientation->addWidget(rb_Landscape_);
  orientation->addStretch();
  auto* form = new QFormLayout;
  form->addRow("Printer:", cbx_Printer_);
  form->addRow("Paper size:", cbx_PaperSize_);
  form->addRow("Orientation:", orientation);
  form->addRow("Copies:", edt_Copies_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btCancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The current printer is looked up by queue name. When it is not offered, index 0 is shown and
  // that offer's default paper replaces current.Paper, which belongs to another queue.
  const auto shown = std::find_if(offers_.begin(), offers_.end(), [&](const TPrinterOffer& o) {
    return o.Name == current.Printer;
  });
  const int index = shown == offers_.end() ? 0 : static_cast<int>(shown - offers_.begin());
  cbx_Printer_->setCurrentIndex(index);
  if (!offers_.empty()) {
    const TPrinterOffer& offer = offers_[index];
    ShowPapers(offer, shown == offers_.end() ? offer.DefaultPaper : current.Paper);
  }
  (current.Orientation == QPageLayout::Landscape ? rb_Landscape_ : rb_Portrait_)->setChecked(true);
  edt_Copies_->setValue(std::clamp(current.Copies, 1, kMaxCopies));
  // Connected only after the initial selection, so setting the starting index does not run
  // cbx_PrinterChange and overwrite the current paper with the default.
  connect(cbx_Printer_, &QComboBox::currentIndexChanged, this,
          &TPrinterSetupDlg::cbx_PrinterChange);
}

// Selects `chosen`, else the offer's default, else the first entry; a negative FindPaper result
// counts as not found. Entries follow offer.PaperSizes order, which Choice relies on.
void TPrinterSetupDlg::ShowPapers(const TPrinterOffer& offer, const QPageSize& chosen) {
  cbx_PaperSize_->clear();
  for (const QPageSize& size : offer.PaperSizes) cbx_PaperSize_->addItem(PaperLabel(size));
  int index = FindPaper(offer.PaperSizes, chosen);
  if (index < 0) index = FindPaper(offer.PaperSizes, offer.DefaultPaper);
  cbx_PaperSize_->setCurrentIndex(std::max(0, index));
}

void TPrinterSetupDlg::cbx_PrinterChange(int index) {
  if (index < 0 || index >= static_cast<int>(offers_.size())) return;
  ShowPapers(offers_[index], offers_[index].DefaultPaper);
}

// With no valid printer index, Printer stays empty and Paper stays a default QPageSize;
// orientation and copies are taken in every case.
TPrinterChoice TPrinterSetupDlg::Choice() const {
  TPrinterChoice choice;
  const int printer = cbx_Printer_->currentIndex();
  if (printer >= 0 && printer < static_cast<int>(offers_.size())) {
    const TPrinterOffer& offer = offers_[printer];
    choice.Printer = offer.Name;
    const int paper = cbx_PaperSize_->currentIndex();
    if (paper >= 0 && paper < offer.PaperSizes.size()) choice.Paper = offer.PaperSizes[paper];
  }
  choice.Orientation = rb_Landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  choice.Copies = edt_Copies_->value();
  return choice;
}

}  // namespace velmora
