#include "printing/PaperChange.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Printer pixels at another resolution: the same length on paper.
std::int32_t Rescale(std::int32_t pixels, int fromDpi, int toDpi) {
  if (fromDpi <= 0 || fromDpi == toDpi) return pixels;
  const long double scaled = static_cast<long double>(pixels) * toDpi / fromDpi;
  return static_cast<std::int32_t>(
      std::clamp<long double>(std::round(scaled), INT32_MIN, INT32_MAX));
}

// The image's size for the options that set it.
void ApplySizeOptions(TPrintPlacement& p, const TPrinterMetrics& to, int units) {
  if (p.FitToPage) {
    const TPlacementLimits limits = ComputeLimits(to, units);
    const TSizeInUnits size =
        FitToPage(limits.Width.Max, limits.Height.Max, p.Aspect, p.KeepAspectRatio);
    p.Width = UnitsToPixels(size.Width, to.DpiX, units);
    // With the aspect kept the height follows the width, as in the dialog.
    p.Height =
        UnitsToPixels(p.KeepAspectRatio ? size.Width * p.Aspect : size.Height, to.DpiY, units);
  } else if (p.PrintOneToOne) {
    p.Width = p.ImageWidth();
    p.Height = p.ImageHeight();
  }
}

// An image larger than the printable area shrinks into it, proportions
// kept: the side that meets the area takes its extent exactly.
void ShrinkInto(TPrintPlacement& p, std::int32_t width, std::int32_t height) {
  if (p.Width <= width && p.Height <= height) return;
  const std::int64_t w = std::max(1, p.Width);
  const std::int64_t h = std::max(1, p.Height);
  if (w * height >= h * width) {
    p.Height = static_cast<std::int32_t>(std::max<std::int64_t>(1, h * width / w));
    p.Width = width;
  } else {
    p.Width = static_cast<std::int32_t>(std::max<std::int64_t>(1, w * height / h));
    p.Height = height;
  }
  p.PrintOneToOne = false;
}

std::int32_t Inside(std::int32_t position, std::int32_t size, std::int32_t margin,
                    std::int32_t extent) {
  return std::max(margin, std::min(position, margin + extent - size));
}

}  // namespace

void CarryPlacement(TPrintPlacement& p, const TPrinterMetrics& from, const TPrinterMetrics& to,
                    int units) {
  p.Left = Rescale(p.Left, from.DpiX, to.DpiX);
  p.Top = Rescale(p.Top, from.DpiY, to.DpiY);
  p.Width = Rescale(p.Width, from.DpiX, to.DpiX);
  p.Height = Rescale(p.Height, from.DpiY, to.DpiY);
  ApplySizeOptions(p, to, units);
  const std::int32_t width = UnitsToPixels(to.PrintableWidthMm, to.DpiX, kPrintMillimetres);
  const std::int32_t height = UnitsToPixels(to.PrintableHeightMm, to.DpiY, kPrintMillimetres);
  ShrinkInto(p, width, height);
  p.Left = p.CenterHorizontally ? CenteredPosition(to.PageWidth, p.Width, to.OffsetX)
                                : Inside(p.Left, p.Width, to.OffsetX, width);
  p.Top = p.CenterVertically ? CenteredPosition(to.PageHeight, p.Height, to.OffsetY)
                             : Inside(p.Top, p.Height, to.OffsetY, height);
}

}  // namespace velmora
