#pragma once
// The printer the program prints on: the platform's printer list through
// Qt's print support (CUPS on Linux), on the paper and in the orientation
// chosen in "Printer setup". When no printer is installed, or the user
// chose so, the program prints into a PDF file instead.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "printing/CupsSubmit.h"
#include "printing/PrintMath.h"
#include "printing/PrinterSetup.h"

class QFileDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QPrinterInfo;

namespace velmora {

// The one current printer of the program: the system's default printer,
// else the first installed one, else a PDF file. Lives until the
// application ends.
QPrinter& CurrentPrinter();
// A printer on `info`'s queue, on the queue's own default paper and
// orientation (a null `info`: a PDF file).
std::unique_ptr<QPrinter> MakePrinter(const QPrinterInfo& info);
// True when `printer` writes a PDF file rather than going to a printer.
bool PrintsToPdfFile(const QPrinter& printer);
// The name shown for the printer; a PDF file says so.
QString PrinterDisplayName(const QPrinter& printer);
extern const char* const kPdfPrinterName;

// True while the printer exists and takes jobs (a PDF file always does).
bool PrinterTakesJobs(const QPrinter& printer);

// Resolution, physical page and printable area of `printer`.
TPrinterMetrics ReadPrinterMetrics(const QPrinter& printer);

// "Printer setup": every installed printer and a PDF file, with their
// paper; what `printer` is set to now; and setting it to a choice.
std::vector<TPrinterOffer> InstalledPrinterOffers();
TPrinterChoice ChoiceOf(const QPrinter& printer, int copies);
void ApplyPrinterChoice(QPrinter& printer, const TPrinterChoice& choice);

// Where a print job draws: the printer, or a test's stand-in. Coordinates
// are printer-canvas pixels (page coordinates minus the margins).
class TPrintTarget {
 public:
  virtual ~TPrintTarget() = default;
  virtual QString Name() const = 0;
  // Starts the document. False when the printer refuses it.
  virtual bool Begin(int copies, const QString& title) = 0;
  // True when the printer itself ended the job.
  virtual bool Aborted() const = 0;
  virtual QSize TextSize(const QFont& font, const QString& text) const = 0;
  virtual void DrawImage(const QRect& rect, const QImage& image) = 0;
  virtual void DrawText(const QRect& rect, const QString& text, const QFont& font,
                        const QColor& color) = 0;
  // Lets the user's Cancel through while the job runs.
  virtual void ProcessMessages() = 0;
  // Drops the document: nothing is printed.
  virtual void Abort() = 0;
  // Finishes the page and hands it to the printer. Until the printer has
  // the whole job, the target lets the user's input through and asks
  // `cancelled`; a true answer drops the job (Cancelled).
  virtual TSendResult End(const std::function<bool()>& cancelled) = 0;
};

// A print target on a Qt printer. The page is drawn into a PDF while the
// job runs, then handed to the CUPS queue piece by piece (or committed as
// the PDF file), so a Cancel at any moment before the job is complete in
// the print system prints nothing.
class TPrinterTarget : public TPrintTarget {
 public:
  explicit TPrinterTarget(QPrinter& printer);
  ~TPrinterTarget() override;
  QString Name() const override;
  bool Begin(int copies, const QString& title) override;
  bool Aborted() const override;
  QSize TextSize(const QFont& font, const QString& text) const override;
  void DrawImage(const QRect& rect, const QImage& image) override;
  void DrawText(const QRect& rect, const QString& text, const QFont& font,
                const QColor& color) override;
  void ProcessMessages() override;
  void Abort() override;
  TSendResult End(const std::function<bool()>& cancelled) override;

  // The print system's number of the last job sent (0: none, or a file).
  int JobId() const { return jobId_; }
  // True while the page is being handed to the print system.
  bool Handing() const { return handing_; }

 private:
  struct Item {
    QRect Rect;
    QImage Image;  // null for text
    QString Text;
    QFont Font;
    QColor Color;
  };
  void Paint(const Item& item);
  TSendResult Send(const std::function<bool()>& cancelled);

  QPrinter& printer_;
  std::unique_ptr<QFileDevice> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  std::vector<Item> items_;  // the page, again for each further copy in a file
  int copies_ = 1;
  QString title_;
  int jobId_ = 0;
  bool handing_ = false;
};

}  // namespace velmora
