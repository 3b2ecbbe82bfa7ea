/*
 * Converts between printer pixels and the units the user types, derives the box limits from
 * printer metrics, and fits, centres, steps and scales sizes for the dialog and its preview.
 * Inches are chosen by kPrintInches, and any other units value is treated as millimetres. Every
 * conversion back to pixels passes through TruncWithTolerance and then TruncToInt32. As a result,
 * values that came from whole pixels return to them, NaN becomes 0, and anything beyond int32 is
 * held at its limit.
 */
#include "printing/PrintMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr long double kMmPerInch = 25.4L;
// Pixels that came from whole pixels through units come back within this
// of a whole number; the guard keeps Trunc from losing one of them.
constexpr long double kPixelTolerance = 1e-6L;

// NaN is caught before the cast; 3e9 clamps to 2147483647 before truncation.
std::int32_t TruncToInt32(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, kMin, kMax)));
}

long double TruncWithTolerance(long double value) {
  // Nudges away from zero before cutting toward zero: 299.9999999 gives 300, while 0.5 still gives
  // 0 and -299.9999999 gives -300.
  return value >= 0 ? std::trunc(value + kPixelTolerance) : std::trunc(value - kPixelTolerance);
}

}  // namespace

// One up-down step is 0.1 inch or 1 mm.
int UnitScale(int units) { return units == kPrintInches ? 10 : 1; }

long double PixelsToUnits(std::int32_t pixels, int dpi, int units) {
  // A zero or negative resolution gives 0 rather than dividing by it.
  if (dpi <= 0) return 0;
  const long double inches = static_cast<long double>(pixels) / dpi;
  // 2480 pixels at 300 dpi are 8.267 inches, or 209.97 mm.
  return units == kPrintInches ? inches : inches * kMmPerInch;
}

std::int32_t UnitsToPixels(long double value, int dpi, int units) {
  const long double inches = units == kPrintInches ? value : value / kMmPerInch;
  // 210 mm at 300 dpi is 2480.3 pixels, which gives 2480; the resolution is not checked here.
  return TruncToInt32(TruncWithTolerance(dpi * inches));
}

long double MillimetresToUnits(long double mm, int units) {
  return units == kPrintInches ? mm / kMmPerInch : mm;
}

long double TRange::Clamp(long double value) const {
  // When Min exceeds Max, the result is Min.
  return std::max(Min, std::min(value, Max));
}

TPlacementLimits ComputeLimits(const TPrinterMetrics& metrics, int units) {
  // Position limits run from the printable offset to the offset plus the printable extent; e.g.
  // OffsetY 50 at 300 dpi in mm gives Top 4.23 to 301.23 for a 297 mm height.
  const long double top = PixelsToUnits(metrics.OffsetY, metrics.DpiY, units);
  const long double left = PixelsToUnits(metrics.OffsetX, metrics.DpiX, units);
  const long double width = MillimetresToUnits(metrics.PrintableWidthMm, units);
  const long double height = MillimetresToUnits(metrics.PrintableHeightMm, units);
  // The smallest size is one up-down step.
  const long double smallest = units == kPrintInches ? 0.1L : 1.0L;
  TPlacementLimits limits;
  limits.Top = {top, top + height};
  limits.Left = {left, left + width};
  // std::max keeps Max at or above Min even when the printable extent is below one step, e.g. 0.
  limits.Width = {smallest, std::max(smallest, width)};
  limits.Height = {smallest, std::max(smallest, height)};
  return limits;
}

TPageSizeText PageSizeInUnits(const TPrinterMetrics& metrics, int units) {
  return {PixelsToUnits(metrics.PageWidth, metrics.DpiX, units),
          PixelsToUnits(metrics.PageHeight, metrics.DpiY, units)};
}

long double ImageResolution(std::int32_t pelsPerMeter, std::int32_t otherPelsPerMeter,
                            int printerDpi) {
  // A resolution is used only when both axes carry one; this axis's absolute pixels per metre
  // times 0.0254 gives dpi, e.g. 11811 gives about 300.
  if (pelsPerMeter != 0 && otherPelsPerMeter != 0) return std::abs(pelsPerMeter) * 0.0254L;
  return printerDpi;
}

std::int32_t NaturalSize(std::int32_t imagePixels, long double resolution, int printerDpi) {
  // Without a resolution, the pixel count is kept unchanged.
  if (resolution <= 0) return imagePixels;
  // 1200 pixels at 150 dpi on a 300 dpi printer print 2400 printer pixels wide.
  return TruncToInt32(TruncWithTolerance(printerDpi * static_cast<long double>(imagePixels) /
                                         resolution));
}

TSizeInUnits FitToPage(long double printableWidth, long double printableHeight,
                       long double aspect, bool keepAspect) {
  TSizeInUnits size{printableWidth, printableHeight};
  if (!keepAspect || aspect <= 0) return size;
  // If the width-limited height fits, width decides; else height does. With a 200 x 280 area,
  // aspect 0.75 gives 200 x 150, and aspect 2 gives 140 x 280.
  if (printableHeight >= printableWidth * aspect)
    size.Height = printableWidth * aspect;
  else
    size.Width = printableHeight / aspect;
  return size;
}

std::int32_t CenteredPosition(std::int32_t pageExtent, std::int32_t size, std::int32_t margin) {
  // Computed in 64 bits so that page minus size cannot overflow. A 2480 page with size 2000 gives
  // 240; with size 2500 it gives -10, so the margin wins.
  const std::int64_t centred = (static_cast<std::int64_t>(pageExtent) - size) / 2;
  return static_cast<std::int32_t>(std::max<std::int64_t>(centred, margin));
}

long double UpDownValue(int position, long double typed, int units) {
  const int k = UnitScale(units);
  const long double scaled = k * typed;
  // Keeps the fractional step of the typed value: inches, typed 2.37, position 25 gives scaled
  // 23.7 and (25 + 0.7) / 10 = 2.57.
  return (position + (scaled - std::trunc(scaled))) / k;
}

int UpDownPosition(long double value, int units) {
  // 2.57 inches becomes position 25.
  return TruncToInt32(UnitScale(units) * value);
}

long double PreviewScale(long double pageWidthMm, long double pageHeightMm, int clientWidth,
                         int clientHeight) {
  // An empty or negative page size draws at scale 1.
  if (pageWidthMm <= 0 || pageHeightMm <= 0) return 1;
  if (pageWidthMm <= clientWidth && pageHeightMm <= clientHeight) return 1;
  // The scale that fits both axes, at least 0.01: a 210 x 297 mm page in a 150 x 200 panel gives
  // min(0.714, 0.673) = 0.673.
  return std::max(0.01L, std::min(clientWidth / pageWidthMm, clientHeight / pageHeightMm));
}

std::int32_t ToPreview(long double printerPixels, long double factor) {
  return TruncToInt32(printerPixels * factor);
}

std::int32_t FromPreview(long double previewPixels, long double factor) {
  // A zero or negative factor maps everything to 0.
  if (factor <= 0) return 0;
  return TruncToInt32(TruncWithTolerance(previewPixels / factor));
}

}  // namespace velmora
