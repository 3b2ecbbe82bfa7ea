/*
 * Builds paper lists from Qt page sizes: the everyday sizes (five standard ones and the four photo
 * sizes) come first, matched against the driver's list by key and then by dimensions, and the rest
 * of the driver's sizes follow, each only once.
 */
#include "printing/PaperSizes.h"

#include <QLocale>
#include <QSizeF>
#include <cmath>

namespace velmora {
namespace {

// ExactMatch keeps the given dimensions and name instead of snapping them to a nearby standard
// size.
QPageSize Custom(qreal width, qreal height, QPageSize::Unit unit, const char* name) {
  return QPageSize(QSizeF(width, height), unit, QString(name), QPageSize::ExactMatch);
}

QList<QPageSize> EverydayPaperSizes() {
  QList<QPageSize> sizes{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter),
                         QPageSize(QPageSize::Legal), QPageSize(QPageSize::A3),
                         QPageSize(QPageSize::A5)};
  sizes += PhotoPaperSizes();
  return sizes;
}

// The driver's entry for an everyday size: the one under the same name for
// the print system ("Letter" rather than "AnsiA"), else one as large.
int FindEveryday(const QList<QPageSize>& driverSizes, const QPageSize& everyday) {
  for (int i = 0; i < driverSizes.size(); ++i)
    if (driverSizes[i].key() == everyday.key()) return i;
  return FindPaper(driverSizes, everyday);
}

}  // namespace

QList<QPageSize> PhotoPaperSizes() {
  return {Custom(100, 150, QPageSize::Millimeter, "10 x 15 cm"),
          Custom(4, 6, QPageSize::Inch, "4 x 6 in"),
          Custom(130, 180, QPageSize::Millimeter, "13 x 18 cm"),
          Custom(5, 7, QPageSize::Inch, "5 x 7 in")};
}

// Compares dimensions only, so a size listed under another name is still found; an invalid size is
// never found.
int FindPaper(const QList<QPageSize>& sizes, const QPageSize& size) {
  if (!size.isValid()) return -1;
  for (int i = 0; i < sizes.size(); ++i)
    if (sizes[i].isEquivalentTo(size)) return i;
  return -1;
}

QList<QPageSize> OfferedPaperSizes(const QList<QPageSize>& driverSizes, bool customSizes) {
  QList<QPageSize> offered;
  const QList<QPageSize> photo = PhotoPaperSizes();
  // The everyday sizes first, under the driver's own name where it has one.
  for (const QPageSize& everyday : EverydayPaperSizes()) {
    const int listed = FindEveryday(driverSizes, everyday);
    // A size the driver lacks is offered only when the printer takes custom sizes and it is a
    // photo size; a standard size such as A3 missing from the driver is left out.
    if (listed >= 0)
      offered.append(driverSizes[listed]);
    else if (customSizes && FindPaper(photo, everyday) >= 0)
      offered.append(everyday);
  }
  // A driver size equal in dimensions to one already offered is skipped, so the same paper under a
  // second name appears once.
  for (const QPageSize& size : driverSizes)
    if (size.isValid() && FindPaper(offered, size) < 0) offered.append(size);
  return offered;
}

QList<QPageSize> PdfPaperSizes() { return EverydayPaperSizes(); }

QPageSize LocalDefaultPaper() {
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4);
}

// Dimensions are rounded to whole millimetres, e.g. Letter (8.5 x 11 in) is labelled with 216 x
// 279 mm.
QString PaperLabel(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return QString("%1 (%2 x %3 mm)")
      .arg(size.name())
      .arg(std::lround(mm.width()))
      .arg(std::lround(mm.height()));
}

}  // namespace velmora
