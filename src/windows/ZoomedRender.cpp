/*
 * Renders a canvas rectangle of a zoomed DIB into a QImage by nearest-neighbour sampling.
 * RenderZoomedRect maps each output column to a source column once and hands that table to a
 * RowConverter, which decodes one picture row at the image's depth. It then walks the output rows,
 * converting a source row only when it differs from the previous row's source and otherwise
 * copying the line above.
 */
#include "windows/ZoomedRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "windows/DibPixels.h"

namespace velmora {
namespace {

// Image coordinate that canvas coordinate `canvas` shows, kept inside the
// picture against rounding at its far edge.
int SourceCoord(int canvas, int zoom, int extent) {
  const int source = zoom > 0 ? canvas / zoom : canvas * -zoom;
  // Example: zoom -3, width 100, canvas 34 gives 102, kept at 99.
  return std::clamp(source, 0, extent - 1);
}

std::array<QRgb, 256> PaletteTable(const TDibImage& image) {
  std::array<QRgb, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const TRGBPixel c = DibPaletteColor(image, i);
    table[i] = qRgb(c.Red, c.Green, c.Blue);
  }
  return table;
}

// Fills one output row from one picture row through the column table.
class RowConverter {
 public:
  RowConverter(const TDibImage& image, std::vector<int> columns)
      : bits_(image.Header->biBitCount), columns_(std::move(columns)) {
    // The 256-entry table covers every 8-bit index and the smaller ones.
    if (bits_ <= 8) palette_ = PaletteTable(image);
    // For 24 bits the columns become byte offsets once, so Convert adds them to the row directly.
    if (bits_ == 24)
      for (int& column : columns_) column *= 3;
  }

  void Convert(const std::uint8_t* row, QRgb* out) const {
    const int count = static_cast<int>(columns_.size());
    const int* column = columns_.data();
    switch (bits_) {
      case 24:
        for (int i = 0; i < count; ++i) {
          const std::uint8_t* p = row + column[i];
          // DIB bytes are blue, green, red; they are packed into an opaque ARGB value.
          out[i] = 0xFF000000u | (QRgb{p[2]} << 16) | (QRgb{p[1]} << 8) | p[0];
        }
        break;
      case 8:
        for (int i = 0; i < count; ++i) out[i] = palette_[row[column[i]]];
        break;
      case 4:
        for (int i = 0; i < count; ++i) {
          const int x = column[i];
          const std::uint8_t byte = row[x / 2];
          // The high nibble holds the left pixel of each pair.
          out[i] = palette_[x % 2 == 0 ? byte >> 4 : byte & 0x0F];
        }
        break;
      case 1:
        for (int i = 0; i < count; ++i) {
          const int x = column[i];
          // The most significant bit holds the leftmost pixel of each byte.
          out[i] = palette_[(row[x / 8] >> (7 - x % 8)) & 1];
        }
        break;
      default:
        std::fill(out, out + count, qRgb(0, 0, 0));
    }
  }

 private:
  int bits_;
  std::vector<int> columns_;
  std::array<QRgb, 256> palette_{};
};

}  // namespace

QImage RenderZoomedRect(const TDibImage& image, int zoom, const TRect& canvas) {
  const int width = canvas.Right - canvas.Left;
  const int height = canvas.Bottom - canvas.Top;
  // An empty or inverted rectangle gives a null image.
  if (width <= 0 || height <= 0) return {};
  QImage out(width, height, QImage::Format_RGB32);
  // A failed allocation gives the null image back as it is.
  if (out.isNull()) return out;
  const TBitmapInfoHeader* header = image.Header;
  // Without a header, bits or a positive size, the rectangle is drawn black at full size.
  if (!header || !image.Bits || header->biWidth <= 0 || header->biHeight <= 0) {
    out.fill(Qt::black);
    return out;
  }
  std::vector<int> columns(width);
  for (int i = 0; i < width; ++i)
    columns[i] = SourceCoord(canvas.Left + i, zoom, header->biWidth);
  const RowConverter converter(image, std::move(columns));

  // -1 never equals a clamped row, so output row 0 is always converted and the copy below never
  // reads row -1.
  int previousSource = -1;
  for (int i = 0; i < height; ++i) {
    const int source = SourceCoord(canvas.Top + i, zoom, header->biHeight);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(i));
    // Magnified rows repeat: convert each picture row once.
    if (source == previousSource) {
      std::memcpy(line, out.constScanLine(i - 1), sizeof(QRgb) * width);
    } else {
      converter.Convert(DibRow(image, source), line);
      previousSource = source;
    }
  }
  return out;
}

}  // namespace velmora
