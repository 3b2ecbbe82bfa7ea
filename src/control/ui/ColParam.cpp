/*
 * Shows and edits the colour-correction part of the settings record in a tool window, with two
 * level combos, four check boxes and a Photo preset. Each control's signal writes its field
 * through ChangeSetting as soon as it changes, and a level of 0 disables that side's two check
 * boxes. In the other direction, a settings subscription calls ShowRecord, which sets the controls
 * with their signals blocked so nothing is written back. The constructor builds the controls,
 * fills them from the record and only then connects them; the destructor drops the subscription.
 */
#include "control/ui/ColParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "control/SettingChange.h"
#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"

namespace velmora {
namespace {

// Item index = correction level.
const char* const kLevelNames[] = {"none", "supersoft", "soft", "mean", "deep"};
// Equals the number of entries in kLevelNames; LevelIndex and the list height rely on it.
constexpr int kLevelCount = 5;
// Index of "soft", the level the Photo preset chooses for both sides.
constexpr int kSoftLevel = 2;

QComboBox* LevelCombo(const char* name, QWidget* parent) {
  auto* combo = NamedControl<QComboBox>(name, parent);
  for (const char* level : kLevelNames) combo->addItem(level);
  // The whole list shows without scrolling.
  combo->setMaxVisibleItems(kLevelCount);
  return combo;
}

// A level from the record as an item index; a damaged record must not
// leave the combo without a selection.
int LevelIndex(std::uint8_t level) { return std::min<int>(level, kLevelCount - 1); }

// A group box with its controls one under the other.
QGroupBox* StackedGroup(const char* name, const char* caption,
                        std::initializer_list<QWidget*> controls) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  for (QWidget* control : controls) layout->addWidget(control);
  return group;
}

// The box is the connection's context, so the connection ends when the box is destroyed; the
// lambda holds config by reference, so config must outlive the box.
void BindCheck(QCheckBox* box, TProgramConfiguration& config, bool TProgramConfiguration::*field) {
  QObject::connect(box, &QCheckBox::toggled, box,
                   [&config, field](bool checked) { ChangeSetting(config, field, checked); });
}

}  // namespace

TColCorParam::TColCorParam(QWidget* parent, TProgramConfiguration& config)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      config_(config) {
  setObjectName("ColCorParam");
  setWindowTitle("Color correction parameters");
  CreateControls();
  // Runs before ConnectControls, so filling the controls calls no handler; FormCreate stores the
  // combo indices itself.
  FormCreate();
  ConnectControls();
  // From here on, a change of the record made elsewhere refreshes the controls.
  settingsSubscription_ = SubscribeSettingChanges([this] { ShowRecord(); });
}

// Without this, the subscription would call ShowRecord on a destroyed window.
TColCorParam::~TColCorParam() { UnsubscribeSettingChanges(settingsSubscription_); }

void TColCorParam::CreateControls() {
  btPhoto_ = NamedControl<QPushButton>("btPhoto", this, "Photo");
  btPhoto_->setToolTip("Set parameters for photos");
  btHelp_ = NamedControl<QPushButton>("btHelp", this, "Help");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btPhoto_);
  buttons->addWidget(btHelp_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateLevelGroup());
  layout->addWidget(CreateCheckGroups());
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The window's help key opens the same context as the Help button.
  ConnectHelpKey(this, kColCorParamHelpContext);
}

QWidget* TColCorParam::CreateLevelGroup() {
  auto* group = NamedControl<QGroupBox>("gbLevel", this, "Color correction level");
  cmb_White_ = LevelCombo("cmb_White", group);
  cmb_Black_ = LevelCombo("cmb_Black", group);
  auto* layout = new QGridLayout(group);
  layout->addWidget(NamedControl<QLabel>("lbWhite", group, "white hues"), 0, 0);
  layout->addWidget(NamedControl<QLabel>("lbBlack", group, "black hues"), 0, 1);
  layout->addWidget(cmb_White_, 1, 0);
  layout->addWidget(cmb_Black_, 1, 1);
  return group;
}

QWidget* TColCorParam::CreateCheckGroups() {
  cb_WhiteHues_ = NamedControl<QCheckBox>("cb_WhiteHues", this, "white hues");
  cb_BlackHues_ = NamedControl<QCheckBox>("cb_BlackHues", this, "black hues");
  cb_WhiteSheet_ = NamedControl<QCheckBox>("cb_WhiteSheet", this, "white sheet");
  cb_BlackPaint_ = NamedControl<QCheckBox>("cb_BlackPaint", this, "black paint");
  // A plain container, so the two group boxes sit side by side with no extra margin.
  auto* groups = new QWidget(this);
  auto* layout = new QHBoxLayout(groups);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(StackedGroup("gbContrast", "Increase Contrast", {cb_WhiteHues_, cb_BlackHues_}));
  layout->addWidget(StackedGroup("gbGet", "Get", {cb_WhiteSheet_, cb_BlackPaint_}));
  return groups;
}

void TColCorParam::FormCreate() {
  ShowRecord();
  // Writes the combo indices back, so a damaged level such as 9 is stored as 4 (deep); also sets
  // which check boxes are enabled.
  cmb_WhiteChange();
  cmb_BlackChange();
}

