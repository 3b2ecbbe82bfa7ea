#pragma once
// "Print image..." and "Print all images...": the layout dialog for the
// pictures given, then the print job on the current printer.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "control/Configuration.h"
#include "imaging/DibImage.h"

class QWidget;

namespace velmora {

class TPrintForm;

struct TPrintSource {
  std::string FileName;  // the window's file name; printed without folder
  TDibImage Image;       // not owned
};

// Lays out and prints `sources` (in this order; the first is the active
// one). Nothing happens for an empty list.
void PrintImages(QWidget* owner, const std::vector<TPrintSource>& sources,
                 TProgramConfiguration& config = ProgramConfig);

// Tests answer the dialogs instead of a person: `dialog` runs the layout
// dialog (true for Start), `pdfFile` names the PDF file when the program
// prints into one (empty: cancel). Returns the previous hooks.
struct TPrintDialogHooks {
  std::function<bool(TPrintForm& form)> Layout;
  std::function<QString()> PdfFile;
};
TPrintDialogHooks SetPrintDialogHooks(TPrintDialogHooks hooks);

}  // namespace velmora
