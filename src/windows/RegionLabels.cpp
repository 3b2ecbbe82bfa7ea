/*
 * Builds the labels painted at region and area corners and finds the label under a client point.
 * RegionLabel gives each kind a letter, or numbers a colour region by counting colour regions.
 * LabelSize measures with QFontMetrics and serves both DrawLabel's white box and LabelIndexAt's
 * hit rectangle, so the two match when both use LabelFont.
 */
#include "windows/RegionLabels.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "windows/MDIChild.h"

namespace velmora {

QFont LabelFont(const QWidget& window) {
  QFont font = window.font();
  font.setPixelSize(11);
  return font;
}

QString RegionLabel(const TRefRegionList& list, const TRefRegion& region) {
  switch (region.Kind) {
    case rkBlack:
      return "B";
    case rkWhite:
      return "W";
    case rkGray:
      return "G";
    case rkInternalArea:
    case rkExternalArea:
      return "A";
    case rkColor:
      break;
  }
  // The count includes `region` itself. In the list [W, colour, B, colour], the second colour
  // region gets "2".
  int number = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TRefRegion* item = list.Items(i);
    if (item->Kind == rkColor) ++number;
    if (item == &region) break;
  }
  return QString::number(number);
}

QSize LabelSize(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void DrawLabel(QPainter& painter, QPoint at, const QString& text) {
  const QRect box(at, LabelSize(painter.font(), text));
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

int LabelIndexAt(const TfrmMDIChild& window, const TRefRegionList& list, QPoint client) {
  const QFont font = LabelFont(window);
  // Later items win where labels overlap.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const TRefRegion* item = list.Items(i);
    // Labels sit at the item's image top-left corner, mapped to client coordinates.
    const QPoint corner = window.ImageToClient(QPoint(item->Left, item->Top));
    // A QRect of the label's size leaves out its right and bottom edges.
    if (QRect(corner, LabelSize(font, RegionLabel(list, *item))).contains(client)) return i;
  }
  return -1;
}

}  // namespace velmora
