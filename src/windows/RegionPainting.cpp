/*
 * Paints the document's overlays in a fixed order: regions, external areas, internal areas, then
 * the cut rectangle. The cut rectangle comes last, so it lies above the rest. Each pass maps image
 * rectangles to canvas coordinates with ImageToCanvas and draws them with DrawGdiRectangle. Pens
 * are non-antialiased, square-capped and mitred, so outlines land on whole pixels. Labels use the
 * font that PaintRegions sets.
 */
#include "windows/RegionPainting.h"

#include <QPainter>
#include <QRegion>

#include "windows/MDIChild.h"
#include "windows/OutlineDrawing.h"
#include "windows/RegionLabels.h"

namespace velmora {
namespace {

QPen OutlinePen(const QColor& color, int width, Qt::PenStyle style = Qt::SolidLine) {
  return QPen(color, width, style, Qt::SquareCap, Qt::MiterJoin);
}

// White lines from bottom-left to top-right on a transparent ground.
QBrush Hatching() { return QBrush(Qt::white, Qt::BDiagPattern); }

TRect CanvasRect(const TfrmMDIChild& window, const TRefRegion& region) {
  return window.ImageToCanvas(TRect{region.Left, region.Top, region.Right, region.Bottom});
}

TRect Grown(const TRect& rect, int left, int top, int right, int bottom) {
  return TRect{rect.Left + left, rect.Top + top, rect.Right + right, rect.Bottom + bottom};
}

void PaintLabel(const TfrmMDIChild& window, QPainter& painter, const TRefRegionList& list,
                const TRefRegion& region) {
  const TRect canvas = CanvasRect(window, region);
  DrawLabel(painter, QPoint(canvas.Left, canvas.Top), RegionLabel(list, region));
}

void PaintReferenceRegions(const TfrmMDIChild& window, QPainter& painter) {
  const TRefRegionList& regions = window.Document().Regions;
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < regions.Count(); ++i) {
    const TRefRegion& region = *regions.Items(i);
    const TRect canvas = CanvasRect(window, region);
    // Active items get a two-pixel outline.
    const int width = region.Active ? 2 : 1;
    painter.setPen(OutlinePen(Qt::black, width, Qt::DotLine));
    // A black dotted copy shifted one pixel right and down sits under the white one. For a canvas
    // rectangle {10,10,20,20}, white covers columns 10..19 and black covers 11..20, which keeps
    // the outline visible on light and dark pictures alike.
    DrawGdiRectangle(painter, Grown(canvas, 1, 1, 1, 1));
    painter.setPen(OutlinePen(Qt::white, width, Qt::DotLine));
    DrawGdiRectangle(painter, canvas);
    PaintLabel(window, painter, regions, region);
  }
}

void PaintExternalAreas(const TfrmMDIChild& window, QPainter& painter) {
  const TRefRegionList& areas = window.Document().Areas;
  for (int i = 0; i < areas.Count(); ++i) {
    const TRefRegion& area = *areas.Items(i);
    if (area.Kind != rkExternalArea) continue;
    const TRect canvas = CanvasRect(window, area);
    // The hatching brush fills inside the white outline.
    painter.setBrush(Hatching());
    if (area.Active) {
      painter.setPen(OutlinePen(Qt::white, 2));
      DrawGdiRectangle(painter, Grown(canvas, 1, 1, 0, 0));
    } else {
      painter.setPen(OutlinePen(Qt::white, 1));
      DrawGdiRectangle(painter, canvas);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(OutlinePen(Qt::black, 1));
    // The black outline lies one pixel outside on every side: {10,10,20,20} becomes {9,9,21,21}.
    DrawGdiRectangle(painter, Grown(canvas, -1, -1, 1, 1));
    PaintLabel(window, painter, areas, area);
  }
}

void PaintInternalAreas(const TfrmMDIChild& window, QPainter& painter) {
  const TRefRegionList& areas = window.Document().Areas;
  // One pixel wider than the scaled picture on every side, so hatching reaches the outlines drawn
  // just outside it.
  const QRect picture(-1, -1, window.ScaledWidth() + 2, window.ScaledHeight() + 2);
  QRegion outside(picture);
  bool any = false;
  for (int i = 0; i < areas.Count(); ++i) {
    const TRefRegion& area = *areas.Items(i);
    if (area.Kind != rkInternalArea) continue;
    any = true;
    // Each area's inside stays unhatched, shrunk by one pixel at each edge. {10,10,20,20} leaves
    // QRect(11,11,8,8) clear, so the outline pixels at columns 10 and 19 still get drawn under the
    // clip.
    outside -= QRegion(ToQRect(Grown(CanvasRect(window, area), 1, 1, -1, -1)));
  }
  // Without internal areas nothing is hatched.
  if (!any) return;

  painter.save();
  // IntersectClip keeps the caller's clip to the repaint area.
  painter.setClipRegion(outside, Qt::IntersectClip);
  painter.fillRect(picture, Hatching());
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < areas.Count(); ++i) {
    const TRefRegion& area = *areas.Items(i);
    if (area.Kind != rkInternalArea) continue;
    const TRect canvas = CanvasRect(window, area);
    const int width = area.Active ? 2 : 1;
    painter.setPen(OutlinePen(Qt::black, width));
    DrawGdiRectangle(painter, canvas);
    painter.setPen(OutlinePen(Qt::white, width));
    DrawGdiRectangle(painter, Grown(canvas, -1, -1, width, width));
  }
  // Labels come after the restore because they extend into the unhatched holes, where the clip
  // would cut them off.
  painter.restore();
  for (int i = 0; i < areas.Count(); ++i)
    if (areas.Items(i)->Kind == rkInternalArea)
      PaintLabel(window, painter, areas, *areas.Items(i));
}

void PaintCutRect(const TfrmMDIChild& window, QPainter& painter) {
  const TRect& cut = window.Document().CutRect;
  // An empty or inverted cut rectangle paints nothing.
  if (cut.Right <= cut.Left || cut.Bottom <= cut.Top) return;
  const TRect canvas = window.ImageToCanvas(cut);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(OutlinePen(Qt::black, 1));
  // Solid black under white dots gives a black-and-white dashed outline on the same pixels.
  DrawGdiRectangle(painter, canvas);
  painter.setPen(OutlinePen(Qt::white, 1, Qt::DotLine));
  DrawGdiRectangle(painter, canvas);
}

}  // namespace

void PaintRegions(const TfrmMDIChild& window, QPainter& painter) {
  painter.save();
  // Without antialiasing, one-pixel outlines are not blended across two pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(LabelFont(window));
  PaintReferenceRegions(window, painter);
  PaintExternalAreas(window, painter);
  PaintInternalAreas(window, painter);
  PaintCutRect(window, painter);
  painter.restore();
}

}  // namespace velmora
