#pragma once
// The mouse of the image windows in every tool mode: zooming, drawing the
// reference and colour regions, the areas and the cut rectangle, taking a
// colour from the picture, and making a region active by its label.

#include <QPoint>

#include "model/RefRegionList.h"
#include "windows/DrawTool.h"
#include "windows/ToolMode.h"
#include "windows/WindowTools.h"

namespace velmora {

class TRegionTools : public TImageWindowTools {
 public:
  void MouseDown(TfrmMDIChild& window, QMouseEvent& event) override;
  void MouseMove(TfrmMDIChild& window, QMouseEvent& event) override;
  void MouseUp(TfrmMDIChild& window, QMouseEvent& event) override;
  void PaintOver(TfrmMDIChild& window, QPainter& painter) override;

  // The mouse rests on a region's or an area's label. Updated only while no
  // drag is in progress, so a press on a label keeps them until the release.
  bool OverRegionLabel = false;
  bool OverAreaLabel = false;
  // A left-button press on the picture has not been released yet.
  bool Dragging = false;
  TRectTool Tool;

 private:
  void UpdateLabelFlags(TfrmMDIChild& window, QPoint client);
  // Scrolling moves the band's pixels with the picture, away from where the
  // band erases them; a scroll during a drag repaints the window.
  void RepaintIfScrolled(TfrmMDIChild& window);
  void ActivateByLabel(TfrmMDIChild& window, TRefRegionList& list, QPoint client);
  void FinishZoomIn(TfrmMDIChild& window, QPoint client);
  void FinishRegion(TfrmMDIChild& window, TToolMode mode);
  void FinishColorFromImage(TfrmMDIChild& window);
  void FinishArea(TfrmMDIChild& window, TToolMode mode);
  void FinishCutRect(TfrmMDIChild& window);

  QPoint dragScroll_;
};

// The window's mode; tmNone when it has no mode to read.
TToolMode WindowToolMode(const TfrmMDIChild& window);

// Modes in which regions and areas are drawn and labels can be clicked.
bool IsLabelMode(TToolMode mode);

// Drag points snap to image pixel corners; while dragging at z > 1 they move
// on by z, so that the pixel under the mouse belongs to the rectangle.
QPoint SnapToPixel(const TfrmMDIChild& window, QPoint client);
QPoint DragPoint(const TfrmMDIChild& window, QPoint client);

// The part of the client area the mouse is held to while dragging: the
// visible picture, one pixel past the client area's far edges.
QPoint ConfineToPicture(const TfrmMDIChild& window, QPoint client);

}  // namespace velmora
