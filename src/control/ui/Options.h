#pragma once
// The program options dialog. The four check boxes are written only by OK;
// the progress delay is stored the moment it is typed, so Cancel keeps a
// delay already entered.

#include <QDialog>

#include "control/Configuration.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class TUpDownArrows;

inline constexpr int kOptionsHelpContext = 3;

class TOptionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionsForm(QWidget* parent = nullptr,
                        TProgramConfiguration& config = ProgramConfig);

  int HelpContext() const { return kOptionsHelpContext; }

  // The handlers, as the controls run them.
  void edtProgressDelayChange();
  void edtProgressDelayExit();
  void btOKClick();
  void btHelpClick();

 protected:
  // The edit's exit (focus leaving it). The form watches the edit itself,
  // so that the focus moving while the form is destroyed calls no handler
  // of a form that is already gone.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QLayout* CreateDelayRow();
  QLayout* CreateButtons();
  void FormCreate();

  TProgramConfiguration& config_;
  QCheckBox* chbPromtToSave_ = nullptr;
  QCheckBox* chbSaveCollection_ = nullptr;
  QCheckBox* chbAdjustSize_ = nullptr;
  QCheckBox* chbDisplayTips_ = nullptr;
  QLineEdit* edtProgressDelay_ = nullptr;
  TUpDownArrows* udProgressDelay_ = nullptr;
};

// "&Options...": shows the dialog modally and frees it. A dialog that
// cannot be created shows "Out of memory.". True when closed with OK.
bool ShowOptionsDialog(QWidget* parent, TProgramConfiguration& config = ProgramConfig);

}  // namespace velmora
