#pragma once
// Regions, areas and the cut rectangle painted over the picture.

class QPainter;

namespace velmora {

class TfrmMDIChild;

// `painter` works in canvas coordinates (the zoomed picture's) and is
// clipped to the part being repainted; its state is kept.
void PaintRegions(const TfrmMDIChild& window, QPainter& painter);

}  // namespace velmora
