/*
 * DescribeImage turns a bitmap header's fields into the five display strings, and the form lays
 * them out as labelled rows closed by OK.
 */
#include "app/ImageInformation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace velmora {
namespace {

// The default rounding mode rounds halves to even: 2.5 becomes 2, 3.5 becomes 4.
int RoundHalfEvenInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// A 24-bit header with biClrUsed 0 gives no entries. Otherwise biClrUsed is used when set, else 2
// to the bit depth: 8 bits gives 256.
int PaletteEntries(const TBitmapInfoHeader& h) {
  if (h.biBitCount == 24 || h.biClrUsed != 0) return static_cast<int>(h.biClrUsed);
  return 1 << h.biBitCount;
}

}  // namespace

TImageInformationTexts DescribeImage(const TBitmapInfoHeader& h) {
  TImageInformationTexts t;
  t.BitDepth = QString::number(h.biBitCount) + " " + "bit";
  t.Width = QString::number(h.biWidth) + " " + "pixels";
  t.Height = QString::number(h.biHeight) + " " + "pixels";
  // Pixels per metre times 0.0254 metres per inch gives dpi: 3780 becomes 96.012, shown as 96.
  t.Resolution = QString::asprintf("%d x %d dpi", RoundHalfEvenInt(h.biXPelsPerMeter * 0.0254),
                                   RoundHalfEvenInt(h.biYPelsPerMeter * 0.0254));
  // Pixel bytes plus a fixed 40 plus 4 bytes per palette entry, in rounded KiB. An 8-bit image
  // with no biClrUsed adds 1024 palette bytes.
  const double bytes = static_cast<double>(DibImageSize(h)) + 40 + 4.0 * PaletteEntries(h);
  t.FullSize = QString::asprintf("%d K", RoundHalfEvenInt(bytes / 1024));
  return t;
}

TImageInformationForm::TImageInformationForm(const TBitmapInfoHeader& header, QWidget* parent)
    : QDialog(parent) {
  setObjectName("ImageInformationForm");
  setWindowTitle("Image Information");
  const TImageInformationTexts texts = DescribeImage(header);
  auto* form = new QFormLayout(this);
  // Each value label gets an object name, so it can be found by name.
  auto addRow = [&](const char* caption, const char* name, const QString& text) {
    auto* value = new QLabel(text);
    value->setObjectName(name);
    form->addRow(caption, value);
  };
  addRow("Bit depth:", "lbBitDepth", texts.BitDepth);
  addRow("Width:", "lbWidth", texts.Width);
  addRow("Height:", "lbHeight", texts.Height);
  addRow("Resolution:", "lbResolution", texts.Resolution);
  addRow("Full size:", "lbFullSize", texts.FullSize);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  form->addRow(buttons);
}

}  // namespace velmora
