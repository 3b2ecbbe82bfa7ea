/*
 * Builds a text summary of the main window's image windows. Each MDI sub-window whose widget is a
 * TfrmMDIChild is collected and sorted by Id. One line per window gives the Id, the bare file
 * name, the width by the absolute height, and a hex checksum of the pixel bytes.
 */
#include "WindowSummary.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/MainWindow.h"
#include "imaging/DibImage.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// FNV-1a over the picture's rows.
std::uint64_t PixelChecksum(const TDibImage& image) {
  std::uint64_t hash = 14695981039346656037ull;
  // A picture with no header or no bits returns the starting value, so all such pictures share one
  // checksum.
  if (!image.Header || !image.Bits) return hash;
  const std::size_t size =
      std::size_t(DibImageRowStride(*image.Header)) * std::abs(image.Header->biHeight);
  // Hashes stride times rows, so any row padding is included.
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ image.Bits[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

std::string ImageWindowSummary(const TfrmMDIParent& main) {
  std::vector<const TfrmMDIChild*> windows;
  for (const QMdiSubWindow* frame : main.MdiArea()->subWindowList())
    if (const auto* child = qobject_cast<const TfrmMDIChild*>(frame->widget())) windows.push_back(child);
  // Sorting by Id makes the order independent of the area's window order.
  std::sort(windows.begin(), windows.end(),
            [](const TfrmMDIChild* a, const TfrmMDIChild* b) { return a->Id() < b->Id(); });
  std::ostringstream out;
  for (const TfrmMDIChild* w : windows) {
    const TDibImage& image = w->Image();
    // std::dec is restored after the checksum so the next line's Id prints in decimal.
    out << w->Id() << ' ' << std::filesystem::path(w->FileName()).filename().string() << ' '
        << (image.Header ? image.Header->biWidth : 0) << 'x'
        << (image.Header ? std::abs(image.Header->biHeight) : 0) << ' ' << std::hex
        << PixelChecksum(image) << std::dec << '\n';
  }
  return out.str();
}

}  // namespace velmora
