/*
 * Paints the visible slice of a colour list as a row of button-like cells, starting at the first
 * visible index. Left presses are reported as an x position and double clicks as a plain signal,
 * for the owner to resolve. The geometry comes from PaletteGeometryFor and stays fixed. The colour
 * list is held by reference, so it must outlive the box.
 */
#include "collections/PaletteBox.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace velmora {

TPaletteBox::TPaletteBox(const TRefColorList& colors, QWidget* parent)
    : QWidget(parent), colors_(colors) {
  // At 126 by 25 the cells are 25 pixels square, five to a row.
  setFixedSize(kPaletteBoxWidth, kPaletteBoxHeight);
  // The geometry is fixed once, from the designed size.
  geometry_ = PaletteGeometryFor(kPaletteBoxWidth, kPaletteBoxHeight);
}

void TPaletteBox::SetFirstVisible(int first) {
  if (first == first_) return;
  first_ = first;
  update();
}

void TPaletteBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // An empty list gives -1, below first, so nothing is painted.
  const int last = LastVisibleColor(colors_.Count(), first_, geometry_.CellsPerRow);
  for (int i = first_; i <= last; ++i) {
    const QRect cell((i - first_) * geometry_.CellWidth, 0, geometry_.CellWidth,
                     geometry_.CellHeight);
    PaintCell(painter, *colors_.Items(i), cell);
  }
}

void TPaletteBox::PaintCell(QPainter& painter, const TRefColor& color, QRect cell) {
  const bool pushed = color.Selected;
  qDrawWinButton(&painter, cell, palette(), pushed, nullptr);
  QRect inside = cell.adjusted(2, 2, -2, -2);  // inside the button's frame
  // A pushed cell shows the checker between its frame and the swatch, and its swatch moves one
  // pixel down and right, the sunken look of a pressed button.
  if (pushed) painter.fillRect(inside, QBrush(CheckerBrush()));
  QRect swatch = inside.adjusted(2, 2, -2, -2);
  if (pushed) swatch.translate(1, 1);
  painter.fillRect(swatch, QColor(color.Red, color.Green, color.Blue));
}

const QPixmap& TPaletteBox::CheckerBrush() {
  // Built once, alternating the Button and Light palette colours pixel by pixel, then reused for
  // every pushed cell.
  if (checker_.isNull()) {
    QImage image(8, 8, QImage::Format_RGB32);
    const QRgb face = palette().color(QPalette::Button).rgb();
    const QRgb highlight = palette().color(QPalette::Light).rgb();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) image.setPixel(x, y, (x % 2 == y % 2) ? highlight : face);
    checker_ = QPixmap::fromImage(image);
  }
  return checker_;
}

void TPaletteBox::mousePressEvent(QMouseEvent* event) {
  // Only the x coordinate goes out, since the strip is a single row.
  if (event->button() == Qt::LeftButton) emit LeftButtonDown(event->position().toPoint().x());
  QWidget::mousePressEvent(event);
}

void TPaletteBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first press of the pair has selected the cell already.
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
  event->accept();
}

}  // namespace velmora
