// The setting controls of the lower panel, bound directly to the settings
// record: every change of a control (the program's own included) writes its
// field at once.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "imaging/Procs.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

const char* const kLayerOperations[] = {"Correct image",  "Correct layer",
                                        "Replace layer color", "Fill layer",
                                        "Transfer layer", "Filter"};

constexpr float kMinGamma = 0.01f;
constexpr float kMaxGamma = 9.99f;

// Width 4 with 2 decimals, as the gamma edit shows it.
QString GammaText(long double gamma) {
  return QString::fromStdString(FloatToDotStr(gamma, 2)).rightJustified(4, ' ');
}

QGroupBox* Page(const char* name, const QString& caption) {
  auto* page = new QGroupBox(caption);
  page->setObjectName(name);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(6, 2, 6, 2);
  return page;
}

QLineEdit* SmallEdit(const char* name, int maxLength) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance("-999") + 14);
  return edit;
}

TUpDownArrows* UpDown(const char* name, int min, int max, QLineEdit* associate) {
  auto* ud = new TUpDownArrows;
  ud->setObjectName(name);
  ud->SetRange(min, max);
  if (associate) ud->Associate(associate);
  return ud;
}

}  // namespace

void TfrmMDIParent::CreateSettingControls(QHBoxLayout* row) {
  cbx_LayerOperations_ = new QComboBox;
  cbx_LayerOperations_->setObjectName("cbx_LayerOperations");
  for (const char* item : kLayerOperations) cbx_LayerOperations_->addItem(item);

  page_Image_ = Page("page_Image", "From reference color");
  rb_Color_ = new QRadioButton("color");
  rb_Color_->setObjectName("rb_Color");
  rb_ColorBrightness_ = new QRadioButton("color && brightness");
  rb_ColorBrightness_->setObjectName("rb_ColorBrightness");
  page_Image_->layout()->addWidget(rb_Color_);
  page_Image_->layout()->addWidget(rb_ColorBrightness_);

  page_Layer_ = Page("page_Layer", "Layer range, %");
  edt_LayerRange_ = SmallEdit("edt_LayerRange", 3);
  ud_LayerRange_ = UpDown("ud_LayerRange", -99, 100, edt_LayerRange_);
  page_Layer_->layout()->addWidget(edt_LayerRange_);
  page_Layer_->layout()->addWidget(ud_LayerRange_);

  ColCorParamPanel_ = Page("ColCorParamPanel", "Gamma");
  edt_Gamma_ = SmallEdit("edt_Gamma", 4);
  ud_Gamma_ = UpDown("ud_Gamma", 0, 99, nullptr);
  bt_Parameters_ = new QPushButton("More");
  bt_Parameters_->setObjectName("bt_Parameters");
  bt_Parameters_->setToolTip("Show/hide color correction parameters");
  for (QWidget* w : std::initializer_list<QWidget*>{edt_Gamma_, ud_Gamma_, bt_Parameters_})
    ColCorParamPanel_->layout()->addWidget(w);

  FilterPanel_ = Page("FilterPanel", QString());
  edt_FilterRange_ = SmallEdit("edt_FilterRange", 3);
  ud_FilterRange_ = UpDown("ud_FilterRange", -99, 100, edt_FilterRange_);
  edt_FilterPasses_ = SmallEdit("edt_FilterPasses", 3);
  ud_FilterPasses_ = UpDown("ud_FilterPasses", 1, 10, edt_FilterPasses_);
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel("Range, %"), edt_FilterRange_,
                                                     ud_FilterRange_, new QLabel("Passes"),
                                                     edt_FilterPasses_, ud_FilterPasses_})
    FilterPanel_->layout()->addWidget(w);

  cbx_CreateNewImage_ = new QCheckBox("Create a new window");
  cbx_CreateNewImage_->setObjectName("cbx_CreateNewImage");

  // The operation's controls follow the combo box in this order, so that a
  // panel shown alone stands where the reference buttons would be.
  row->addWidget(cbx_LayerOperations_);
  for (QWidget* w : std::initializer_list<QWidget*>{btWhite_, btBlack_, btGray_, cbAuto_,
                                                     page_Image_, page_Layer_,
                                                     ColCorParamPanel_, FilterPanel_})
    row->addWidget(w);

  connect(cbx_LayerOperations_, &QComboBox::currentIndexChanged, this,
          &TfrmMDIParent::cbx_LayerOperationsChange);
  connect(cbAuto_, &QCheckBox::clicked, this,
          [](bool on) { ProgramConfig.AutoCorrection = on; });
  connect(rb_Color_, &QRadioButton::clicked, this, [] { ProgramConfig.ColorMode = 0; });
  connect(rb_ColorBrightness_, &QRadioButton::clicked, this,
          [] { ProgramConfig.ColorMode = 1; });
  connect(cbx_CreateNewImage_, &QCheckBox::clicked, this,
          [](bool on) { ProgramConfig.CreateNewWindow = on; });
  BindIntegerEdit(edt_LayerRange_, ud_LayerRange_, [](int v) { ProgramConfig.LayerRange = v; },
                  [] { return ProgramConfig.LayerRange; });
  BindIntegerEdit(edt_FilterRange_, ud_FilterRange_,
                  [](int v) { ProgramConfig.FilterRange = v; },
                  [] { return ProgramConfig.FilterRange; });
  BindIntegerEdit(edt_FilterPasses_, ud_FilterPasses_,
                  [](int v) { ProgramConfig.FilterPasses = static_cast<std::uint16_t>(v); },
                  [] { return static_cast<int>(ProgramConfig.FilterPasses); });
  connect(edt_Gamma_, &QLineEdit::textChanged, this, &TfrmMDIParent::edt_GammaChange);
  connect(edt_Gamma_, &QLineEdit::editingFinished, this, &TfrmMDIParent::edt_GammaExit);
  connect(bt_Parameters_, &QPushButton::clicked, this, &TfrmMDIParent::bt_ParametersClick);
  connect(ud_Gamma_, &TUpDownArrows::Changed, this, &TfrmMDIParent::ud_GammaClick);
}

