/*
 * Maps the strip's pixel size to square cells and converts between x positions, colour indices and
 * scroll positions of a single row.
 */
#include "collections/PaletteGeometry.h"

#include <algorithm>

namespace velmora {

TPaletteGeometry PaletteGeometryFor(int clientWidth, int clientHeight) {
  TPaletteGeometry geometry;
  // At least 1, so the divisions here and in ColorIndexAt never divide by zero.
  geometry.CellWidth = std::max(clientHeight, 1);
  geometry.CellHeight = geometry.CellWidth;
  geometry.CellsPerRow = std::max(clientWidth / geometry.CellWidth, 1);
  return geometry;
}

int PaletteScrollMaximum(int count, int cellsPerRow) {
  return count > cellsPerRow ? count - cellsPerRow : 0;
}

int LastVisibleColor(int count, int first, int cellsPerRow) {
  return std::min(count - 1, first + cellsPerRow - 1);
}

int ColorIndexAt(int x, int first, const TPaletteGeometry& geometry, int count) {
  if (x < 0) return -1;
  const int index = x / geometry.CellWidth + first;
  return index < count ? index : -1;
}

int ScrollToShow(int index, int first, int count, int cellsPerRow) {
  if (index < first) return index;
  // Index 7 with first 0, eight colours and five per row: the last visible is 4, so the row starts
  // at 7-5+1=3.
  if (index > LastVisibleColor(count, first, cellsPerRow)) return index - cellsPerRow + 1;
  return first;
}

}  // namespace velmora
