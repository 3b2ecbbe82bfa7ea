/*
 * Holds the process-wide QPrinter, reads its layout as pixel metrics, lists the installed printers
 * with their paper, and applies the dialog's printer choice. TPrinterTarget runs one job. Begin
 * opens a QSaveFile for PDF output or a temporary PDF for a printer queue, with a QPainter on a
 * QPdfWriter over it. DrawImage and DrawText paint at once and record each item, so End can replay
 * them on extra pages when a PDF file must hold several copies. End finishes the page and then
 * commits the PDF file or sends the temporary file to CUPS. Abort releases the painter, writer and
 * file, and is called by Begin, by End and by the destructor.
 */
#include "printing/PrinterDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>

#include "printing/PaperSizes.h"

namespace velmora {
namespace {

// Owned through this raw pointer; freed by the post routine at application shutdown.
QPrinter* currentPrinter = nullptr;

void ReleaseCurrentPrinter() {
  delete currentPrinter;
  currentPrinter = nullptr;
}

QPrinterInfo ChosenPrinter() {
  // The default printer first, then the first installed one; a null info makes MakePrinter build a
  // PDF printer.
  QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
  if (!chosen.isNull()) return chosen;
  const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
  return installed.isEmpty() ? QPrinterInfo() : installed.first();
}

// Rounds to the nearest millimetre, e.g. 203.7 gives 204.
int WholeMillimetres(qreal mm) { return static_cast<int>(std::lround(mm)); }

// The orientation first: the printable margins of the paper follow it.
void SetPaper(QPrinter& printer, const QPageSize& paper, QPageLayout::Orientation orientation) {
  printer.setPageOrientation(orientation);
  // Invalid paper leaves the printer's current page size.
  if (paper.isValid()) printer.setPageSize(paper);
}

}  // namespace

const char* const kPdfPrinterName = "No printer installed: prints to a PDF file";

std::unique_ptr<QPrinter> MakePrinter(const QPrinterInfo& info) {
  // With no printer, output goes to PDF on the local default paper, upright.
  if (info.isNull()) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    SetPaper(*printer, LocalDefaultPaper(), QPageLayout::Portrait);
    return printer;
  }
  // Qt starts every printer on its own default paper; the queue's default
  // (lpoptions included) is what the user expects.
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  SetPaper(*printer, info.defaultPageSize(),
           CupsQueueDefaultsToLandscape(info.printerName()) ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
  return printer;
}

QPrinter& CurrentPrinter() {
  if (!currentPrinter) {
    // release hands ownership to the global, which the post routine deletes.
    currentPrinter = MakePrinter(ChosenPrinter()).release();
    // Registered only on the first creation, so the printer is deleted once.
    qAddPostRoutine(ReleaseCurrentPrinter);
  }
  return *currentPrinter;
}

bool PrintsToPdfFile(const QPrinter& printer) {
  // The PDF output format is the only mark of printing to a file.
  return printer.outputFormat() == QPrinter::PdfFormat;
}

QString PrinterDisplayName(const QPrinter& printer) {
  if (!PrintsToPdfFile(printer)) return printer.printerName();
  // With no printers at all, the name explains the PDF fallback; with printers installed, PDF
  // output shows the file entry's name instead.
  return QPrinterInfo::availablePrinterNames().isEmpty() ? QString(kPdfPrinterName)
                                                         : QString(kPdfFileEntry);
}

bool PrinterTakesJobs(const QPrinter& printer) {
  // PDF output always takes jobs; a queue must both exist and accept jobs.
  if (PrintsToPdfFile(printer)) return true;
  // A queue that exists may still refuse jobs (cupsreject).
  return !QPrinterInfo::printerInfo(printer.printerName()).isNull() &&
         CupsQueueTakesJobs(printer.printerName());
}

TPrinterMetrics ReadPrinterMetrics(const QPrinter& printer) {
  TPrinterMetrics metrics;
  // At least 1, so that conversions dividing by dpi never divide by zero.
  metrics.DpiX = std::max(1, printer.logicalDpiX());
  metrics.DpiY = std::max(1, printer.logicalDpiY());
  const QPageLayout layout = printer.pageLayout();
  // Full and printable rectangles, turned as the paper is, at the
  // printer's resolution on each axis.
  const QRectF full = layout.fullRect(QPageLayout::Inch);
  const QRectF paint = layout.paintRect(QPageLayout::Inch);
  // An A4 width of 8.27 inches at 300 dpi gives 2480 pixels.
  metrics.PageWidth = static_cast<std::int32_t>(std::lround(full.width() * metrics.DpiX));
  metrics.PageHeight = static_cast<std::int32_t>(std::lround(full.height() * metrics.DpiY));
  // The margins are the printable rectangle's top-left corner inside the full page.
  metrics.OffsetX = static_cast<std::int32_t>(std::lround(paint.left() * metrics.DpiX));
  metrics.OffsetY = static_cast<std::int32_t>(std::lround(paint.top() * metrics.DpiY));
  const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
  // The printable size is rounded separately from the millimetre rectangle, not derived from the
  // pixel fields.
  metrics.PrintableWidthMm = WholeMillimetres(paintMm.width());
  metrics.PrintableHeightMm = WholeMillimetres(paintMm.height());
  return metrics;
}

std::vector<TPrinterOffer> InstalledPrinterOffers() {
  std::vector<TPrinterOffer> offers;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    offers.push_back({info.printerName(),
                      OfferedPaperSizes(info.supportedPageSizes(), info.supportsCustomPageSizes()),
                      info.defaultPageSize()});
  // The entry with an empty name stands for PDF output, which ApplyPrinterChoice reads as PDF.
  offers.push_back({QString(), PdfPaperSizes(), LocalDefaultPaper()});
  return offers;
}

TPrinterChoice ChoiceOf(const QPrinter& printer, int copies) {
  const QPageLayout layout = printer.pageLayout();
  // PDF output is reported with an empty name, matching what ApplyPrinterChoice expects.
  return {PrintsToPdfFile(printer) ? QString() : printer.printerName(), layout.pageSize(),
          layout.orientation(), copies};
}

void ApplyPrinterChoice(QPrinter& printer, const TPrinterChoice& choice) {
  if (choice.Printer.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    // A named choice switches back from PDF to native output.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(choice.Printer);
  }
  SetPaper(printer, choice.Paper, choice.Orientation);
}

TPrinterTarget::TPrinterTarget(QPrinter& printer) : printer_(printer) {}

// A job still open is discarded.
TPrinterTarget::~TPrinterTarget() { Abort(); }

QString TPrinterTarget::Name() const { return PrinterDisplayName(printer_); }

bool TPrinterTarget::Begin(int copies, const QString& title) {
  // Anything left from an earlier job is dropped first.
  Abort();
  copies_ = std::max(1, copies);
  title_ = title;
  jobId_ = 0;
  // A refusing queue fails before any file is created.
  if (!PrinterTakesJobs(printer_)) return false;
  // A PDF file is replaced only by a finished page; a page for a printer
  // waits in a temporary file until it is sent.
  if (PrintsToPdfFile(printer_))
    file_ = std::make_unique<QSaveFile>(printer_.outputFileName());
  else
    file_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath("velmora-print-XXXXXX.pdf"));
  // On a failed open, no writer or painter exists, so later drawing is ignored and End returns
  // Failed.
  if (!file_->open(QIODevice::WriteOnly)) {
    file_.reset();
    return false;
  }
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  // The writer takes the printer's resolution and layout, so item rectangles in printer pixels
  // land where the metrics put them.
  writer_->setResolution(printer_.resolution());
  writer_->setPageLayout(printer_.pageLayout());
  writer_->setTitle(title);
  writer_->setCreator(title);
  painter_ = std::make_unique<QPainter>();
  // Begin succeeds only when the painter has started on the writer.
  return painter_->begin(writer_.get());
}