void TColCorParam::ConnectControls() {
  connect(cmb_White_, &QComboBox::currentIndexChanged, this, &TColCorParam::cmb_WhiteChange);
  connect(cmb_Black_, &QComboBox::currentIndexChanged, this, &TColCorParam::cmb_BlackChange);
  BindCheck(cb_WhiteHues_, config_, &TProgramConfiguration::ContrastWhite);
  BindCheck(cb_BlackHues_, config_, &TProgramConfiguration::ContrastBlack);
  BindCheck(cb_WhiteSheet_, config_, &TProgramConfiguration::WhiteSheet);
  BindCheck(cb_BlackPaint_, config_, &TProgramConfiguration::BlackPaint);
  connect(btPhoto_, &QPushButton::clicked, this, &TColCorParam::btPhotoClick);
  connect(btHelp_, &QPushButton::clicked, this, &TColCorParam::btHelpClick);
}

// A level of "none" switches the side off; its check boxes keep their
// values for when it comes back.
void TColCorParam::cmb_WhiteChange() {
  // The combo index is the level itself, from 0 (none) to 4 (deep).
  ChangeSetting(config_, &TProgramConfiguration::WhiteLevel, cmb_White_->currentIndex());
  EnableChecks();
}

void TColCorParam::cmb_BlackChange() {
  ChangeSetting(config_, &TProgramConfiguration::BlackLevel, cmb_Black_->currentIndex());
  EnableChecks();
}

void TColCorParam::EnableChecks() {
  // Reads the record, not the combos, so it must run after the level has been stored.
  const bool white = config_.WhiteLevel != 0;
  cb_WhiteHues_->setEnabled(white);
  cb_WhiteSheet_->setEnabled(white);
  const bool black = config_.BlackLevel != 0;
  cb_BlackHues_->setEnabled(black);
  cb_BlackPaint_->setEnabled(black);
}

// Settings changed by others (a configuration an example brings along):
// the controls show the record without writing it back.
void TColCorParam::ShowRecord() {
  // Each blocker silences one control until the array goes out of scope at the end of the method,
  // so the setters below call no handler and write nothing back.
  const QSignalBlocker blockers[] = {
      QSignalBlocker(cmb_White_),     QSignalBlocker(cmb_Black_),
      QSignalBlocker(cb_WhiteHues_),  QSignalBlocker(cb_BlackHues_),
      QSignalBlocker(cb_WhiteSheet_), QSignalBlocker(cb_BlackPaint_)};
  cb_WhiteHues_->setChecked(config_.ContrastWhite);
  cb_BlackHues_->setChecked(config_.ContrastBlack);
  cb_WhiteSheet_->setChecked(config_.WhiteSheet);
  cb_BlackPaint_->setChecked(config_.BlackPaint);
  // A level beyond the list shows as deep without changing the record.
  cmb_White_->setCurrentIndex(LevelIndex(config_.WhiteLevel));
  cmb_Black_->setCurrentIndex(LevelIndex(config_.BlackLevel));
  // Blocked signals skip the combo handlers, so the enabled state is refreshed here.
  EnableChecks();
}

void TColCorParam::btPhotoClick() {
  // The handler runs before any setting changes.
  if (OnPhoto_) OnPhoto_();
  // toggled and currentIndexChanged fire only on a real change; the controls that do change write
  // their fields through their bound handlers.
  for (QCheckBox* box : {cb_WhiteHues_, cb_BlackHues_, cb_WhiteSheet_, cb_BlackPaint_})
    box->setChecked(true);
  cmb_White_->setCurrentIndex(kSoftLevel);
  cmb_Black_->setCurrentIndex(kSoftLevel);
  // All six fields are also written directly, so the record holds the preset even where a control
  // already showed it and sent no signal.
  for (auto field : {&TProgramConfiguration::ContrastWhite, &TProgramConfiguration::ContrastBlack,
                     &TProgramConfiguration::WhiteSheet, &TProgramConfiguration::BlackPaint})
    ChangeSetting(config_, field, true);
  ChangeSetting(config_, &TProgramConfiguration::WhiteLevel, kSoftLevel);
  ChangeSetting(config_, &TProgramConfiguration::BlackLevel, kSoftLevel);
  // Stores the levels again and updates which check boxes are enabled.
  cmb_WhiteChange();
  cmb_BlackChange();
}

void TColCorParam::btHelpClick() { OpenHelpContext(kColCorParamHelpContext); }

void TColCorParam::ApplyWindowSettings() {
  const QPoint position(config_.ParamsWindowLeft, config_.ParamsWindowTop);
  // A position saved on a screen that is gone would hide the window.
  if (QGuiApplication::screenAt(position)) move(position);
  // Visibility is applied even when the saved position is not used.
  setVisible(config_.ParamsWindowVisible);
}

void TColCorParam::CaptureWindowSettings(TProgramConfiguration& config) const {
  // Writes to the record passed in, which need not be config_.
  config.ParamsWindowLeft = pos().x();
  config.ParamsWindowTop = pos().y();
  config.ParamsWindowVisible = isVisible();
}

}  // namespace velmora
