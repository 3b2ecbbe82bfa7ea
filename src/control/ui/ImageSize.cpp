/*
 * Builds and runs the Image Size dialog. The form keeps the new size only as whole pixels in
 * newWidth_ and newHeight_. The edits show those pixels through FormatSize in the chosen unit, and
 * ParseSize turns typed text back into pixels using the picture's pixels per metre. The program's
 * own writes go through WriteEdit, which turns off both re-entry flags so the change handlers
 * ignore them. InitImageSize must run between construction and exec.
 */
#include "control/ui/ImageSize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "control/GeometryCommands.h"
#include "control/SettingsTable.h"
#include "control/ui/FormWidgets.h"
#include "control/ui/ScreenCentre.h"
#include "engine/MathProcs.h"
#include "imaging/Procs.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"

namespace velmora {
namespace {

constexpr int kSizeEditLength = 5;
constexpr int kSizeDecimals = 4;
// Used both ways: inches times 0.0254 gives metres, and pels per metre times 0.0254 gives pels per
// inch.
constexpr long double kInchesPerMeter = 0.0254L;
constexpr long double kMetersPerCentimetre = 0.01L;

// Pixels of a derived size: at least one, and no more than int32 holds.
std::int32_t SizeFromValue(long double value) {
  constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
  // Example: a width of 1 with aspect 4 gives 0.25, which rounds to 0 and is clamped to 1. The
  // clamp is done in long double, so oversized values are limited before the cast.
  return static_cast<std::int32_t>(std::clamp(RoundHalfEven(value), 1.0L, kMax));
}

// Both re-entry flags off for one write, restored afterwards.
class FlagsOff {
 public:
  // Saves the flags' current values rather than assuming true, so a nested write restores exactly
  // what the outer one found.
  FlagsOff(bool& first, bool& second)
      : first_(first), second_(second), oldFirst_(first), oldSecond_(second) {
    first_ = false;
    second_ = false;
  }
  ~FlagsOff() {
    first_ = oldFirst_;
    second_ = oldSecond_;
  }
  FlagsOff(const FlagsOff&) = delete;
  FlagsOff& operator=(const FlagsOff&) = delete;

 private:
  bool& first_;
  bool& second_;
  bool oldFirst_;
  bool oldSecond_;
};

QLineEdit* SizeEdit(const char* name, QWidget* parent) {
  auto* edit = NamedControl<QLineEdit>(name, parent);
  edit->setMaxLength(kSizeEditLength);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("000000") + 12);
  return edit;
}

}  // namespace

QString FormatSize(int units, std::int32_t pixels, std::int32_t pelsPerMeter) {
  // A non-positive resolution also falls back to pixels, which avoids dividing by zero.
  if (units == kUnitPixels || pelsPerMeter <= 0) return QString::number(pixels);
  // Example at 11811 pels per metre: 300 pixels is 300 / (11811 × 0.0254) ≈ 1.0 inch, or 300 × 100
  // / 11811 ≈ 2.54 cm.
  const long double value = units == kUnitInches
                                ? pixels / (pelsPerMeter * kInchesPerMeter)
                                : pixels * 100.0L / pelsPerMeter;
  return QString::fromStdString(FloatToDotStrLen(value, kSizeDecimals, kSizeEditLength));
}

std::int32_t ParseSize(int units, const QString& text, std::int32_t pelsPerMeter) {
  const std::string typed = text.toStdString();
  if (units == kUnitPixels || pelsPerMeter <= 0) {
    const auto pixels = ParseEditInteger(typed);
    // In pixels a typed 0 or negative count comes back as is; the callers reject anything below 1.
    return pixels ? *pixels : -1;
  }
  const auto value = ParseEditDecimal(typed);
  if (!value) return -1;
  // Example: 2.54 cm at 11811 pels per metre is 0.0254 m × 11811 = 299.9994, which rounds to 300
  // pixels.
  const long double metres = *value * (units == kUnitInches ? kInchesPerMeter : kMetersPerCentimetre);
  const long double pixels = RoundHalfEven(metres * pelsPerMeter);
  // Written as a negated range test so that a NaN result also counts as not fitting.
  if (!(pixels >= std::numeric_limits<std::int32_t>::min() &&
        pixels <= std::numeric_limits<std::int32_t>::max()))
    return -1;
  return static_cast<std::int32_t>(pixels);
}

