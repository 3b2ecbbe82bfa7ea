#pragma once
// The arithmetic of the print layout: printer pixels and the units the
// user types (millimetres or inches), the limits of the position and size
// boxes, fitting and centring on the page, and the preview scale. Plain
// functions over plain values, so every rule can be checked in a table.

#include <cstdint>

namespace velmora {

enum TPrintUnits : int { kPrintMillimetres = 0, kPrintInches = 1 };

// What the layout needs to know about the printer. Page size and margins
// are in printer pixels; the printable size in whole millimetres.
struct TPrinterMetrics {
  int DpiX = 300;
  int DpiY = 300;
  std::int32_t PageWidth = 2480;   // physical page, printer pixels
  std::int32_t PageHeight = 3508;
  std::int32_t OffsetX = 0;        // left margin: printable area offset
  std::int32_t OffsetY = 0;        // top margin
  int PrintableWidthMm = 210;
  int PrintableHeightMm = 297;

  bool operator==(const TPrinterMetrics&) const = default;
};

// Up-down steps per unit: whole millimetres, tenths of an inch.
int UnitScale(int units);

// Printer pixels shown in units.
long double PixelsToUnits(std::int32_t pixels, int dpi, int units);
// A value in units as printer pixels, cut toward zero (a value that came
// from whole pixels gives them back despite floating-point error), held
// within int32.
std::int32_t UnitsToPixels(long double value, int dpi, int units);
// Millimetres in units.
long double MillimetresToUnits(long double mm, int units);

struct TRange {
  long double Min = 0;
  long double Max = 0;
  long double Clamp(long double value) const;
};

// The limits of the four boxes in units.
struct TPlacementLimits {
  TRange Top;
  TRange Left;
  TRange Width;
  TRange Height;
};
TPlacementLimits ComputeLimits(const TPrinterMetrics& metrics, int units);

// The page size as the dialog reports it: "210 x 297 mm" or
// "8.3 x 11.7 '' ".
struct TPageSizeText {
  long double Width = 0;
  long double Height = 0;
};
TPageSizeText PageSizeInUnits(const TPrinterMetrics& metrics, int units);

// The image's resolution in dots per inch on one axis: from its pixels per
// metre, or the printer's when the picture carries none (one picture pixel
// per printer dot).
long double ImageResolution(std::int32_t pelsPerMeter, std::int32_t otherPelsPerMeter,
                            int printerDpi);
// The printed size of `imagePixels` at `resolution` on a `printerDpi` printer.
std::int32_t NaturalSize(std::int32_t imagePixels, long double resolution, int printerDpi);

struct TSizeInUnits {
  long double Width = 0;
  long double Height = 0;
};
// "Fit To Page": the printable area, or with the aspect kept the largest box
// of that aspect (height / width) inside it.
TSizeInUnits FitToPage(long double printableWidth, long double printableHeight,
                       long double aspect, bool keepAspect);
// A centred position in printer pixels: (page - size) div 2, but never
// before the margin.
std::int32_t CenteredPosition(std::int32_t pageExtent, std::int32_t size, std::int32_t margin);

// An up-down click: the new position with the fraction of the typed value
// kept, in units.
long double UpDownValue(int position, long double typed, int units);
// The up-down position for a value: Trunc(k * value).
int UpDownPosition(long double value, int units);

// Preview pixels per millimetre: 1 when the page fits the panel, else the
// largest scale that fits it.
long double PreviewScale(long double pageWidthMm, long double pageHeightMm, int clientWidth,
                         int clientHeight);
// Printer pixels to preview pixels and back (cut toward zero, held within
// int32 for hostile inputs).
std::int32_t ToPreview(long double printerPixels, long double factor);
std::int32_t FromPreview(long double previewPixels, long double factor);

}  // namespace velmora
