/*
 * Builds a placement list from the given pictures, runs the layout dialog on it and, when the
 * dialog is accepted with placements left, prints them on the current printer. If that printer
 * writes a PDF file, the file name is asked for first. A file-local hooks record lets the layout
 * dialog and the PDF file prompt be answered by functions; an empty hook means the real dialog
 * runs.
 */
#include "printing/PrintCommand.h"

#include <QFileDialog>
#include <QPrinter>
#include <filesystem>
#include <new>

#include "platform/UserChannel.h"
#include "printing/Print.h"
#include "printing/PrintJob.h"
#include "printing/PrinterDevice.h"

namespace velmora {
namespace {

// Starts with both hooks empty, so the real dialogs run until a caller replaces them.
TPrintDialogHooks hooks;

bool RunLayoutDialog(TPrintForm& form) {
  if (hooks.Layout) return hooks.Layout(form);
  return form.exec() == QDialog::Accepted;
}

// Without a printer the page goes into a PDF file the user names.
bool ChoosePdfFile(QWidget* owner, QPrinter& printer) {
  // A real printer needs no file name, so there is nothing to ask and printing goes on.
  if (!PrintsToPdfFile(printer)) return true;
  const QString file = hooks.PdfFile
                           ? hooks.PdfFile()
                           : QFileDialog::getSaveFileName(owner, "Print to PDF file",
                                                          printer.outputFileName(),
                                                          "PDF files (*.pdf)");
  // An empty name means the user cancelled; the printer's output file is left unchanged and
  // nothing prints.
  if (file.isEmpty()) return false;
  printer.setOutputFileName(file);
  return true;
}

}  // namespace

TPrintDialogHooks SetPrintDialogHooks(TPrintDialogHooks replacement) {
  // The old hooks are handed back so a caller can put them back afterwards.
  TPrintDialogHooks previous = std::move(hooks);
  hooks = std::move(replacement);
  return previous;
}

void PrintImages(QWidget* owner, const std::vector<TPrintSource>& sources,
                 TProgramConfiguration& config) {
  if (sources.empty()) return;
  TPrintPlacementList placements;
  // Loading many large pictures can run out of memory. The user is told, and the dialog never
  // opens.
  try {
    for (const TPrintSource& source : sources)
      placements.AddImage(std::filesystem::path(source.FileName).filename().string(),
                          source.Image);
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory.");
    return;
  }
  TPrintForm form(owner, config);
  form.SetPrintImages(&placements);
  // The user can delete every image in the dialog; with none left there is nothing to print.
  if (!RunLayoutDialog(form) || placements.Count() == 0) return;
  QPrinter& printer = CurrentPrinter();
  if (!ChoosePdfFile(owner, printer)) return;
  const TPrinterMetrics metrics = ReadPrinterMetrics(printer);
  TPrinterTarget target(printer);
  // The printable area's offsets from the metrics are passed as the origin point of the job.
  PrintPlacements(owner, placements, target, QPoint(metrics.OffsetX, metrics.OffsetY), config);
}

}  // namespace velmora
