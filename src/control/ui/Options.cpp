/*
 * Builds and runs the Program Options dialog. The constructor creates the controls, loads four
 * check boxes and the delay from the configuration, then connects the delay edit and runs its
 * handler once. The delay is written to the configuration on each text change, so Cancel does not
 * undo it; the check boxes are written only by OK. F1 and the Help button open the same topic.
 */
#include "control/ui/Options.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <new>

#include "control/SettingChange.h"
#include "control/SettingsTable.h"
#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

// Taken at compile time from the setting's limits, so the arrows' range follows the settings
// table.
constexpr int kMinDelay = LimitsOf(&TProgramConfiguration::ProgressDelay).Min;
constexpr int kMaxDelay = LimitsOf(&TProgramConfiguration::ProgressDelay).Max;

}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent, TProgramConfiguration& config)
    : QDialog(parent), config_(config) {
  setObjectName("OptionsForm");
  setWindowTitle("Program Options");
  SetDialogBorder(this);
  CreateControls();
  FormCreate();
  connect(edtProgressDelay_, &QLineEdit::textChanged, this, &TOptionsForm::edtProgressDelayChange);
  // Lets eventFilter see the edit's focus loss.
  edtProgressDelay_->installEventFilter(this);
  // Connected after FormCreate, so nothing FormCreate writes runs the handler. This call then
  // parses the edit's starting text and brings the configuration and the arrows into line once.
  edtProgressDelayChange();
}

void TOptionsForm::CreateControls() {
  chbPromtToSave_ = NamedControl<QCheckBox>("chbPromtToSave", this,
                                            "Promt to save processed images before closing");
  chbSaveCollection_ = NamedControl<QCheckBox>(
      "chbSaveCollection", this, "Save collection under current name when closing the application");
  chbAdjustSize_ = NamedControl<QCheckBox>("chbAdjustSize", this, "Adjust window size after zooming");
  chbDisplayTips_ = NamedControl<QCheckBox>("chbDisplayTips", this,
                                            "Display the Techniques dialog box at startup");
  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* box : {chbPromtToSave_, chbSaveCollection_, chbAdjustSize_, chbDisplayTips_})
    layout->addWidget(box);
  layout->addSpacing(6);
  layout->addLayout(CreateDelayRow());
  layout->addSpacing(6);
  layout->addLayout(CreateButtons());
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ConnectHelpKey(this, kOptionsHelpContext);
}

QLayout* TOptionsForm::CreateDelayRow() {
  edtProgressDelay_ = NamedControl<QLineEdit>("edtProgressDelay", this);
  // Three characters hold any delay up to 999; the arrows keep to kMinDelay..kMaxDelay.
  edtProgressDelay_->setMaxLength(3);
  edtProgressDelay_->setToolTip("0..59");
  edtProgressDelay_->setFixedWidth(edtProgressDelay_->fontMetrics().horizontalAdvance("0000") + 12);
  udProgressDelay_ = NamedControl<TUpDownArrows>("udProgressDelay", this);
  udProgressDelay_->SetRange(kMinDelay, kMaxDelay);
  udProgressDelay_->setToolTip("0..59");
  udProgressDelay_->Associate(edtProgressDelay_);

  auto* row = new QHBoxLayout;
  row->addWidget(NamedControl<QLabel>(
      "lbProgressDelay", this, "Delay time of the progress dialog box appearance, sec"));
  row->addSpacing(6);
  row->addWidget(edtProgressDelay_);
  row->addWidget(udProgressDelay_);
  row->setSpacing(2);
  row->addStretch();
  return row;
}

QLayout* TOptionsForm::CreateButtons() {
  auto* btOK = NamedControl<QPushButton>("btOK", this, "OK");
  auto* btCancel = NamedControl<QPushButton>("btCancel", this, "Cancel");
  auto* btHelp = NamedControl<QPushButton>("btHelp", this, "Help");
  btOK->setDefault(true);
  btCancel->setAutoDefault(false);
  btHelp->setAutoDefault(false);
  connect(btOK, &QPushButton::clicked, this, &TOptionsForm::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &TOptionsForm::reject);
  connect(btHelp, &QPushButton::clicked, this, &TOptionsForm::btHelpClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  buttons->addWidget(btHelp);
  return buttons;
}

void TOptionsForm::FormCreate() {
  chbPromtToSave_->setChecked(config_.PromptToSave);
  chbSaveCollection_->setChecked(config_.SaveCollectionOnExit);
  chbAdjustSize_->setChecked(config_.AdjustSizeAfterZoom);
  chbDisplayTips_->setChecked(config_.ShowTechniquesAtStartup);
  udProgressDelay_->SetPosition(config_.ProgressDelay);
}

// Runs on every change of the text, typed or written by the arrows.
void TOptionsForm::edtProgressDelayChange() {
  // Text that cannot be parsed keeps the current setting and beeps, so typing "x" leaves the delay
  // unchanged.
  int delay = config_.ProgressDelay;
  if (const auto typed = ParseEditInteger(edtProgressDelay_->text().toStdString()))
    delay = *typed;
  else
    SystemBeep();
  // Applied at once, not on OK, so Cancel keeps the new delay.
  ChangeSetting(config_, &TProgramConfiguration::ProgressDelay, delay);
  // Read back from the configuration rather than from delay, so the arrows show what ChangeSetting
  // stored.
  udProgressDelay_->SetPositionOnly(config_.ProgressDelay);
}

void TOptionsForm::edtProgressDelayExit() {
  // When focus leaves, the edit is rewritten from the setting in force, replacing rejected text.
  // That write runs the change handler once more, this time on valid text.
  edtProgressDelay_->setText(QString::number(config_.ProgressDelay));
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtProgressDelay_ && event->type() == QEvent::FocusOut) edtProgressDelayExit();
  // The event is always passed on, so the edit still handles its own focus loss.
  return QDialog::eventFilter(watched, event);
}

void TOptionsForm::btOKClick() {
  // The check boxes reach the configuration only here; Cancel discards them.
  ChangeSetting(config_, &TProgramConfiguration::PromptToSave, chbPromtToSave_->isChecked());
  ChangeSetting(config_, &TProgramConfiguration::SaveCollectionOnExit,
                chbSaveCollection_->isChecked());
  ChangeSetting(config_, &TProgramConfiguration::AdjustSizeAfterZoom, chbAdjustSize_->isChecked());
  ChangeSetting(config_, &TProgramConfiguration::ShowTechniquesAtStartup,
                chbDisplayTips_->isChecked());
  accept();
}

void TOptionsForm::btHelpClick() { OpenHelpContext(kOptionsHelpContext); }

bool ShowOptionsDialog(QWidget* parent, TProgramConfiguration& config) {
  std::unique_ptr<TOptionsForm> form;
  try {
    form = std::make_unique<TOptionsForm>(parent, config);
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory.");
    return false;
  }
  // True only when the dialog is closed with OK.
  return form->exec() == QDialog::Accepted;
}

}  // namespace velmora
