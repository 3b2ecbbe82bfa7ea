#pragma once
// "Printer setup": the printer (or a PDF file), the paper size it offers,
// portrait or landscape, and the number of copies.

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace velmora {

// The entry of the printer list that prints into a PDF file.
inline constexpr const char* kPdfFileEntry = "Print to File (PDF)";

// One printer as the dialog lists it.
struct TPrinterOffer {
  QString Name;  // the queue; empty for a PDF file
  QList<QPageSize> PaperSizes;
  QPageSize DefaultPaper;  // the queue's own default, the starting choice
};

// What the user chose.
struct TPrinterChoice {
  QString Printer;  // empty: a PDF file
  QPageSize Paper;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  int Copies = 1;
};

class TPrinterSetupDlg : public QDialog {
  Q_OBJECT

 public:
  // `offers` lists every printer the user may choose; `current` is shown
  // first (a printer not offered shows the first one).
  TPrinterSetupDlg(QWidget* parent, std::vector<TPrinterOffer> offers,
                   const TPrinterChoice& current);

  TPrinterChoice Choice() const;

  // A printer chosen in the list offers its paper sizes, its own default
  // chosen.
  void cbx_PrinterChange(int index);

 private:
  void ShowPapers(const TPrinterOffer& offer, const QPageSize& chosen);

  std::vector<TPrinterOffer> offers_;
  QComboBox* cbx_Printer_ = nullptr;
  QComboBox* cbx_PaperSize_ = nullptr;
  QRadioButton* rb_Portrait_ = nullptr;
  QRadioButton* rb_Landscape_ = nullptr;
  QSpinBox* edt_Copies_ = nullptr;
};

}  // namespace velmora
