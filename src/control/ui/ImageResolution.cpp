/*
 * Builds and runs the Image Resolution dialog. The constructor reads the primary screen's and a
 * printer's dots per inch before it builds the controls, because the labels are created with that
 * text. InitResolution checks the radio button saved in the configuration and runs its handler,
 * which writes a pair into the two edits. Each edit's change handler parses that text back into
 * userX_ and userY_, which AskResolution returns after OK. OK also saves the chosen mode for the
 * next opening.
 */
#include "control/ui/ImageResolution.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <new>

#include "control/ui/FormWidgets.h"
#include "control/ui/ScreenCentre.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"

namespace velmora {
namespace {

// Five characters allow typed values up to 99999.
constexpr int kResolutionEditLength = 5;

QString DpiText(int x, int y) { return QString("%1 x %2 dpi").arg(x).arg(y); }

QLineEdit* ResolutionEdit(const char* name, QWidget* parent) {
  auto* edit = NamedControl<QLineEdit>(name, parent);
  edit->setMaxLength(kResolutionEditLength);
  // Wide enough for six zeros plus 12 pixels of margin, one digit more than the length limit.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("000000") + 12);
  return edit;
}

}  // namespace

TPrinterResolution CurrentPrinterResolution() {
  const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
  if (!installed.isNull()) {
    // QPrinter reports a single resolution, so the same value is used for both axes.
    QPrinter printer(installed, QPrinter::HighResolution);
    return {installed.printerName(), printer.resolution(), printer.resolution()};
  }
  // Without a default printer, the offered values come from PDF output at high resolution, under a
  // fixed label.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  return {"PDF file (no printer installed)", pdf.resolution(), pdf.resolution()};
}

TResolutionForm::TResolutionForm(QWidget* parent, std::optional<TPrinterResolution> printer,
                                 TProgramConfiguration& config)
    : QDialog(parent), config_(config) {
  setObjectName("ResolutionForm");
  setWindowTitle("Image Resolution");
  SetDialogBorder(this);
  // Display and printer values must be set before CreateControls, because CreateChoiceGroup builds
  // its labels from them. Without a primary screen the display stays 0 x 0.
  ReadDisplay();
  const TPrinterResolution offered = printer ? *printer : CurrentPrinterResolution();
  printerX_ = offered.X;
  printerY_ = offered.Y;
  CreateControls(offered);
  connect(rbDispaly_, &QRadioButton::clicked, this, &TResolutionForm::rbDispalyClick);
  connect(rbPrinter_, &QRadioButton::clicked, this, &TResolutionForm::rbPrinterClick);
  connect(rbUser_, &QRadioButton::clicked, this, &TResolutionForm::rbUserClick);
  // Connected before InitResolution runs, so the first text a radio handler writes is already
  // stored.
  connect(edtHorizontal_, &QLineEdit::textChanged, this, &TResolutionForm::edtHorizontalChange);
  connect(edtVertical_, &QLineEdit::textChanged, this, &TResolutionForm::edtVerticalChange);
}

void TResolutionForm::ReadDisplay() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Logical dpi can be fractional on scaled screens; lround makes it whole, so 95.6 becomes 96.
  displayX_ = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
  displayY_ = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

void TResolutionForm::CreateControls(const TPrinterResolution& printer) {
  lbCurrentResolution_ = NamedControl<QLabel>("lbCurrentResolution", this);
  auto* current = new QHBoxLayout;
  current->addWidget(NamedControl<QLabel>("lbCurrent", this, "Current Resolution:"));
  current->addWidget(lbCurrentResolution_);
  current->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(current);
  layout->addWidget(CreateChoiceGroup(printer));
  layout->addLayout(CreateButtons());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TResolutionForm::CreateChoiceGroup(const TPrinterResolution& printer) {
  auto* group = NamedControl<QGroupBox>("gbNew", this, "New Resolution, dpi");
  rbDispaly_ = NamedControl<QRadioButton>("rbDispaly", group, "Display");
  rbPrinter_ = NamedControl<QRadioButton>("rbPrinter", group, "Printer");
  rbUser_ = NamedControl<QRadioButton>("rbUser", group, "User-Defined");
  lbDisplayRes_ = NamedControl<QLabel>("lbDisplayRes", group, DpiText(displayX_, displayY_));
  lbPrinterRes_ = NamedControl<QLabel>("lbPrinterRes", group, DpiText(printerX_, printerY_));
  lbPrinterName_ = NamedControl<QLabel>("lbPrinterName", group, printer.Name);
  edtHorizontal_ = ResolutionEdit("edtHorizontal", group);
  edtVertical_ = ResolutionEdit("edtVertical", group);

  auto* edits = new QHBoxLayout;
  edits->addWidget(NamedControl<QLabel>("lbHorizontal", group, "Horizontal:"));
  edits->addWidget(edtHorizontal_);
  edits->addSpacing(8);
  edits->addWidget(NamedControl<QLabel>("lbVertical", group, "Vertical:"));
  edits->addWidget(edtVertical_);
  edits->addStretch();

  auto* grid = new QGridLayout(group);
  grid->addWidget(rbDispaly_, 0, 0);
  grid->addWidget(lbDisplayRes_, 0, 1);
  grid->addWidget(rbPrinter_, 1, 0);
  grid->addWidget(lbPrinterRes_, 1, 1);
  grid->addWidget(lbPrinterName_, 2, 1);
  grid->addWidget(rbUser_, 3, 0);
  grid->addLayout(edits, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  return group;
}

QLayout* TResolutionForm::CreateButtons() {
  auto* btOK = NamedControl<QPushButton>("btOK", this, "OK");
  auto* btCancel = NamedControl<QPushButton>("btCancel", this, "Cancel");
  btOK->setDefault(true);
  btCancel->setAutoDefault(false);
  connect(btOK, &QPushButton::clicked, this, &TResolutionForm::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &TResolutionForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  return buttons;
}

void TResolutionForm::InitResolution(std::int32_t x, std::int32_t y) {
  // These must hold the picture's values before the radio handler runs, because rbUserClick writes
  // them into the edits and the edits store them back.
  userX_ = x;
  userY_ = y;
  lbCurrentResolution_->setText(DpiText(x, y));
  // setChecked does not emit clicked, so each case calls its handler itself. Any saved mode other
  // than display or printer falls to User-Defined.
  switch (config_.ResolutionMode) {
    case kResolutionDisplay:
      rbDispaly_->setChecked(true);
      rbDispalyClick();
      break;
    case kResolutionPrinter:
      rbPrinter_->setChecked(true);
      rbPrinterClick();
      break;
    default:
      rbUser_->setChecked(true);
      rbUserClick();
      break;
  }
}

// The edits' change handlers store what the radio buttons write, so the
// display or printer values become the values returned.
void TResolutionForm::ShowChoice(int x, int y, bool editable) {
  // Disabling an edit does not stop textChanged. For example, with Display at 96 dpi the result
  // becomes 96 x 96, and switching back to User-Defined then shows 96, not the picture's value.
  edtHorizontal_->setEnabled(editable);
  edtVertical_->setEnabled(editable);
  edtHorizontal_->setText(QString::number(x));
  edtVertical_->setText(QString::number(y));
}

void TResolutionForm::rbDispalyClick() { ShowChoice(displayX_, displayY_, false); }
void TResolutionForm::rbPrinterClick() { ShowChoice(printerX_, printerY_, false); }
void TResolutionForm::rbUserClick() { ShowChoice(userX_, userY_, true); }

// Runs on every text change. Rejected text is replaced by the last stored value, and that setText
// re-enters this method with valid text, which stores the same value again.
void TResolutionForm::StoreTyped(QLineEdit* edit, std::int32_t& stored) {
  const auto typed = ParseEditInteger(edit->text().toStdString());
  if (!typed) {
    SystemBeep();
    edit->setText(QString::number(stored));
    return;
  }
  // Zero or negative values become 1 with a beep; typing 0 leaves the edit showing 1 and stores 1.
  if (*typed <= 0) {
    SystemBeep();
    edit->setText("1");
    stored = 1;
    return;
  }
  stored = *typed;
}

void TResolutionForm::edtHorizontalChange() { StoreTyped(edtHorizontal_, userX_); }
void TResolutionForm::edtVerticalChange() { StoreTyped(edtVertical_, userY_); }

void TResolutionForm::btOKClick() {
  // The mode follows whichever button is checked when OK is pressed; Cancel leaves the saved mode
  // as it was.
  if (rbDispaly_->isChecked())
    config_.ResolutionMode = kResolutionDisplay;
  else if (rbPrinter_->isChecked())
    config_.ResolutionMode = kResolutionPrinter;
  else
    config_.ResolutionMode = kResolutionUser;
  accept();
}

bool AskResolution(QWidget* parent, std::int32_t x, std::int32_t y, std::int32_t& newX,
                   std::int32_t& newY, TProgramConfiguration& config) {
  std::unique_ptr<TResolutionForm> form;
  try {
    // std::nullopt makes the form query the default printer itself. std::exception also covers
    // std::bad_alloc.
    form = std::make_unique<TResolutionForm>(parent, std::nullopt, config);
  } catch (const std::exception&) {
    ShowError("Out of memory.");
    return false;
  }
  // Must follow construction: the constructor leaves the edits empty and no button checked.
  form->InitResolution(x, y);
  CenterOnScreen(*form);
  if (form->exec() != QDialog::Accepted) return false;
  // These are whatever the edits last stored, whichever button was chosen.
  newX = form->UserX();
  newY = form->UserY();
  return true;
}

}  // namespace velmora
