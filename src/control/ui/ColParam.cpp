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
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"

namespace velmora {
namespace {

// Item index = correction level.
const char* const kLevelNames[] = {"none", "supersoft", "soft", "mean", "deep"};
constexpr int kLevelCount = 5;
constexpr int kSoftLevel = 2;

QComboBox* LevelCombo(const char* name, QWidget* parent) {
  auto* combo = NamedControl<QComboBox>(name, parent);
  for (const char* level : kLevelNames) combo->addItem(level);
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

void BindCheck(QCheckBox* box, bool& field) {
  QObject::connect(box, &QCheckBox::toggled, box, [&field](bool checked) { field = checked; });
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
  FormCreate();
  ConnectControls();
}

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
  auto* groups = new QWidget(this);
  auto* layout = new QHBoxLayout(groups);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(StackedGroup("gbContrast", "Increase Contrast", {cb_WhiteHues_, cb_BlackHues_}));
  layout->addWidget(StackedGroup("gbGet", "Get", {cb_WhiteSheet_, cb_BlackPaint_}));
  return groups;
}

void TColCorParam::FormCreate() {
  cb_WhiteHues_->setChecked(config_.ContrastWhite);
  cb_BlackHues_->setChecked(config_.ContrastBlack);
  cb_WhiteSheet_->setChecked(config_.WhiteSheet);
  cb_BlackPaint_->setChecked(config_.BlackPaint);
  cmb_White_->setCurrentIndex(LevelIndex(config_.WhiteLevel));
  cmb_Black_->setCurrentIndex(LevelIndex(config_.BlackLevel));
  cmb_WhiteChange();
  cmb_BlackChange();
}

void TColCorParam::ConnectControls() {
  connect(cmb_White_, &QComboBox::currentIndexChanged, this, &TColCorParam::cmb_WhiteChange);
  connect(cmb_Black_, &QComboBox::currentIndexChanged, this, &TColCorParam::cmb_BlackChange);
  BindCheck(cb_WhiteHues_, config_.ContrastWhite);
  BindCheck(cb_BlackHues_, config_.ContrastBlack);
  BindCheck(cb_WhiteSheet_, config_.WhiteSheet);
  BindCheck(cb_BlackPaint_, config_.BlackPaint);
  connect(btPhoto_, &QPushButton::clicked, this, &TColCorParam::btPhotoClick);
  connect(btHelp_, &QPushButton::clicked, this, &TColCorParam::btHelpClick);
}

// A level of "none" switches the side off; its check boxes keep their
// values for when it comes back.
void TColCorParam::cmb_WhiteChange() {
  config_.WhiteLevel = static_cast<std::uint8_t>(cmb_White_->currentIndex());
  const bool on = config_.WhiteLevel != 0;
  cb_WhiteHues_->setEnabled(on);
  cb_WhiteSheet_->setEnabled(on);
}

void TColCorParam::cmb_BlackChange() {
  config_.BlackLevel = static_cast<std::uint8_t>(cmb_Black_->currentIndex());
  const bool on = config_.BlackLevel != 0;
  cb_BlackHues_->setEnabled(on);
  cb_BlackPaint_->setEnabled(on);
}

void TColCorParam::btPhotoClick() {
  if (OnPhoto_) OnPhoto_();
  for (QCheckBox* box : {cb_WhiteHues_, cb_BlackHues_, cb_WhiteSheet_, cb_BlackPaint_})
    box->setChecked(true);
  cmb_White_->setCurrentIndex(kSoftLevel);
  cmb_Black_->setCurrentIndex(kSoftLevel);
  config_.ContrastWhite = config_.ContrastBlack = true;
  config_.WhiteSheet = config_.BlackPaint = true;
  config_.WhiteLevel = config_.BlackLevel = kSoftLevel;
  cmb_WhiteChange();
  cmb_BlackChange();
}

void TColCorParam::btHelpClick() { OpenHelpContext(kColCorParamHelpContext); }

void TColCorParam::ApplyWindowSettings() {
  const QPoint position(config_.ParamsWindowLeft, config_.ParamsWindowTop);
  // A position saved on a screen that is gone would hide the window.
  if (QGuiApplication::screenAt(position)) move(position);
  setVisible(config_.ParamsWindowVisible);
}

void TColCorParam::CaptureWindowSettings(TProgramConfiguration& config) const {
  config.ParamsWindowLeft = pos().x();
  config.ParamsWindowTop = pos().y();
  config.ParamsWindowVisible = isVisible();
}

}  // namespace velmora
