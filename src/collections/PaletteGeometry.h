#pragma once
// The arithmetic of the palette strip: square cells as high as the box, a
// row of them scrolled by the index of the first visible colour.

namespace velmora {

struct TPaletteGeometry {
  int CellWidth = 0;
  int CellHeight = 0;
  int CellsPerRow = 0;
};

TPaletteGeometry PaletteGeometryFor(int clientWidth, int clientHeight);

// The scroll bar's maximum: the colours that do not fit into one row.
int PaletteScrollMaximum(int count, int cellsPerRow);

// The index of the last visible colour; below `first` when none is.
int LastVisibleColor(int count, int first, int cellsPerRow);

// The colour under x, or -1 right of the last colour.
int ColorIndexAt(int x, int first, const TPaletteGeometry& geometry, int count);

// The scroll position that shows `index`, starting from `first`: unchanged
// when it is visible, else the nearest position that shows it.
int ScrollToShow(int index, int first, int count, int cellsPerRow);

}  // namespace velmora
