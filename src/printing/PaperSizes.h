#pragma once
// The paper sizes offered in "Printer setup": what the printer's driver
// lists, the everyday sizes first, each size once; photo paper (10 x 15 cm,
// 13 x 18 cm, 4 x 6 in, 5 x 7 in) also on a printer that takes sizes of
// its own choosing when its driver does not list it.

#include <QList>
#include <QPageSize>
#include <QString>

namespace velmora {

// The photo paper sizes, as custom sizes.
QList<QPageSize> PhotoPaperSizes();

// The sizes a printer offers: `driverSizes` with the everyday ones (A4,
// Letter, Legal, A3, A5, the photo sizes) first and every size only once;
// with `customSizes` the photo sizes the driver lacks are added.
QList<QPageSize> OfferedPaperSizes(const QList<QPageSize>& driverSizes, bool customSizes);

// The sizes for a PDF file: the everyday ones.
QList<QPageSize> PdfPaperSizes();

// The paper a PDF file starts on: Letter where the locale measures in
// inches, else A4.
QPageSize LocalDefaultPaper();

// The position of the size in `sizes` that has the dimensions of `size`,
// or -1.
int FindPaper(const QList<QPageSize>& sizes, const QPageSize& size);

// How a size is listed: its name and its dimensions in millimetres,
// "A4 (210 x 297 mm)".
QString PaperLabel(const QPageSize& size);

}  // namespace velmora
