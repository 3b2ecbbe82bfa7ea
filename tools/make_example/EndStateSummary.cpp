/*
 * Turns the main window's state into lines of text, all written into one ostringstream. The output
 * is the chosen layer operation, then the selected collection colour if there is one. Each MDI
 * child follows, in Id order, with its file name, picture size and an FNV-1a checksum of its pixel
 * rows, then its regions, its areas and a cut rectangle if that is non-empty. A colour that
 * matches a named collection entry is followed by the first line of that name.
 */
#include "EndStateSummary.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/MainWindow.h"
#include "collections/CollectionPanel.h"
#include "imaging/DibImage.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// FNV-1a over the picture's rows.
std::uint64_t PixelChecksum(const TDibImage& image) {
  // The 64-bit FNV offset basis; a picture without a header or bits hashes to it unchanged.
  std::uint64_t hash = 14695981039346656037ull;
  if (!image.Header || !image.Bits) return hash;
  // Hashes the full stride times the row count, so row padding bytes count, and a negative height
  // is treated like a positive one.
  const std::size_t size =
      std::size_t(DibImageRowStride(*image.Header)) * std::abs(image.Header->biHeight);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ image.Bits[i]) * 1099511628211ull;
  return hash;
}

// The first line of a collection colour's name.
std::string ShortName(const std::string& name) { return name.substr(0, name.find_first_of("\r\n")); }

// "R,G,B" and, for a colour of the collection, its name in quotes.
std::string ColourText(const TRefColorList& collection, std::uint8_t red, std::uint8_t green,
                       std::uint8_t blue) {
  std::string text = std::to_string(red) + ',' + std::to_string(green) + ',' + std::to_string(blue);
  // The first collection colour with the same RGB and a non-empty name supplies the name. Unnamed
  // matches are passed over, and no match leaves just the numbers.
  for (int i = 0; i < collection.Count(); ++i) {
    const TRefColor& c = *collection.Items(i);
    if (c.Red == red && c.Green == green && c.Blue == blue && !c.Name.empty())
      return text + " \"" + ShortName(c.Name) + '"';
  }
  return text;
}

const char* KindName(TRegionKind kind) {
  switch (kind) {
    case rkBlack: return "black";
    case rkWhite: return "white";
    case rkGray: return "gray";
    case rkColor: return "colour";
    case rkInternalArea: return "internal-area";
    case rkExternalArea: return "external-area";
  }
  // Reached for any value outside the six listed kinds.
  return "?";
}

void PutMarks(std::ostream& out, const TRefRegionList& marks, const TRefColorList& collection) {
  for (int i = 0; i < marks.Count(); ++i) {
    const TRefRegion& r = *marks.Items(i);
    out << "  " << KindName(r.Kind) << ' ' << r.Left << ',' << r.Top << ',' << r.Right << ','
        << r.Bottom;
    if (r.Kind == rkColor)
      out << ' '
          << ColourText(collection, r.Color & 0xFF, (r.Color >> 8) & 0xFF, (r.Color >> 16) & 0xFF);
    out << '\n';
  }
}

}  // namespace

std::string EndStateSummary(TfrmMDIParent& main) {
  const TRefColorList& collection = main.Palette().Collection();
  std::ostringstream out;
  out << "operation \"" << main.LayerOperations()->currentText().toStdString() << "\"\n";
  if (const TRefColor* selected = collection.GetSelected())
    out << "colour " << ColourText(collection, selected->Red, selected->Green, selected->Blue)
        << '\n';

  std::vector<const TfrmMDIChild*> windows;
  for (const QMdiSubWindow* frame : main.MdiArea()->subWindowList())
    if (const auto* child = qobject_cast<const TfrmMDIChild*>(frame->widget())) windows.push_back(child);
  // Sorting by Id makes the listing follow the window numbers rather than the MDI area's own list
  // order.
  std::sort(windows.begin(), windows.end(),
            [](const TfrmMDIChild* a, const TfrmMDIChild* b) { return a->Id() < b->Id(); });
  for (const TfrmMDIChild* w : windows) {
    const TDibImage& image = w->Image();
    // Sixteen hex digits plus the terminating NUL.
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(PixelChecksum(image)));
    // filename() drops any folder, so a name without one passes through whole. A window without a
    // header prints 0x0.
    out << "window " << w->Id() << " \"" << std::filesystem::path(w->FileName()).filename().string()
        << "\" " << (image.Header ? image.Header->biWidth : 0) << 'x'
        << (image.Header ? std::abs(image.Header->biHeight) : 0) << ' ' << checksum << '\n';
    const TImageDocument& document = w->Document();
    PutMarks(out, document.Regions, collection);
    PutMarks(out, document.Areas, collection);
    const TRect& cut = document.CutRect;
    // Only a rectangle with positive width and positive height is printed.
    if (cut.Right > cut.Left && cut.Bottom > cut.Top)
      out << "  cut " << cut.Left << ',' << cut.Top << ',' << cut.Right << ',' << cut.Bottom << '\n';
  }
  return out.str();
}

}  // namespace velmora
