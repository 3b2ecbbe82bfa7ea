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

inline TPrinterSource TestPrinter(int* setups = nullptr) {
  TPrinterSource source;
  source.Metrics = [] { return TestMetrics(); };
  source.Name = [] { return QString("Test printer"); };
  source.Setup = [setups](QWidget*) {
    if (setups) ++*setups;
    return true;
  };
  return source;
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
