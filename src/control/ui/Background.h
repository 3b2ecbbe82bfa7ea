#pragma once
// The background dialog: asked when reference white and black show a
// strong colour cast, it offers the special correction that suppresses the
// background and edits the coefficient of that suppression. The exec
// result is IDYES (special), IDNO (usual) or IDCANCEL.

#include <QDialog>

#include "control/Configuration.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class TUpDownArrows;

class TBackgroundForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBackgroundForm(QWidget* parent = nullptr,
                           TProgramConfiguration& config = ProgramConfig);

  // The handlers, as the controls run them.
  void edtBackgroundChange();
  void edtBackgroundExit();
  void udBackgroundClick();

 protected:
  // The edit's exit (focus leaving it). The form watches the edit itself,
  // so that the focus moving while the form is destroyed calls no handler
  // of a form that is already gone.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // Closing the dialog any other way than with its buttons is Cancel.
  void reject() override;

 private:
  void CreateControls();
  QLayout* CreateButtons();
  void ShowLevelInEdit();

  TProgramConfiguration& config_;
  QLineEdit* edtBackground_ = nullptr;
  TUpDownArrows* udBackground_ = nullptr;
};

// Shows the dialog modally over `parent` and returns its result.
int ShowBackgroundDialog(QWidget* parent, TProgramConfiguration& config);

}  // namespace velmora
