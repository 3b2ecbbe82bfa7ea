#pragma once
// The "Image Size" dialog of the resize command: the picture's size and
// resolution, and the new size in pixels, inches or centimetres, with the
// height following the width (and back) while "Proportions" is checked.

#include <QDialog>
#include <QString>
#include <cstdint>

#include "control/Configuration.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora {

enum TSizeUnits : int { kUnitPixels = 0, kUnitInches = 1, kUnitCentimetres = 2 };

// A size as the edits show it: whole pixels, or inches and centimetres
// with 4 decimals cut to 5 characters.
QString FormatSize(int units, std::int32_t pixels, std::int32_t pelsPerMeter);
// The pixels a typed size means; -1 when the text is not a number or the
// result does not fit.
std::int32_t ParseSize(int units, const QString& text, std::int32_t pelsPerMeter);

class TImageSizeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TImageSizeForm(QWidget* parent = nullptr,
                          TProgramConfiguration& config = ProgramConfig);

  // The picture's size and resolution (pixels per metre). A picture with
  // no resolution has no size in inches or centimetres: it is shown in
  // pixels only.
  void InitImageSize(std::int32_t width, std::int32_t height, std::int32_t xPelsPerMeter,
                     std::int32_t yPelsPerMeter);

  std::int32_t NewWidth() const { return newWidth_; }
  std::int32_t NewHeight() const { return newHeight_; }
  int Units() const { return units_; }

  // The handlers, as the controls run them.
  void cmbUnitsChange();
  void edtWidthChange();
  void edtHeightChange();
  void chbProportionsClick();
  void btOKClick();

 private:
  void CreateControls();
  QWidget* CreateCurrentGroup();
  QWidget* CreateNewGroup();
  QLayout* CreateButtons();
  // Writes an edit without running the change handlers: text the program
  // writes is already stored.
  void WriteEdit(QLineEdit* edit, const QString& text);
  void WriteBothEdits();
  bool UnitsAvailable() const;

  TProgramConfiguration& config_;
  int units_ = kUnitPixels;
  std::int32_t newWidth_ = 1;
  std::int32_t newHeight_ = 1;
  std::int32_t xPelsPerMeter_ = 0;
  std::int32_t yPelsPerMeter_ = 0;
  long double aspect_ = 1;
  // Off while the program writes the edits.
  bool widthFlag_ = true;
  bool heightFlag_ = true;

  QLabel* lbWidth_ = nullptr;
  QLabel* lbHeight_ = nullptr;
  QLabel* lbResolution_ = nullptr;
  QLineEdit* edtWidth_ = nullptr;
  QLineEdit* edtHeight_ = nullptr;
  QComboBox* cmbUnits_ = nullptr;
  QCheckBox* chbProportions_ = nullptr;
};

// "&Resize...": the dialog for a picture of this size and resolution. True,
// with the new size, when closed with Start. A dialog that cannot be
// created shows "Out of memory.".
bool AskImageSize(QWidget* parent, std::int32_t width, std::int32_t height,
                  std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter,
                  std::int32_t& newWidth, std::int32_t& newHeight,
                  TProgramConfiguration& config = ProgramConfig);

}  // namespace velmora