// Nothing but this job ends its page before it is handed over.
bool TPrinterTarget::Aborted() const { return false; }

QSize TPrinterTarget::TextSize(const QFont& font, const QString& text) const {
  // Measured against the printer device, so the title box matches the printed text.
  const QFontMetrics metrics(font, &printer_);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void TPrinterTarget::Paint(const Item& item) {
  // After Abort or a failed Begin, items are recorded but not painted.
  if (!painter_ || !painter_->isActive()) return;
  // An item with an image is a picture; any other item is a title.
  if (!item.Image.isNull()) {
    painter_->drawImage(item.Rect, item.Image);
    return;
  }
  // Titles stand on an opaque background, as on the preview.
  painter_->setFont(item.Font);
  painter_->setPen(item.Color);
  painter_->fillRect(item.Rect, Qt::white);
  painter_->drawText(item.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.Text);
}

void TPrinterTarget::DrawImage(const QRect& rect, const QImage& image) {
  // Recorded so End can repaint it on copy pages.
  items_.push_back({rect, image, {}, {}, {}});
  Paint(items_.back());
}

void TPrinterTarget::DrawText(const QRect& rect, const QString& text, const QFont& font,
                              const QColor& color) {
  items_.push_back({rect, {}, text, font, color});
  Paint(items_.back());
}

void TPrinterTarget::ProcessMessages() {
  // Input the window system already has (a click on Cancel) is read first.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::sync();
  QCoreApplication::processEvents();
}

void TPrinterTarget::Abort() {
  items_.clear();
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  writer_.reset();
  // A cancelled QSaveFile leaves the existing file untouched.
  if (auto* saved = dynamic_cast<QSaveFile*>(file_.get()); saved && saved->isOpen())
    saved->cancelWriting();
  file_.reset();  // a temporary file goes with it
}

TSendResult TPrinterTarget::End(const std::function<bool()>& cancelled) {
  // A job that never started, or was already ended, fails.
  if (!painter_ || !painter_->isActive()) return TSendResult::Failed;
  const auto stop = [&] {
    ProcessMessages();
    return cancelled();
  };
  // A printer makes the copies itself; a PDF file holds each one.
  for (int page = 1; PrintsToPdfFile(printer_) && page < copies_; ++page) {
    if (stop()) break;
    if (!writer_->newPage()) break;
    for (const Item& item : items_) Paint(item);
  }
  items_.clear();
  // The write result is kept, but a cancel noticed afterwards takes precedence over a failed
  // write.
  const bool written = painter_->end();
  if (stop()) {
    Abort();
    return TSendResult::Cancelled;
  }
  if (!written) {
    Abort();
    return TSendResult::Failed;
  }
  // Abort afterwards removes the temporary file once it has been sent.
  const TSendResult result = Send(cancelled);
  Abort();
  return result;
}

TSendResult TPrinterTarget::Send(const std::function<bool()>& cancelled) {
  // The painter and writer are released before the file is committed or sent.
  painter_.reset();
  writer_.reset();
  if (auto* saved = dynamic_cast<QSaveFile*>(file_.get()))
    return saved->commit() ? TSendResult::Sent : TSendResult::Failed;
  if (!file_->flush()) return TSendResult::Failed;
  const QPageLayout layout = printer_.pageLayout();
  // The queue receives the page size key, a landscape flag and the copy count, so the printer
  // makes the copies.
  const TCupsJob job{printer_.printerName(), title_, layout.pageSize().key(),
                     layout.orientation() == QPageLayout::Landscape, copies_};
  handing_ = true;
  // The cast holds because Begin creates a QTemporaryFile for every queue. The callback pumps
  // events and returns true while the job should go on, and jobId_ receives the job's number.
  const TSendResult result = SendPdfToCups(
      job, static_cast<QTemporaryFile*>(file_.get())->fileName(),
      [&] {
        ProcessMessages();
        return !cancelled();
      },
      &jobId_);
  handing_ = false;
  return result;
}

}  // namespace velmora