TImageSizeForm::TImageSizeForm(QWidget* parent, TProgramConfiguration& config)
    : QDialog(parent), config_(config) {
  setObjectName("ImageSizeForm");
  setWindowTitle("Image Size");
  SetDialogBorder(this);
  CreateControls();
  connect(edtWidth_, &QLineEdit::textChanged, this, &TImageSizeForm::edtWidthChange);
  connect(edtHeight_, &QLineEdit::textChanged, this, &TImageSizeForm::edtHeightChange);
  // activated fires only on a user's choice, not on setCurrentIndex.
  connect(cmbUnits_, &QComboBox::activated, this, &TImageSizeForm::cmbUnitsChange);
  connect(chbProportions_, &QCheckBox::clicked, this, &TImageSizeForm::chbProportionsClick);
}

void TImageSizeForm::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateCurrentGroup());
  layout->addWidget(CreateNewGroup());
  layout->addLayout(CreateButtons());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TImageSizeForm::CreateCurrentGroup() {
  auto* group = NamedControl<QGroupBox>("gbCurrent", this, "Current Image Information");
  lbWidth_ = NamedControl<QLabel>("lbWidth", group);
  lbHeight_ = NamedControl<QLabel>("lbHeight", group);
  lbResolution_ = NamedControl<QLabel>("lbResolution", group);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel("Width:", group), 0, 0);
  grid->addWidget(lbWidth_, 0, 1);
  grid->addWidget(new QLabel("Height:", group), 1, 0);
  grid->addWidget(lbHeight_, 1, 1);
  grid->addWidget(new QLabel("Resolution:", group), 2, 0);
  grid->addWidget(lbResolution_, 2, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TImageSizeForm::CreateNewGroup() {
  auto* group = NamedControl<QGroupBox>("gbNew", this, "New Image Information");
  edtWidth_ = SizeEdit("edtWidth", group);
  edtHeight_ = SizeEdit("edtHeight", group);
  cmbUnits_ = NamedControl<QComboBox>("cmbUnits", group);
  cmbUnits_->addItems({"pixels", "inches", "cm"});
  chbProportions_ = NamedControl<QCheckBox>("chbProportions", group, "Proportions");
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel("Width:", group), 0, 0);
  grid->addWidget(edtWidth_, 0, 1);
  grid->addWidget(new QLabel("Height:", group), 1, 0);
  grid->addWidget(edtHeight_, 1, 1);
  grid->addWidget(cmbUnits_, 0, 2, 2, 1, Qt::AlignVCenter);
  grid->addWidget(chbProportions_, 2, 0, 1, 3);
  grid->setColumnStretch(3, 1);
  return group;
}

