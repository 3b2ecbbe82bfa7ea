// The setting controls of the lower panel. A user's change of a control
// writes its field at once; a change made by code goes through
// ChangeSetting, whose notification makes the controls show the record.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "imaging/Procs.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

const char* const kLayerOperations[] = {"Correct image",  "Correct layer",
                                        "Replace layer color", "Fill layer",
                                        "Transfer layer", "Filter"};

constexpr TLimits<float> kGammaLimits = LimitsOf(&TProgramConfiguration::Gamma);

// The gamma arrows step the tenths.
int GammaTenths(long double gamma) { return static_cast<int>(std::trunc(gamma * 10.0L)); }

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

template <typename T>
TUpDownArrows* UpDown(const char* name, TLimits<T> limits, QLineEdit* associate) {
  auto* ud = new TUpDownArrows;
  ud->setObjectName(name);
  ud->SetRange(static_cast<int>(limits.Min), static_cast<int>(limits.Max));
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
  ud_LayerRange_ = UpDown("ud_LayerRange", LimitsOf(&TProgramConfiguration::LayerRange), edt_LayerRange_);
  page_Layer_->layout()->addWidget(edt_LayerRange_);
  page_Layer_->layout()->addWidget(ud_LayerRange_);

  ColCorParamPanel_ = Page("ColCorParamPanel", "Gamma");
  edt_Gamma_ = SmallEdit("edt_Gamma", 4);
  ud_Gamma_ = UpDown("ud_Gamma",
                     TLimits<int>{GammaTenths(kGammaLimits.Min), GammaTenths(kGammaLimits.Max)},
                     nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{edt_Gamma_, ud_Gamma_,
                                                     commands_->Button("bt_Parameters")})
    ColCorParamPanel_->layout()->addWidget(w);

  FilterPanel_ = Page("FilterPanel", QString());
  edt_FilterRange_ = SmallEdit("edt_FilterRange", 3);
  ud_FilterRange_ = UpDown("ud_FilterRange", LimitsOf(&TProgramConfiguration::FilterRange),
                            edt_FilterRange_);
  edt_FilterPasses_ = SmallEdit("edt_FilterPasses", 3);
  ud_FilterPasses_ = UpDown("ud_FilterPasses", LimitsOf(&TProgramConfiguration::FilterPasses),
                             edt_FilterPasses_);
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
  connect(cbAuto_, &QCheckBox::clicked, this, [this](bool on) {
    StoreFromControl([on] { ChangeSetting(&TProgramConfiguration::AutoCorrection, on); });
  });
  connect(rb_Color_, &QRadioButton::clicked, this, [this] {
    StoreFromControl([] { ChangeSetting(&TProgramConfiguration::ColorMode, 0); });
  });
  connect(rb_ColorBrightness_, &QRadioButton::clicked, this, [this] {
    StoreFromControl([] { ChangeSetting(&TProgramConfiguration::ColorMode, 1); });
  });
  connect(cbx_CreateNewImage_, &QCheckBox::clicked, this, [this](bool on) {
    StoreFromControl([on] { ChangeSetting(&TProgramConfiguration::CreateNewWindow, on); });
  });
  BindIntegerEdit(edt_LayerRange_, ud_LayerRange_,
                  [](int v) { ChangeSetting(&TProgramConfiguration::LayerRange, v); },
                  [] { return ProgramConfig.LayerRange; });
  BindIntegerEdit(edt_FilterRange_, ud_FilterRange_,
                  [](int v) { ChangeSetting(&TProgramConfiguration::FilterRange, v); },
                  [] { return ProgramConfig.FilterRange; });
  BindIntegerEdit(edt_FilterPasses_, ud_FilterPasses_,
                  [](int v) { ChangeSetting(&TProgramConfiguration::FilterPasses, v); },
                  [] { return static_cast<int>(ProgramConfig.FilterPasses); });
  connect(edt_Gamma_, &QLineEdit::textChanged, this, &TfrmMDIParent::edt_GammaChange);
  connect(edt_Gamma_, &QLineEdit::editingFinished, this, &TfrmMDIParent::edt_GammaExit);
  connect(ud_Gamma_, &TUpDownArrows::Changed, this, &TfrmMDIParent::ud_GammaClick);
}

// An integer edit with its up-down: invalid text beeps and keeps the stored
// value; valid values are clamped to the up-down's range; leaving the edit
// shows the stored value.
void TfrmMDIParent::BindIntegerEdit(QLineEdit* edit, TUpDownArrows* upDown,
                                    std::function<void(int)> store,
                                    std::function<int()> stored) {
  connect(edit, &QLineEdit::textChanged, this, [=, this](const QString& text) {
    const std::optional<std::int32_t> typed = ParseEditInteger(text.toStdString());
    if (!typed) SystemBeep();
    int value = typed.value_or(stored());
    value = std::clamp(value, upDown->Min(), upDown->Max());
    StoreFromControl([&] { store(value); });
    upDown->SetPositionOnly(value);
  });
  connect(edit, &QLineEdit::editingFinished, this,
          [=] { edit->setText(QString::number(stored())); });
}

