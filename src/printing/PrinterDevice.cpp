#include "printing/PrinterDevice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <string_view>

#ifdef VELMORA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace velmora {
namespace {

QPrinter* currentPrinter = nullptr;

void ReleaseCurrentPrinter() {
  delete currentPrinter;
  currentPrinter = nullptr;
}

QPrinterInfo ChosenPrinter() {
  QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
  if (!chosen.isNull()) return chosen;
  const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
  return installed.isEmpty() ? QPrinterInfo() : installed.first();
}

int WholeMillimetres(qreal mm) { return static_cast<int>(std::lround(mm)); }

}  // namespace

const char* const kPdfPrinterName = "No printer installed: prints to a PDF file";

QPrinter& CurrentPrinter() {
  if (!currentPrinter) {
    const QPrinterInfo chosen = ChosenPrinter();
    currentPrinter = chosen.isNull() ? new QPrinter(QPrinter::HighResolution)
                                     : new QPrinter(chosen, QPrinter::HighResolution);
    if (chosen.isNull()) currentPrinter->setOutputFormat(QPrinter::PdfFormat);
    qAddPostRoutine(ReleaseCurrentPrinter);
  }
  return *currentPrinter;
}

bool PrintsToPdfFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat;
}

QString PrinterDisplayName(const QPrinter& printer) {
  return PrintsToPdfFile(printer) ? QString(kPdfPrinterName) : printer.printerName();
}

bool PrinterTakesJobs(const QPrinter& printer) {
  if (PrintsToPdfFile(printer)) return true;
  if (QPrinterInfo::printerInfo(printer.printerName()).isNull()) return false;
#ifdef VELMORA_HAVE_CUPS
  // A queue that exists may still refuse jobs (cupsreject); Qt would
  // report such a job as printed.
  const QByteArray name = printer.printerName().toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return false;
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const bool takes = !accepting || std::string_view(accepting) != "false";
  cupsFreeDests(1, dest);
  return takes;
#else
  return true;
#endif
}

TPrinterMetrics ReadPrinterMetrics(const QPrinter& printer) {
  TPrinterMetrics metrics;
  metrics.DpiX = std::max(1, printer.logicalDpiX());
  metrics.DpiY = std::max(1, printer.logicalDpiY());
  const QPageLayout layout = printer.pageLayout();
  // Full and printable rectangles at the printer's resolution on each axis.
  const QRectF full = layout.fullRect(QPageLayout::Inch);
  const QRectF paint = layout.paintRect(QPageLayout::Inch);
  metrics.PageWidth = static_cast<std::int32_t>(std::lround(full.width() * metrics.DpiX));
  metrics.PageHeight = static_cast<std::int32_t>(std::lround(full.height() * metrics.DpiY));
  metrics.OffsetX = static_cast<std::int32_t>(std::lround(paint.left() * metrics.DpiX));
  metrics.OffsetY = static_cast<std::int32_t>(std::lround(paint.top() * metrics.DpiY));
  const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
  metrics.PrintableWidthMm = WholeMillimetres(paintMm.width());
  metrics.PrintableHeightMm = WholeMillimetres(paintMm.height());
  return metrics;
}

TPrinterTarget::TPrinterTarget(QPrinter& printer) : printer_(printer) {}

QString TPrinterTarget::Name() const { return PrinterDisplayName(printer_); }

bool TPrinterTarget::Begin(int copies, const QString& title) {
  items_.clear();
  copies_ = std::max(1, copies);
  printer_.setCopyCount(copies_);
  printer_.setDocName(title);
  return printer_.printerState() != QPrinter::Error && PrinterTakesJobs(printer_);
}

bool TPrinterTarget::Aborted() const { return printer_.printerState() == QPrinter::Aborted; }

QSize TPrinterTarget::TextSize(const QFont& font, const QString& text) const {
  const QFontMetrics metrics(font, &printer_);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void TPrinterTarget::DrawImage(const QRect& rect, const QImage& image) {
  items_.push_back({rect, image, {}, {}, {}});
}

void TPrinterTarget::DrawText(const QRect& rect, const QString& text, const QFont& font,
                              const QColor& color) {
  items_.push_back({rect, {}, text, font, color});
}

void TPrinterTarget::ProcessMessages() { QCoreApplication::processEvents(); }

void TPrinterTarget::Abort() { items_.clear(); }

bool TPrinterTarget::End() {
  if (!PrinterTakesJobs(printer_)) return false;
  QPainter painter;
  if (!painter.begin(&printer_)) return false;
  // Printers that cannot make copies themselves get the page repeated.
  const int pages = printer_.supportsMultipleCopies() ? 1 : copies_;
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !printer_.newPage()) break;
    for (const Item& item : items_) {
      if (!item.Image.isNull()) {
        painter.drawImage(item.Rect, item.Image);
        continue;
      }
      // Titles stand on an opaque background, as on the preview.
      painter.setFont(item.Font);
      painter.setPen(item.Color);
      painter.fillRect(item.Rect, Qt::white);
      painter.drawText(item.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.Text);
    }
  }
  items_.clear();
  return painter.end() && printer_.printerState() != QPrinter::Error;
}

}  // namespace velmora