QLayout* TImageSizeForm::CreateButtons() {
  auto* btOK = NamedControl<QPushButton>("btOK", this, "Start");
  auto* btCancel = NamedControl<QPushButton>("btCancel", this, "Cancel");
  btOK->setDefault(true);
  btCancel->setAutoDefault(false);
  connect(btOK, &QPushButton::clicked, this, &TImageSizeForm::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &TImageSizeForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  return buttons;
}

bool TImageSizeForm::UnitsAvailable() const { return xPelsPerMeter_ > 0 && yPelsPerMeter_ > 0; }

void TImageSizeForm::InitImageSize(std::int32_t width, std::int32_t height,
                                   std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter) {
  // Raising zero to 1 keeps the aspect division defined; the labels below still show the values
  // passed in.
  newWidth_ = std::max(width, 1);
  newHeight_ = std::max(height, 1);
  xPelsPerMeter_ = xPelsPerMeter;
  yPelsPerMeter_ = yPelsPerMeter;
  aspect_ = static_cast<long double>(newWidth_) / newHeight_;
  // Without a resolution the saved unit is ignored. The combo index equals the unit because the
  // items are added in enum order.
  units_ = UnitsAvailable() ? ClampedSetting(SettingOf(&TProgramConfiguration::ResizeUnits), config_.ResizeUnits) : kUnitPixels;
  cmbUnits_->setCurrentIndex(units_);
  cmbUnits_->setEnabled(UnitsAvailable());
  lbWidth_->setText(QString("%1 pixels").arg(width));
  lbHeight_->setText(QString("%1 pixels").arg(height));
  lbResolution_->setText(QString("%1x%2 dpi")
                             .arg(PelsPerMeterToDpi(xPelsPerMeter))
                             .arg(PelsPerMeterToDpi(yPelsPerMeter)));
  // Called directly because setCurrentIndex does not run cmbUnitsChange.
  WriteBothEdits();
  chbProportions_->setChecked(config_.ResizeProportions);
  // setChecked does not emit clicked, so the handler runs here. With Proportions on, it recomputes
  // the height from the width, e.g. 640 / (640/480) = 480.
  chbProportionsClick();
}

void TImageSizeForm::WriteEdit(QLineEdit* edit, const QString& text) {
  // setText emits textChanged synchronously, so the handlers see both flags off and return at
  // once.
  FlagsOff off(widthFlag_, heightFlag_);
  edit->setText(text);
}

void TImageSizeForm::WriteBothEdits() {
  WriteEdit(edtWidth_, FormatSize(units_, newWidth_, xPelsPerMeter_));
  WriteEdit(edtHeight_, FormatSize(units_, newHeight_, yPelsPerMeter_));
}

void TImageSizeForm::cmbUnitsChange() {
  // Only the display changes. Stored pixels stay as they were, so switching units back and forth
  // loses no precision.
  units_ = UnitsAvailable() ? cmbUnits_->currentIndex() : kUnitPixels;
  WriteBothEdits();
}

// Typing into one edit moves the other while "Proportions" is checked; the
// edit being typed into keeps the user's text.
void TImageSizeForm::edtWidthChange() {
  // This check stops one handler's write into the other edit from starting a loop.
  if (!widthFlag_) return;
  std::int32_t width = ParseSize(units_, edtWidth_->text(), xPelsPerMeter_);
  // Text that is rejected or under one pixel beeps and puts back the last good width, written
  // through WriteEdit so this handler is not re-entered.
  if (width < 1) {
    SystemBeep();
    width = newWidth_;
    WriteEdit(edtWidth_, FormatSize(units_, width, xPelsPerMeter_));
  }
  newWidth_ = width;
  if (!chbProportions_->isChecked()) return;
  // Example: for a 640 x 480 picture the aspect is 1.3333, so typing 800 pixels gives a height of
  // 800 / 1.3333 = 600.
  newHeight_ = SizeFromValue(newWidth_ / aspect_);
  WriteEdit(edtHeight_, FormatSize(units_, newHeight_, yPelsPerMeter_));
}

void TImageSizeForm::edtHeightChange() {
  if (!heightFlag_) return;
  std::int32_t height = ParseSize(units_, edtHeight_->text(), yPelsPerMeter_);
  if (height < 1) {
    SystemBeep();
    height = newHeight_;
    WriteEdit(edtHeight_, FormatSize(units_, height, yPelsPerMeter_));
  }
  newHeight_ = height;
  if (!chbProportions_->isChecked()) return;
  // Mirror of the width case: typing a height of 600 with aspect 1.3333 gives a width of 800.
  newWidth_ = SizeFromValue(newHeight_ * aspect_);
  WriteEdit(edtWidth_, FormatSize(units_, newWidth_, xPelsPerMeter_));
}

void TImageSizeForm::chbProportionsClick() {
  // Turning Proportions off keeps both sizes. Turning it on makes the height follow the current
  // width, using the picture's original aspect.
  if (!chbProportions_->isChecked()) return;
  newHeight_ = SizeFromValue(newWidth_ / aspect_);
  WriteBothEdits();
}

void TImageSizeForm::btOKClick() {
  // Units forced to pixels for a picture without a resolution are not a
  // choice of the user.
  if (UnitsAvailable()) config_.ResizeUnits = cmbUnits_->currentIndex();
  accept();
}

bool AskImageSize(QWidget* parent, std::int32_t width, std::int32_t height,
                  std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter,
                  std::int32_t& newWidth, std::int32_t& newHeight,
                  TProgramConfiguration& config) {
  std::unique_ptr<TImageSizeForm> form;
  try {
    // Only std::bad_alloc is caught here; any other exception from construction reaches the
    // caller.
    form = std::make_unique<TImageSizeForm>(parent, config);
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory.");
    return false;
  }
  form->InitImageSize(width, height, xPelsPerMeter, yPelsPerMeter);
  CenterOnScreen(*form);
  if (form->exec() != QDialog::Accepted) return false;
  // Both values are at least 1, since every stored value passes the under-one check or
  // SizeFromValue.
  newWidth = form->NewWidth();
  newHeight = form->NewHeight();
  return true;
}

}  // namespace velmora
