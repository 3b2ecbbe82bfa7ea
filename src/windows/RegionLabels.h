#pragma once
// The labels painted at the top-left corner of regions and areas: "B", "W",
// "G" for the references, "A" for areas, and the running number of a colour
// region among the colour regions of its list.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include "model/RefRegionList.h"

class QPainter;
class QWidget;

namespace velmora {

class TfrmMDIChild;

// The window's label font: 11 pixels high.
QFont LabelFont(const QWidget& window);

QString RegionLabel(const TRefRegionList& list, const TRefRegion& region);

// Width and height of `text` in the label font.
QSize LabelSize(const QFont& font, const QString& text);

// Black on a white box whose top-left corner is `at`.
void DrawLabel(QPainter& painter, QPoint at, const QString& text);

// Index of the item whose label's hit rectangle (client coordinates)
// contains `client`, searching from the last item to the first; -1 if none.
int LabelIndexAt(const TfrmMDIChild& window, const TRefRegionList& list, QPoint client);

}  // namespace velmora
