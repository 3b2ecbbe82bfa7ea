#pragma once
// The "Image Resolution" dialog: the picture's resolution, and a new one
// taken from the display, from the current printer or typed in.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

#include "control/Configuration.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace velmora {

enum TResolutionChoice : int { kResolutionDisplay = 0, kResolutionPrinter = 1, kResolutionUser = 2 };

struct TPrinterResolution {
  QString Name;
  int X = 0;
  int Y = 0;
};

// The default printer's name and resolution. Without an installed printer
// the program prints into PDF files, so the resolution of that output is
// given instead.
TPrinterResolution CurrentPrinterResolution();

class TResolutionForm : public QDialog {
  Q_OBJECT

 public:
  // `printer`: the printer to offer; the current one when not given.
  explicit TResolutionForm(QWidget* parent = nullptr,
                           std::optional<TPrinterResolution> printer = std::nullopt,
                           TProgramConfiguration& config = ProgramConfig);

  // The picture's resolution in dots per inch.
  void InitResolution(std::int32_t x, std::int32_t y);

  std::int32_t UserX() const { return userX_; }
  std::int32_t UserY() const { return userY_; }
  int DisplayX() const { return displayX_; }
  int DisplayY() const { return displayY_; }

  // The handlers, as the controls run them.
  void rbDispalyClick();
  void rbPrinterClick();
  void rbUserClick();
  void edtHorizontalChange();
  void edtVerticalChange();
  void btOKClick();

 private:
  void CreateControls(const TPrinterResolution& printer);
  QWidget* CreateChoiceGroup(const TPrinterResolution& printer);
  QLayout* CreateButtons();
  void ReadDisplay();
  void ShowChoice(int x, int y, bool editable);
  void StoreTyped(QLineEdit* edit, std::int32_t& stored);

  TProgramConfiguration& config_;
  int displayX_ = 0;
  int displayY_ = 0;
  int printerX_ = 0;
  int printerY_ = 0;
  std::int32_t userX_ = 0;
  std::int32_t userY_ = 0;

  QLabel* lbCurrentResolution_ = nullptr;
  QLabel* lbDisplayRes_ = nullptr;
  QLabel* lbPrinterRes_ = nullptr;
  QLabel* lbPrinterName_ = nullptr;
  QRadioButton* rbDispaly_ = nullptr;
  QRadioButton* rbPrinter_ = nullptr;
  QRadioButton* rbUser_ = nullptr;
  QLineEdit* edtHorizontal_ = nullptr;
  QLineEdit* edtVertical_ = nullptr;
};

// "R&esolution...": the dialog for a picture of this resolution (dots per
// inch). True, with the new resolution, when closed with OK. A dialog that
// cannot be created shows "Out of memory.".
bool AskResolution(QWidget* parent, std::int32_t x, std::int32_t y, std::int32_t& newX,
                   std::int32_t& newY, TProgramConfiguration& config = ProgramConfig);

}  // namespace velmora
