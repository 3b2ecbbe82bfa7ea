#pragma once
// The program's picture: a colour wheel drawn in code, used as the window
// icon and in the About box.

#include <QIcon>
#include <QPixmap>

namespace velmora {

QPixmap ColorWheel(int size);
QIcon ProgramIcon();

}  // namespace velmora
