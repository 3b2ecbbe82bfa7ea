#pragma once
// Icons of the toolbar buttons: the desktop's icon theme where it has a
// fitting icon, otherwise (and whenever no theme is installed) our own,
// drawn in code on a 24-pixel grid so that they are sharp at 24 and 48
// pixels (1x and 2x).

#include <QIcon>
#include <QPixmap>

namespace velmora {

enum class TToolIcon {
  Open,
  SaveAs,
  Print,
  PrintAll,
  ZoomIn,
  ZoomOut,
  Zoom1to1,
  AdjustWindowSize,
  InternalArea,
  ExternalArea,
  DeleteAreas,
  CutFragment,
  Information,
  Tile,
  NextWindow,
  CloseAll,
  Undo,
  Redo,
  BeforeAfter,
};

// The theme's icon for `icon` when the theme has one, else the drawn one.
QIcon ToolIcon(TToolIcon icon);
// The drawn icon alone.
QIcon DrawnToolIcon(TToolIcon icon);
// One drawn picture, `size` device pixels square.
QPixmap DrawToolIcon(TToolIcon icon, int size);

}  // namespace velmora
