#pragma once
// The program's picture: a colour wheel drawn in code, used as the window
// icon and in the About box.

#include <QConicalGradient>
#include <QIcon>
#include <QPixmap>

namespace velmora {

// The hues around the wheel, centred on (centerX, centerY); the desktop
// icons' vector form is drawn from the same stops.
QConicalGradient ColorWheelGradient(qreal centerX, qreal centerY);
QPixmap ColorWheel(int size);
QIcon ProgramIcon();

}  // namespace velmora
