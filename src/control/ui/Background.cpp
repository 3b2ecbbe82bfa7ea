/*
 * Edits the background-suppression coefficient of the settings record with a line edit and up/down
 * arrows. The dialog closes with IDYES, IDNO or IDCANCEL from its three buttons. Every change ends
 * in edtBackgroundChange, whether it was typed or stepped with the arrows; that handler writes the
 * clamped level to the record at once and moves the arrows to its tenths. The arrows never write
 * the record themselves: they put text in the edit and let its change handler store it.
 */
#include "control/ui/Background.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "control/SettingChange.h"
#include "control/SettingsTable.h"
#include "control/ui/FormWidgets.h"
#include "imaging/Procs.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

// The coefficient's range comes from the record's own limits for the field, so the clamp and the
// arrows' range both follow it.
constexpr TLimits<long double> kLevelLimits = LimitsOf(&TProgramConfiguration::BackgroundLevel);
constexpr long double kMinLevel = kLevelLimits.Min;
constexpr long double kMaxLevel = kLevelLimits.Max;

// The arrows move the tenths of the level.
int TenthsPosition(long double level) { return static_cast<int>(std::trunc(level * 10)); }

// Into the level's limits; a damaged record's NaN becomes the lower limit.
long double ClampLevel(long double level) {
  return level >= kMinLevel ? std::min(level, kMaxLevel) : kMinLevel;
}

QString LevelText(long double level) {
  // Two decimals, so the hundredths that udBackgroundClick keeps stay visible in the edit.
  return QString::fromStdString(FloatToDotStr(level, 2));
}

}  // namespace

TBackgroundForm::TBackgroundForm(QWidget* parent, TProgramConfiguration& config)
    : QDialog(parent), config_(config) {
  setObjectName("BackgroundForm");
  setWindowTitle("Velmora");
  SetDialogBorder(this);
  CreateControls();
  // The text is set before the connections are made, so it runs no handler here.
  ShowLevelInEdit();
  connect(edtBackground_, &QLineEdit::textChanged, this, &TBackgroundForm::edtBackgroundChange);
  connect(udBackground_, &TUpDownArrows::Changed, this, &TBackgroundForm::udBackgroundClick);
  edtBackground_->installEventFilter(this);
  // Stores the record's level back clamped, so a level outside the limits is corrected as soon as
  // the dialog opens, and places the arrows.
  edtBackgroundChange();
}

void TBackgroundForm::CreateControls() {
  edtBackground_ = NamedControl<QLineEdit>("edtBackground", this);
  // Wide enough for "00.000" plus a margin of 12 pixels.
  edtBackground_->setFixedWidth(edtBackground_->fontMetrics().horizontalAdvance("00.000") + 12);
  udBackground_ = NamedControl<TUpDownArrows>("udBackground", this);
  // The range is in tenths: positions run from trunc(min×10) to trunc(max×10).
  udBackground_->SetRange(TenthsPosition(kMinLevel), TenthsPosition(kMaxLevel));

  auto* coefficient = new QHBoxLayout;
  coefficient->addWidget(
      NamedControl<QLabel>("lbCoefficient", this, "Coefficient of background suppression"));
  coefficient->addSpacing(6);
  coefficient->addWidget(edtBackground_);
  coefficient->addWidget(udBackground_);
  coefficient->setSpacing(2);
  coefficient->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NamedControl<QLabel>("lbGreatBackground", this, "Image has a great background."));
  layout->addWidget(NamedControl<QLabel>("lbRecommended", this,
                                         "It is recommended to realize special color correction "));
  layout->addSpacing(6);
  layout->addLayout(coefficient);
  layout->addSpacing(6);
  layout->addLayout(CreateButtons());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLayout* TBackgroundForm::CreateButtons() {
  auto* buttons = new QHBoxLayout;
  auto add = [&](const char* name, const char* caption, int result) {
    auto* button = NamedControl<QPushButton>(name, this, caption);
    // Return in the edit must not choose a correction.
    button->setAutoDefault(false);
    // The code passed to done is what exec returns to ShowBackgroundDialog.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons->addWidget(button);
  };
  add("btSpecial", "Special color correction", IDYES);
  add("btUsual", "Usual color correction", IDNO);
  add("btCancel", "Cancel", IDCANCEL);
  return buttons;
}

void TBackgroundForm::ShowLevelInEdit() {
  edtBackground_->setText(LevelText(config_.BackgroundLevel));
}

// Runs on every change of the text, typed or written by the arrows.
void TBackgroundForm::edtBackgroundChange() {
  long double level = config_.BackgroundLevel;
  // Text that does not parse keeps the stored level and beeps; the edit keeps the typed text until
  // focus leaves it.
  if (const auto typed = ParseEditDecimal(edtBackground_->text().toStdString()))
    level = *typed;
  else
    SystemBeep();
  // Out-of-range input is stored at the nearer limit while the edit still shows what was typed.
  ChangeSetting(config_, &TProgramConfiguration::BackgroundLevel, ClampLevel(level));
  udBackground_->SetPositionOnly(TenthsPosition(config_.BackgroundLevel));
}

void TBackgroundForm::edtBackgroundExit() {
  // Replaces bad or out-of-range text with the level in force; setting the text runs
  // edtBackgroundChange again, which stores the same value.
  ShowLevelInEdit();
  udBackground_->SetPositionOnly(TenthsPosition(config_.BackgroundLevel));
}

// The arrows change the tenths and keep the hundredths.
void TBackgroundForm::udBackgroundClick() {
  const long double tenths = config_.BackgroundLevel * 10;
  // Example: level 1.37 gives tenths 13.7 and a fraction of 0.7; arrow position 14 then yields 1.4
  // + 0.07 = 1.47.
  const long double level = udBackground_->Position() * 0.1L + (tenths - std::trunc(tenths)) * 0.1L;
  // Only the edit is written; its textChanged handler stores the level.
  edtBackground_->setText(LevelText(ClampLevel(level)));
}

bool TBackgroundForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtBackground_ && event->type() == QEvent::FocusOut) edtBackgroundExit();
  return QDialog::eventFilter(watched, event);
}

void TBackgroundForm::reject() { done(IDCANCEL); }

int ShowBackgroundDialog(QWidget* parent, TProgramConfiguration& config) {
  // Modal and on the stack: the form is destroyed once exec has returned its result.
  TBackgroundForm form(parent, config);
  return form.exec();
}

}  // namespace velmora
