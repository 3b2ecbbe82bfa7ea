#pragma once
// The printer the program prints on: the platform's printer list through
// Qt's print support (CUPS on Linux). When no printer is installed the
// program prints into a PDF file instead.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "printing/PrintMath.h"

class QPrinter;

namespace velmora {

// The one current printer of the program: the system's default printer,
// else the first installed one, else a PDF file. Lives until the
// application ends.
QPrinter& CurrentPrinter();
// True when `printer` writes a PDF file rather than going to a printer.
bool PrintsToPdfFile(const QPrinter& printer);
// The name shown for the printer; a PDF file says so.
QString PrinterDisplayName(const QPrinter& printer);
extern const char* const kPdfPrinterName;

// True while the printer exists and takes jobs (a PDF file always does).
bool PrinterTakesJobs(const QPrinter& printer);

// Resolution, physical page and printable area of `printer`.
TPrinterMetrics ReadPrinterMetrics(const QPrinter& printer);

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
  // Sends the page. False when the printer refuses it.
  virtual bool End() = 0;
};

// A print target on a Qt printer. The page is collected while the job
// runs and sent at End, so a cancelled job never reaches the printer
// (Qt cannot withdraw a CUPS job once painting began).
class TPrinterTarget : public TPrintTarget {
 public:
  explicit TPrinterTarget(QPrinter& printer);
  QString Name() const override;
  bool Begin(int copies, const QString& title) override;
  bool Aborted() const override;
  QSize TextSize(const QFont& font, const QString& text) const override;
  void DrawImage(const QRect& rect, const QImage& image) override;
  void DrawText(const QRect& rect, const QString& text, const QFont& font,
                const QColor& color) override;
  void ProcessMessages() override;
  void Abort() override;
  bool End() override;

 private:
  struct Item {
    QRect Rect;
    QImage Image;  // null for text
    QString Text;
    QFont Font;
    QColor Color;
  };

  QPrinter& printer_;
  std::vector<Item> items_;
  int copies_ = 1;
};

}  // namespace velmora
