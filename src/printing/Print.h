#pragma once
// The "Print" dialog: lays one or several images out on a sheet, in
// millimetres or inches, with titles, the title font, copies and the
// printer, over a preview of the page in which the images can be dragged.
// It remembers for four sheets the rectangles earlier jobs used
// ("Velmora.prn"), so a half-used sheet can be printed on again.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <functional>
#include <map>

#include "control/Configuration.h"
#include "model/PageFilling.h"
#include "printing/PrintMath.h"
#include "printing/PrintPlacement.h"
#include "windows/DrawTool.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace velmora {

class TPaintBox;
class TUpDownArrows;

// What the dialog asks of the printer; tests give fixed answers.
struct TPrinterSource {
  std::function<TPrinterMetrics()> Metrics;
  std::function<QString()> Name;
  // "Printer setup", showing `copies` and changing them: true when the user
  // chose (another) printer, paper or orientation.
  std::function<bool(QWidget* parent, int& copies)> Setup;
};
// The program's current printer.
TPrinterSource CurrentPrinterSource();

inline constexpr const char* kPrintLayoutFile = "Velmora.prn";
inline constexpr int kPrintPages = 4;

class TPrintForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintForm(QWidget* parent = nullptr, TProgramConfiguration& config = ProgramConfig,
                      TPrinterSource printer = CurrentPrinterSource());
  ~TPrintForm() override;

  // The list to edit: placed 20 printer pixels apart from the top-left
  // margin at their natural size, titled with their names.
  void SetPrintImages(TPrintPlacementList* placements);

  // State, as the controls show it.
  int Units() const { return units_; }
  const TPrinterMetrics& Metrics() const { return metrics_; }
  const TPlacementLimits& Limits() const { return limits_; }
  long double TypedTop() const { return typedTop_; }
  long double TypedLeft() const { return typedLeft_; }
  long double TypedWidth() const { return typedWidth_; }
  long double TypedHeight() const { return typedHeight_; }
  TPrintPlacement* Active() const;
  TPageFilling& Fillings() { return fillings_; }
  int SelectedPage() const;
  const QFont& TitleFont() const { return titleFont_; }
  const QFont& PreviewFont() const { return previewFont_; }
  long double PreviewFactorX() const { return factorX_; }
  long double PreviewFactorY() const { return factorY_; }
  // The preview rectangle of a placement in `pbx_PrintedPage`.
  QRect PreviewRect(const TPrintPlacement& placement) const;
  // The font dialog, for tests: returns false for Cancel.
  void SetFontDialogHook(std::function<bool(QFont& font)> hook) { fontHook_ = std::move(hook); }

  // Setters of the typed values (units).
  void SetTop(long double value);
  void SetLeft(long double value);
  void SetWidth(long double value);
  void SetHeight(long double value);
  void SetCheckBoxes();

  // The handlers, as the controls run them.
  void rb_MmClick();
  void rb_InchClick();
  void edtTopChange(const QString& text);
  void edtLeftChange(const QString& text);
  void edtWidthChange(const QString& text);
  void edtHeightChange(const QString& text);
  void udTopClick(int position);
  void udLeftClick(int position);
  void udWidthClick(int position);
  void udHeightClick(int position);
  void cb_KeepAspectRatioClick(bool on);
  void cb_FitToPageClick(bool on);
  void cb_1to1Click(bool on);
  void cb_CenterClick();
  void cmb_ImagesChange(int index);
  void btImageDeleteClick();
  void edtTitleChange(const QString& text);
  void btFontClick();
  void edtCopiesChange(const QString& text);
  void btPrinterSetupClick();
  void PageControlChange();
  void btClearClick();
  void btStartClick();
  // Mouse in the preview (points in `pbx_PrintedPage`).
  void PreviewMouseDown(QPoint point);
  void PreviewMouseMove(QPoint point);
  void PreviewMouseUp(QPoint point);

 private:
  // Layout (PrintFormLayout.cpp).
  void CreateControls();
  QWidget* CreatePlacementGroup();
  QWidget* CreateImageGroup();
  QWidget* CreateTitleGroup();
  QWidget* CreateCopiesGroup();
  QWidget* CreatePrinterGroup();
  QWidget* CreatePreview();
  QLayout* CreateButtons();
  void ConnectControls();

  void ReadPrinterMetrics();
  void ApplyUnits(int units);
  void ShowPlacement();
  void ApplyEditableFlags();
  void SetCheckedQuietly(QCheckBox* box, bool on);
  void ReadOptionsFromBoxes(TPrintPlacement& placement) const;
  void MakeActive(int index);
  void TypedChange(const QString& text, const TRange& range, long double& typed,
                   TUpDownArrows* upDown, int sign);
  void WriteValue(QLineEdit* edit, TUpDownArrows* upDown, long double value, int sign);
  void UpdateFontTexts();
  void LoadFillings();
  void Repaint();

  // Preview (PrintPreview.cpp).
  void PaintPaper(QPainter& painter);
  void PaintPrintedPage(QPainter& painter);
  const QImage& PreviewImage(const TPrintPlacement& placement);
  QRect FillingRect(const TPageFillingItem& item) const;

  TProgramConfiguration& config_;
  TPrinterSource printer_;
  TPrintPlacementList* placements_ = nullptr;
  TPrinterMetrics metrics_;
  TPlacementLimits limits_;
  int units_ = kPrintMillimetres;
  long double previewScale_ = 1;
  long double factorX_ = 1;
  long double factorY_ = 1;
  long double typedTop_ = 0;
  long double typedLeft_ = 0;
  long double typedWidth_ = 0;
  long double typedHeight_ = 0;
  bool topEditable_ = true;
  bool leftEditable_ = true;
  bool widthEditable_ = true;
  bool heightEditable_ = true;
  // Re-entrance guards: the aspect rule runs one level deep.
  bool inWidthSetter_ = false;
  bool inHeightSetter_ = false;
  bool dragging_ = false;
  // On while the active placement is shown: its stored values are written
  // to the boxes without deriving anything from them.
  bool showing_ = false;
  QFont titleFont_;
  QFont previewFont_;
  TConstRectTool dragTool_;
  TPageFilling fillings_;
  std::map<const TPrintPlacement*, QImage> previewImages_;
  std::function<bool(QFont&)> fontHook_;

  QRadioButton* rb_Mm_ = nullptr;
  QRadioButton* rb_Inch_ = nullptr;
  QLineEdit* edtTop_ = nullptr;
  QLineEdit* edtLeft_ = nullptr;
  QLineEdit* edtWidth_ = nullptr;
  QLineEdit* edtHeight_ = nullptr;
  TUpDownArrows* udTop_ = nullptr;
  TUpDownArrows* udLeft_ = nullptr;
  TUpDownArrows* udWidth_ = nullptr;
  TUpDownArrows* udHeight_ = nullptr;
  QCheckBox* cb_KeepAspectRatio_ = nullptr;
  QCheckBox* cb_FitToPage_ = nullptr;
  QCheckBox* cb_1to1_ = nullptr;
  QCheckBox* cb_CenterHorizontally_ = nullptr;
  QCheckBox* cb_CenterVertically_ = nullptr;
  QComboBox* cmb_Images_ = nullptr;
  QPushButton* btImageDelete_ = nullptr;
  QLabel* lb_ImageSize_ = nullptr;
  QLabel* lb_ImageResolution_ = nullptr;
  QLineEdit* edtTitle_ = nullptr;
  QPushButton* btFont_ = nullptr;
  QLabel* lbFont_ = nullptr;
  QLineEdit* edtCopies_ = nullptr;
  TUpDownArrows* udCopies_ = nullptr;
  QLabel* lbCurrentPrinter_ = nullptr;
  QLabel* lb_PrinterResolution_ = nullptr;
  QLabel* lb_PageSize_ = nullptr;
  QPushButton* btPrinterSetup_ = nullptr;
  QTabBar* PageControl_ = nullptr;
  QPushButton* btClear_ = nullptr;
  QPushButton* btStart_ = nullptr;
  QPushButton* btCancel_ = nullptr;
  QPushButton* btHelp_ = nullptr;
  QWidget* PagePanel_ = nullptr;
  TPaintBox* pbx_PaperPage_ = nullptr;
  QWidget* pan_PrintedPage_ = nullptr;
  TPaintBox* pbx_PrintedPage_ = nullptr;
};

}  // namespace velmora