void TfrmMDIParent::cbx_LayerOperationsChange(int index) {
  if (index < 0) return;
  SetToolMode(tmNone);
  cbx_LayerOperations_->setToolTip(cbx_LayerOperations_->itemText(index));
  StoreFromControl([index] { ChangeSetting(&TProgramConfiguration::LayerOperation, index); });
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

// The controls of the lower panel are as wide as the widest operation
// needs, so that choosing another operation never makes the main window
// grow nor moves Start, and no wider, so that they stay where they are
// whatever the window's width.
void TfrmMDIParent::FixLowerPanelWidth() {
  lowControls_->ensurePolished();  // the style's sizes, not the defaults
  int width = 0;
  for (int index = 0; index < cbx_LayerOperations_->count(); ++index) {
    ShowOperationControls(index);
    // The panel is not shown yet, so its layouts learn of the change only
    // when told.
    QLayout* rows = lowControls_->layout();
    for (int i = 0; i < rows->count(); ++i)
      if (QLayout* row = rows->itemAt(i)->layout()) row->invalidate();
    rows->invalidate();
    width = std::max(width, lowControls_->minimumSizeHint().width());
  }
  ShowOperationControls(cbx_LayerOperations_->currentIndex());
  lowControls_->setFixedWidth(width);
}

void TfrmMDIParent::edt_GammaChange(const QString& text) {
  const std::optional<long double> typed = ParseEditDecimal(text.trimmed().toStdString());
  if (!typed) {
    SystemBeep();
    edt_GammaExit();
    return;
  }
  StoreFromControl([&] { ChangeSetting(&TProgramConfiguration::Gamma, *typed); });
  ud_Gamma_->SetPositionOnly(GammaTenths(ProgramConfig.Gamma));
}

void TfrmMDIParent::edt_GammaExit() { ShowGamma(); }

void TfrmMDIParent::ShowGamma() {
  const QSignalBlocker quiet(edt_Gamma_);
  edt_Gamma_->setText(GammaText(ProgramConfig.Gamma));
  ud_Gamma_->SetPositionOnly(GammaTenths(ProgramConfig.Gamma));
}

// The arrows change the tenths and keep the hundredths; the value stored is
// the one the edit shows.
void TfrmMDIParent::ud_GammaClick(int position) {
  const long double tenths = ProgramConfig.Gamma * 10.0L;
  const long double gamma = position * 0.1L + (tenths - std::trunc(tenths)) * 0.1L;
  ChangeSetting(&TProgramConfiguration::Gamma, std::round(gamma * 100.0L) / 100.0L);
}

void TfrmMDIParent::ResetGamma() { ChangeSetting(&TProgramConfiguration::Gamma, 1.0f); }

void TfrmMDIParent::StoreFromControl(const std::function<void()>& store) {
  const bool outer = storingFromControl_;
  storingFromControl_ = true;
  store();
  storingFromControl_ = outer;
}

void TfrmMDIParent::ShowSettings() {
  if (storingFromControl_) return;
  const int operation = ProgramConfig.LayerOperation;
  // Choosing another operation has its effects (tool mode, panels), so its
  // handler runs.
  if (cbx_LayerOperations_->currentIndex() != operation)
    cbx_LayerOperations_->setCurrentIndex(operation);
  const QSignalBlocker quietColor(rb_Color_), quietBrightness(rb_ColorBrightness_),
      quietAuto(cbAuto_), quietNew(cbx_CreateNewImage_), quietLayer(edt_LayerRange_),
      quietFilter(edt_FilterRange_), quietPasses(edt_FilterPasses_);
  rb_Color_->setChecked(ProgramConfig.ColorMode == 0);
  rb_ColorBrightness_->setChecked(ProgramConfig.ColorMode == 1);
  cbAuto_->setChecked(ProgramConfig.AutoCorrection);
  cbx_CreateNewImage_->setChecked(ProgramConfig.CreateNewWindow);
  const std::pair<QLineEdit*, TUpDownArrows*> edits[] = {{edt_LayerRange_, ud_LayerRange_},
                                                         {edt_FilterRange_, ud_FilterRange_},
                                                         {edt_FilterPasses_, ud_FilterPasses_}};
  const int values[] = {ProgramConfig.LayerRange, ProgramConfig.FilterRange,
                        ProgramConfig.FilterPasses};
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    edits[i].first->setText(QString::number(values[i]));
    edits[i].second->SetPositionOnly(values[i]);
  }
  ShowGamma();
}

// The record read at start-up into the controls. The operation's handler
// runs even for the operation already shown, for its tool mode and panels.
void TfrmMDIParent::ApplyConfiguration() {
  if (cbx_LayerOperations_->currentIndex() == ProgramConfig.LayerOperation)
    cbx_LayerOperationsChange(ProgramConfig.LayerOperation);
  ShowSettings();
}

}  // namespace velmora