// An integer edit with its up-down: invalid text beeps and keeps the stored
// value; valid values are clamped to the up-down's range; leaving the edit
// shows the stored value.
void TfrmMDIParent::BindIntegerEdit(QLineEdit* edit, TUpDownArrows* upDown,
                                    std::function<void(int)> store,
                                    std::function<int()> stored) {
  connect(edit, &QLineEdit::textChanged, this, [=](const QString& text) {
    const std::optional<std::int32_t> typed = ParseEditInteger(text.toStdString());
    if (!typed) SystemBeep();
    int value = typed.value_or(stored());
    value = std::clamp(value, upDown->Min(), upDown->Max());
    store(value);
    upDown->SetPositionOnly(value);
  });
  connect(edit, &QLineEdit::editingFinished, this,
          [=] { edit->setText(QString::number(stored())); });
}

void TfrmMDIParent::cbx_LayerOperationsChange(int index) {
  if (index < 0) return;
  SetToolMode(tmNone);
  cbx_LayerOperations_->setToolTip(cbx_LayerOperations_->itemText(index));
  ProgramConfig.LayerOperation = static_cast<std::uint8_t>(index);
  ShowOperationControls(index);
  if (index >= 1) {
    bt_SelectRegions_->setChecked(true);
    bt_SelectRegionsClick();
  }
}

void TfrmMDIParent::ShowOperationControls(int index) {
  const bool correcting = index <= 1;
  for (QWidget* w : std::initializer_list<QWidget*>{btWhite_, btBlack_, btGray_, cbAuto_,
                                                     page_Image_, ColCorParamPanel_})
    w->setVisible(correcting);
  page_Layer_->setVisible(index >= 1 && index <= 4);
  FilterPanel_->setVisible(index == 5);
}

// The lower panel is as wide as its widest operation needs, so that
// choosing another operation never makes the main window grow.
void TfrmMDIParent::FixLowerPanelWidth() {
  LowPanel_->ensurePolished();  // the style's sizes, not the defaults
  int width = 0;
  for (int index = 0; index < cbx_LayerOperations_->count(); ++index) {
    ShowOperationControls(index);
    // The panel is not shown yet, so its layouts learn of the change only
    // when told.
    QLayout* rows = LowPanel_->layout();
    for (int i = 0; i < rows->count(); ++i)
      if (QLayout* row = rows->itemAt(i)->layout()) row->invalidate();
    rows->invalidate();
    width = std::max(width, LowPanel_->minimumSizeHint().width());
  }
  ShowOperationControls(cbx_LayerOperations_->currentIndex());
  LowPanel_->setMinimumWidth(width);
}

void TfrmMDIParent::edt_GammaChange(const QString& text) {
  const std::optional<long double> typed = ParseEditDecimal(text.trimmed().toStdString());
  if (!typed) {
    SystemBeep();
    edt_GammaExit();
    return;
  }
  const long double value = std::clamp<long double>(*typed, kMinGamma, kMaxGamma);
  ProgramConfig.Gamma = static_cast<float>(value);
  ud_Gamma_->SetPositionOnly(static_cast<int>(std::trunc(ProgramConfig.Gamma * 10.0L)));
}

// Rewriting the text runs the change handler, which stores the shown value.
void TfrmMDIParent::edt_GammaExit() {
  edt_Gamma_->setText(GammaText(ProgramConfig.Gamma));
  ud_Gamma_->SetPositionOnly(static_cast<int>(std::trunc(ProgramConfig.Gamma * 10.0L)));
}

// The arrows change the tenths and keep the hundredths.
void TfrmMDIParent::ud_GammaClick(int position) {
  const long double tenths = ProgramConfig.Gamma * 10.0L;
  long double gamma = position * 0.1L + (tenths - std::trunc(tenths)) * 0.1L;
  gamma = std::clamp<long double>(gamma, kMinGamma, kMaxGamma);
  edt_Gamma_->setText(GammaText(gamma));
}

void TfrmMDIParent::ResetGamma() { edt_Gamma_->setText("1.00"); }

// Puts the record's values into the controls; their handlers run and
// store the values back (clamped where needed).
void TfrmMDIParent::ApplyConfiguration() {
  rb_Color_->setChecked(ProgramConfig.ColorMode == 0);
  rb_ColorBrightness_->setChecked(ProgramConfig.ColorMode == 1);
  const int operation = std::min<int>(ProgramConfig.LayerOperation, 5);
  if (cbx_LayerOperations_->currentIndex() == operation)
    cbx_LayerOperationsChange(operation);
  else
    cbx_LayerOperations_->setCurrentIndex(operation);
  edt_LayerRange_->setText(QString::number(ProgramConfig.LayerRange));
  cbAuto_->setChecked(ProgramConfig.AutoCorrection);
  edt_GammaExit();
  edt_FilterRange_->setText(QString::number(ProgramConfig.FilterRange));
  edt_FilterPasses_->setText(QString::number(ProgramConfig.FilterPasses));
  cbx_CreateNewImage_->setChecked(ProgramConfig.CreateNewWindow);
}

}  // namespace velmora
