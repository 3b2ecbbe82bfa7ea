#pragma once
// Pictures, a printer with fixed metrics and a program folder of its own
// for the print tests.

#include <QString>
#include <vector>

#include "TempDir.h"
#include "TestPictures.h"
#include "platform/ProgramFolder.h"
#include "printing/Print.h"
#include "printing/PrintPlacement.h"

namespace velmora::testing {

// A4 at 300 dpi with margins of 50 (left) and 60 (top) printer pixels.
inline TPrinterMetrics TestMetrics() {
  TPrinterMetrics m;
  m.DpiX = m.DpiY = 300;
  m.PageWidth = 2480;
  m.PageHeight = 3508;
  m.OffsetX = 50;
  m.OffsetY = 60;
  m.PrintableWidthMm = 200;
  m.PrintableHeightMm = 287;
  return m;
}

inline TPrinterSource TestPrinter() {
  TPrinterSource source;
  source.Metrics = [] { return TestMetrics(); };
  source.Name = [] { return QString("Test printer"); };
  source.Setup = [](QWidget*, int&) { return true; };
  return source;
}

// A printer whose "Printer setup" the test answers: it sees the copies
// shown, and switches to `next` metrics and `chosenCopies`.
struct ScriptedPrinter {
  TPrinterMetrics metrics = TestMetrics();
  TPrinterMetrics next = TestMetrics();
  int setups = 0;
  int copiesShown = 0;
  int chosenCopies = 0;  // 0: left as shown
  bool accept = true;

  TPrinterSource Source() {
    TPrinterSource source;
    source.Metrics = [this] { return metrics; };
    source.Name = [] { return QString("Test printer"); };
    source.Setup = [this](QWidget*, int& copies) {
      ++setups;
      copiesShown = copies;
      if (!accept) return false;
      metrics = next;
      if (chosenCopies > 0) copies = chosenCopies;
      return true;
    };
    return source;
  }
};

// Letter, landscape, at 600 dpi with margins of 60 printer pixels.
inline TPrinterMetrics LetterLandscapeMetrics() {
  TPrinterMetrics m;
  m.DpiX = m.DpiY = 600;
  m.PageWidth = 6600;
  m.PageHeight = 5100;
  m.OffsetX = m.OffsetY = 60;
  m.PrintableWidthMm = 274;
  m.PrintableHeightMm = 211;
  return m;
}

// Owns the pictures a placement list refers to.
class TestPictures {
 public:
  ~TestPictures() {
    for (TDibImage& image : images_) FreeDibImage(image);
  }
  TDibImage Add(TDibImage image) {
    images_.push_back(image);
    return image;
  }

 private:
  std::vector<TDibImage> images_;
};

// The program folder (and so "Velmora.prn") in a fresh temporary folder.
class PrintFolder {
 public:
  PrintFolder() { OverrideProgramFolder(dir_.Path()); }
  ~PrintFolder() { OverrideProgramFolder({}); }
  std::filesystem::path LayoutFile() const { return dir_ / kPrintLayoutFile; }

 private:
  TempDir dir_;
};

}  // namespace velmora::testing
