#pragma once
// The techniques box shown at start: one of sixteen techniques of colour
// correction, with Next, Yes (run its example) and No.

#include <QDialog>

class QCheckBox;
class QLabel;

namespace velmora {

// The technique texts, 1..16.
QString TechniqueText(int number);

class TTipBox : public QDialog {
  Q_OBJECT

 public:
  // `techniqueNumber` (1..16) and `showAtStartup` are the settings the box
  // reads and writes.
  TTipBox(int& techniqueNumber, bool& showAtStartup, QWidget* parent = nullptr);

  // Shows the box modally. Returns the number of the example to run, or 0
  // when the box was closed without Yes.
  int Run();

  void ShowTechnique();
  void btNextClick();

 private:
  int& techniqueNumber_;
  bool& showAtStartup_;
  QLabel* lbTipNumber_;
  QLabel* lbTip_;
  QCheckBox* chbDisplay_;
};

}  // namespace velmora
