#pragma once
// Reading single pixels and palettes of a picture for display.

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

// Colour table entries actually present in the header block: never more
// than the block holds, whatever the header claims.
int DibPaletteEntryCount(const TDibImage& image);

// Palette entry `index`, black when the table has no such entry.
TRGBPixel DibPaletteColor(const TDibImage& image, int index);

// The colour of image pixel (x, y) (top-down) of a 24-, 8-, 4- or 1-bit
// picture; black for other depths. False, with `color` untouched, when the
// point is off the picture.
bool ReadDibPixel(const TDibImage& image, int x, int y, TRGBPixel& color);

}  // namespace velmora
