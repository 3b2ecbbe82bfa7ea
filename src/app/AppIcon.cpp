/*
 * Draws the program's colour wheel by filling a circle inset by two pixels twice: first with the
 * hue gradient, then with a white radial fade. ProgramIcon collects five sizes into one icon.
 */
#include "app/AppIcon.h"

#include <QPainter>

namespace velmora {

QConicalGradient ColorWheelGradient(qreal centerX, qreal centerY) {
  QConicalGradient gradient(centerX, centerY, 0);
  // There are seven stops at 0, 1/6 and so on up to 1. The last stop's hue is (6*60)%360 = 0, so
  // the wheel ends on the same red it starts with.
  for (int i = 0; i <= 6; ++i) gradient.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 240));
  return gradient;
}

QPixmap ColorWheel(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(ColorWheelGradient(size / 2.0, size / 2.0));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, size - 4, size - 4);
  QRadialGradient white(size / 2.0, size / 2.0, size / 2.0);
  white.setColorAt(0, QColor(255, 255, 255, 255));
  white.setColorAt(1, QColor(255, 255, 255, 0));
  painter.setBrush(white);
  painter.drawEllipse(2, 2, size - 4, size - 4);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(ColorWheel(size));
  return icon;
}

}  // namespace velmora
