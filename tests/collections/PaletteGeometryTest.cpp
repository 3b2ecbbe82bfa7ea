/*
 * Tests the palette layout arithmetic: cell size and cells per row from a box size, the scroll
 * limit, the colour index under a click, and the scroll position that brings a colour into view.
 */
#include "collections/PaletteGeometry.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PaletteGeometryTest, TheDesignedBoxHoldsFiveSquareCells) {
  const TPaletteGeometry g = PaletteGeometryFor(126, 25);
  EXPECT_EQ(g.CellWidth, 25);
  EXPECT_EQ(g.CellHeight, 25);
  EXPECT_EQ(g.CellsPerRow, 5);
}

TEST(PaletteGeometryTest, ADegenerateBoxStillHasOneCell) {
  const TPaletteGeometry g = PaletteGeometryFor(0, 0);
  EXPECT_GE(g.CellWidth, 1);
  EXPECT_GE(g.CellsPerRow, 1);
}

TEST(PaletteGeometryTest, ScrollMaximumCountsTheColoursBeyondOneRow) {
  EXPECT_EQ(PaletteScrollMaximum(0, 5), 0);
  EXPECT_EQ(PaletteScrollMaximum(5, 5), 0);
  EXPECT_EQ(PaletteScrollMaximum(6, 5), 1);
  EXPECT_EQ(PaletteScrollMaximum(12, 5), 7);
}

TEST(PaletteGeometryTest, ClicksMapToColoursOnlyUpToTheLast) {
  const TPaletteGeometry g = PaletteGeometryFor(126, 25);
  EXPECT_EQ(ColorIndexAt(0, 0, g, 3), 0);
  EXPECT_EQ(ColorIndexAt(74, 0, g, 3), 2);
  // Three 25-pixel cells cover x 0 to 74, so x 75 lies past the last colour.
  EXPECT_EQ(ColorIndexAt(75, 0, g, 3), -1);
  // With 6 colours, x 10 is in the first visible cell, and 4 as the second argument shifts it to
  // colour 4.
  EXPECT_EQ(ColorIndexAt(10, 4, g, 6), 4);
  EXPECT_EQ(ColorIndexAt(-1, 0, g, 3), -1);
}

TEST(PaletteGeometryTest, ScrollToShowMovesOnlyWhenNeeded) {
  EXPECT_EQ(ScrollToShow(0, 3, 8, 5), 0);   // left of the strip
  EXPECT_EQ(ScrollToShow(5, 1, 8, 5), 1);   // visible
  // Colour 7 with five cells visible needs the strip to start at 7 - 5 + 1 = 3.
  EXPECT_EQ(ScrollToShow(7, 0, 8, 5), 3);   // right of the strip
  EXPECT_EQ(LastVisibleColor(0, 0, 5), -1); // nothing to draw
}

}  // namespace
}  // namespace velmora
