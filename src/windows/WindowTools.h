#pragma once
// What the region and drawing tools add to an image window: the mouse after
// the pixel report, and painting over the picture.

class QMouseEvent;
class QPainter;

namespace velmora {

class TfrmMDIChild;

class TImageWindowTools {
 public:
  virtual ~TImageWindowTools() = default;
  // Positions are client (viewport) coordinates.
  virtual void MouseDown(TfrmMDIChild& window, QMouseEvent& event) = 0;
  virtual void MouseMove(TfrmMDIChild& window, QMouseEvent& event) = 0;
  virtual void MouseUp(TfrmMDIChild& window, QMouseEvent& event) = 0;
  // After the picture; the painter works in canvas coordinates (the zoomed
  // picture's) and is clipped to the part being repainted.
  virtual void PaintOver(TfrmMDIChild& window, QPainter& painter) = 0;
};

}  // namespace velmora
