#pragma once
// The strip of colour cells: each colour of the collection as a push button
// filled with its colour, the selected one pushed in over a checker brush.

#include <QPixmap>
#include <QWidget>

#include "collections/PaletteGeometry.h"
#include "model/RefColorList.h"

namespace velmora {

// The designed client size of the box: five cells of 25 pixels.
inline constexpr int kPaletteBoxWidth = 126;
inline constexpr int kPaletteBoxHeight = 25;

class TPaletteBox : public QWidget {
  Q_OBJECT

 public:
  TPaletteBox(const TRefColorList& colors, QWidget* parent = nullptr);

  const TPaletteGeometry& Geometry() const { return geometry_; }
  int FirstVisible() const { return first_; }
  void SetFirstVisible(int first);

 signals:
  void LeftButtonDown(int x);
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PaintCell(QPainter& painter, const TRefColor& color, QRect cell);
  const QPixmap& CheckerBrush();

  const TRefColorList& colors_;
  TPaletteGeometry geometry_;
  int first_ = 0;
  QPixmap checker_;  // made on first use
};

}  // namespace velmora
