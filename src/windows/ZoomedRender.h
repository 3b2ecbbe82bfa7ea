#pragma once
// Drawing a part of a zoomed picture straight from its pixel rows.

#include <QImage>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

// The canvas rectangle `canvas` (coordinates of the picture zoomed by
// `zoom`, inside the zoomed picture) as an image of the same size: every
// canvas pixel shows the image pixel it covers, nearest neighbour, as a
// colour-on-colour stretch does. Only the source rows and columns that
// reach the canvas are read. Depths other than 24, 8, 4 and 1 bits come out
// black.
QImage RenderZoomedRect(const TDibImage& image, int zoom, const TRect& canvas);

}  // namespace velmora
