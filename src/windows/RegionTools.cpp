/*
 * Turns an image window's mouse events into zooms, new regions and areas, colour picks, cut
 * rectangles and label activation. A press on the picture sets Dragging and usually starts the
 * TRectTool band at a pixel-snapped point. A press on a label, or in a mode without a band, starts
 * none. Moves extend the band through DragPoint. The release ends the band and hands it, by mode,
 * to a Finish method, which maps it to image coordinates, changes the document and invalidates.
 * Label flags are refreshed on moves between drags and read at press and release.
 */
#include "windows/RegionTools.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "control/Configuration.h"
#include "engine/Analysis.h"
#include "windows/MDIChild.h"
#include "windows/RegionCommands.h"
#include "windows/RegionLabels.h"
#include "windows/RegionPainting.h"

namespace velmora {
namespace {

bool CtrlHeld(const QMouseEvent& event) {
  return event.modifiers().testFlag(Qt::ControlModifier);
}

// Only equal edges count as empty; an inverted rectangle does not.
bool IsEmpty(const TRect& rect) { return rect.Right == rect.Left || rect.Bottom == rect.Top; }

// A click gives a one-pixel region, a line a one-pixel-wide one.
void WidenEmpty(TRect& rect) {
  if (rect.Right == rect.Left) ++rect.Right;
  if (rect.Bottom == rect.Top) ++rect.Bottom;
}

// Rectangles are made from points held on the picture; the clip keeps a
// region inside it whatever the rounding of the zoom.
TRect ClipToImage(const TfrmMDIChild& window, TRect rect) {
  // Right and Bottom are clamped to at least Left and Top, so the result is never inverted. With
  // width 100, Left 95 and Right 120 become 95..100, and Left -5 becomes 0.
  rect.Left = std::clamp(rect.Left, 0, window.ImageWidth());
  rect.Right = std::clamp(rect.Right, rect.Left, window.ImageWidth());
  rect.Top = std::clamp(rect.Top, 0, window.ImageHeight());
  rect.Bottom = std::clamp(rect.Bottom, rect.Top, window.ImageHeight());
  return rect;
}

// Modes not listed map to rkColor.
TRegionKind KindOfMode(TToolMode mode) {
  switch (mode) {
    case tmRefWhite:
      return rkWhite;
    case tmRefBlack:
      return rkBlack;
    case tmRefGray:
      return rkGray;
    case tmInternalArea:
      return rkInternalArea;
    case tmExternalArea:
      return rkExternalArea;
    default:
      return rkColor;
  }
}

// Red goes in the low byte, green in the next and blue in the third, the same layout ColorTaken
// uses. Red 255, green 0, blue 16 gives 0x1000FF.
std::uint32_t CollectionColor() {
  return static_cast<std::uint32_t>(ProgramConfig.CollectionRed) |
         static_cast<std::uint32_t>(ProgramConfig.CollectionGreen) << 8 |
         static_cast<std::uint32_t>(ProgramConfig.CollectionBlue) << 16;
}

std::unique_ptr<TRefRegion> NewRegion(const TRect& rect, TRegionKind kind) {
  // Only colour regions carry a colour; every other kind gets 0.
  return MakeRefRegion(rect, kind, kind == rkColor ? CollectionColor() : 0);
}

// Makes `item` active and repaints it and the item that was active before.
void Activate(TfrmMDIChild& window, TRefRegionList& list, TRefRegion* item) {
  // The previous item is repainted only when SetActive returns one.
  if (TRefRegion* previous = list.SetActive(item)) InvalidateRegion(window, *previous);
  InvalidateRegion(window, *item);
}

}  // namespace

TToolMode WindowToolMode(const TfrmMDIChild& window) {
  const TToolMode* mode = window.ToolModeRef();
  return mode ? *mode : tmNone;
}

bool IsLabelMode(TToolMode mode) {
  // Relies on the enum order: every mode from tmRefWhite through tmSelectRegion, plus both area
  // modes.
  return (mode >= tmRefWhite && mode <= tmSelectRegion) || mode == tmInternalArea ||
         mode == tmExternalArea;
}

QPoint SnapToPixel(const TfrmMDIChild& window, QPoint client) {
  // The round trip through image coordinates moves the point to the client corner of the image
  // pixel under it.
  return window.ImageToClient(window.ClientToImage(client));
}

QPoint DragPoint(const TfrmMDIChild& window, QPoint client) {
  QPoint point = SnapToPixel(window, ConfineToPicture(window, client));
  // At zoom 4, a pixel corner at (40,40) becomes (44,44). Zooms of 1 or less are not shifted.
  if (window.Zoom() > 1) point += QPoint(window.Zoom(), window.Zoom());
  return point;
}

QPoint ConfineToPicture(const TfrmMDIChild& window, QPoint client) {
  // With scaled width 500 and horizontal position 100, the limit is 399, or the client width if
  // that is smaller. std::max keeps a negative limit at 0.
  const int right = std::min(window.ClientWidth(), window.ScaledWidth() - window.HorzPosition() - 1);
  const int bottom =
      std::min(window.ClientHeight(), window.ScaledHeight() - window.VertPosition() - 1);
  return QPoint(std::clamp(client.x(), 0, std::max(0, right)),
                std::clamp(client.y(), 0, std::max(0, bottom)));
}

void TRegionTools::MouseDown(TfrmMDIChild& window, QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  // A press outside the picture leaves Dragging false, so its release is ignored too.
  if (!window.IsInsideImage(p)) return;
  const TToolMode mode = WindowToolMode(window);
  // A press arrives after the move that brought the mouse here; looking
  // again covers presses that came without one (synthesised input).
  if (!Dragging && IsLabelMode(mode)) UpdateLabelFlags(window, p);
  // Set even for label presses and band-less modes, so moves stop refreshing the label flags until
  // the release.
  Dragging = true;
  if (IsLabelMode(mode)) {
    if (OverAreaLabel) return ActivateByLabel(window, window.Document().Areas, p);
    if (OverRegionLabel) return ActivateByLabel(window, window.Document().Regions, p);
  }
  switch (mode) {
    case tmNone:
      return;
    case tmZoomOut: {
      // The image point is read before zooming so the same picture point can be centred
      // afterwards.
      const QPoint q = window.ClientToImage(p);
      window.ZoomOutStep();
      window.CenterOn(q);
      return;
    }
    case tmZoomIn:
    case tmInternalArea:
    case tmExternalArea:
      // Zoom and area bands are drawn with a two-pixel pen; the rest use one pixel.
      Tool.PenWidth = 2;
      break;
    default:
      Tool.PenWidth = 1;
      break;
  }
  const QPoint start = SnapToPixel(window, p);
  // The scroll position at the press lets RepaintIfScrolled notice a scroll during the drag.
  dragScroll_ = QPoint(window.HorzPosition(), window.VertPosition());
  Tool.BeginDrag(window.viewport(), start.x(), start.y());
}

void TRegionTools::MouseMove(TfrmMDIChild& window, QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  const TToolMode mode = WindowToolMode(window);
  if (!Dragging) {
    if (IsLabelMode(mode)) UpdateLabelFlags(window, p);
    return;
  }
  // Dragging can be true with no band: a label press, tmNone or tmZoomOut.
  if (!Tool.IsDragging()) return;
  RepaintIfScrolled(window);
  // In label modes, the band stays put while a label was under the press or Ctrl is held; the
  // release then abandons it.
  const bool follows = mode == tmZoomIn || mode == tmFromImage || mode == tmCutFragment ||
                       (IsLabelMode(mode) && !OverRegionLabel && !OverAreaLabel &&
                        !CtrlHeld(event));
  if (!follows) return;
  const QPoint point = DragPoint(window, p);
  Tool.DragTo(point.x(), point.y());
}

void TRegionTools::MouseUp(TfrmMDIChild& window, QMouseEvent& event) {
  // A release with no press on the picture before it is ignored.
  if (!Dragging) return;
  Dragging = false;
  // A press on a label or in a mode without a band began no drag.
  if (!Tool.IsDragging()) return;
  RepaintIfScrolled(window);
  const TToolMode mode = WindowToolMode(window);
  // Ctrl abandons the drag; so does a label under the press (a mode changed
  // during the drag may find one).
  if (IsLabelMode(mode) && (OverRegionLabel || OverAreaLabel || CtrlHeld(event))) {
    TRect abandoned;
    // The band is ended even though its rectangle is dropped.
    Tool.EndDrag(abandoned);
    return;
  }
  switch (mode) {
    case tmZoomIn:
      // The zoom centre is the release point, held to the picture.
      return FinishZoomIn(window, ConfineToPicture(window, event.position().toPoint()));
    case tmFromImage:
      return FinishColorFromImage(window);
    case tmInternalArea:
    case tmExternalArea:
      return FinishArea(window, mode);
    case tmCutFragment:
      return FinishCutRect(window);
    default:
      // Modes outside the label set only end the band.
      if (IsLabelMode(mode)) return FinishRegion(window, mode);
      TRect ignored;
      Tool.EndDrag(ignored);
      return;
  }
}

void TRegionTools::PaintOver(TfrmMDIChild& window, QPainter& painter) {
  PaintRegions(window, painter);
  // The band is painted only when the tool's Canvas is this window's viewport.
  if (Tool.Canvas != window.viewport()) return;
  // The band is in client coordinates.
  painter.save();
  // Canvas coordinates are client coordinates plus the scroll position.
  painter.translate(window.HorzPosition(), window.VertPosition());
  Tool.PaintBand(painter);
  painter.restore();
}

void TRegionTools::UpdateLabelFlags(TfrmMDIChild& window, QPoint client) {
  const TImageDocument& document = window.Document();
  // A point may be over labels of both lists at once.
  const bool overRegion = LabelIndexAt(window, document.Regions, client) >= 0;
  const bool overArea = LabelIndexAt(window, document.Areas, client) >= 0;
  const bool wasOver = OverRegionLabel || OverAreaLabel;
  OverRegionLabel = overRegion;
  OverAreaLabel = overArea;
  // The class cursor may change under a resting mouse (a new mode), so the
  // arrow is set again on every move over a label.
  if (overRegion || overArea)
    window.viewport()->setCursor(Qt::ArrowCursor);
  else if (wasOver)
    window.viewport()->setCursor(TfrmMDIChild::ClassCursor());
}

void TRegionTools::RepaintIfScrolled(TfrmMDIChild& window) {
  const QPoint scroll(window.HorzPosition(), window.VertPosition());
  // Nothing happens unless the scroll has changed since the press or the last check.
  if (scroll == dragScroll_) return;
  dragScroll_ = scroll;
  InvalidateWindow(window);
}

void TRegionTools::ActivateByLabel(TfrmMDIChild& window, TRefRegionList& list, QPoint client) {
  const int index = LabelIndexAt(window, list, client);
  // A miss leaves the active item as it was.
  if (index >= 0) Activate(window, list, list.Items(index));
}

void TRegionTools::FinishZoomIn(TfrmMDIChild& window, QPoint client) {
  TRect band;
  Tool.EndDrag(band);
  const int zoom = window.Zoom();
  // At zoom 3 the threshold is 6 client pixels, and zooms of 0 or less use 2. A band no larger
  // than that counts as a click: the window zooms in one step centred on the point. A larger band
  // zooms to the band.
  const int threshold = zoom > 0 ? 2 * zoom : 2;
  if (std::abs(band.Right - band.Left) <= threshold &&
      std::abs(band.Bottom - band.Top) <= threshold) {
    const QPoint q = window.ClientToImage(client);
    window.ZoomInStep();
    window.CenterOn(q);
    return;
  }
  window.ZoomToRect(window.ClientToImage(band));
}

void TRegionTools::FinishRegion(TfrmMDIChild& window, TToolMode mode) {
  TRect band;
  Tool.EndDrag(band);
  TRect rect = window.ClientToImage(band);
  // Widening comes before clipping so a click becomes one pixel. At the far edge of the image,
  // clipping can still make it empty.
  WidenEmpty(rect);
  rect = ClipToImage(window, rect);
  const TRegionKind kind = KindOfMode(mode);
  TRefRegionList& regions = window.Document().Regions;
  std::unique_ptr<TRefRegion> region = NewRegion(rect, kind);
  TRefRegion* added = region.get();
  // Colour regions accumulate. When AddReference reports an old rectangle, a region of the same
  // kind is built from it only so InvalidateRegion can repaint that area with its label's extent.
  if (kind == rkColor) {
    regions.Add(std::move(region));
  } else {
    TRect oldRect;
    if (regions.AddReference(std::move(region), oldRect))
      InvalidateRegion(window, *NewRegion(oldRect, kind));
  }
  // `added` was taken before ownership moved into the list.
  Activate(window, regions, added);
}

void TRegionTools::FinishColorFromImage(TfrmMDIChild& window) {
  TRect band;
  Tool.EndDrag(band);
  TRect rect = window.ClientToImage(band);
  WidenEmpty(rect);
  rect = ClipToImage(window, rect);
  // A click on the far edge clips to empty and takes no colour.
  if (IsEmpty(rect)) return;
  TRGBPixel color;
  DominantAverageColor(window.Image(), &rect, color);
  emit window.ColorTaken(static_cast<quint32>(color.Red) |
                         static_cast<quint32>(color.Green) << 8 |
                         static_cast<quint32>(color.Blue) << 16);
}

void TRegionTools::FinishArea(TfrmMDIChild& window, TToolMode mode) {
  TRect band;
  Tool.EndDrag(band);
  // An area needs a drag.
  if (IsEmpty(band)) return;
  // Unlike regions, areas are not widened; only clipped.
  const TRect rect = ClipToImage(window, window.ClientToImage(band));
  TRefRegionList& areas = window.Document().Areas;
  TRefRegion* added = areas.Add(NewRegion(rect, KindOfMode(mode)));
  TRefRegion* previous = areas.SetActive(added);
  // An internal area changes the hatching of the whole picture, so the whole window is repainted.
  if (mode == tmInternalArea) return InvalidateWindow(window);
  if (previous) InvalidateRegion(window, *previous);
  InvalidateRegion(window, *added);
}

void TRegionTools::FinishCutRect(TfrmMDIChild& window) {
  TRect band;
  Tool.EndDrag(band);
  // A click removes the cut rectangle.
  const TRect rect = ClipToImage(window, window.ClientToImage(band));
  // A band that clips to empty also removes the cut rectangle.
  window.Document().CutRect = IsEmpty(rect) ? TRect{} : rect;
  // The whole window is repainted, since the old cut rectangle's place is not kept.
  InvalidateWindow(window);
}

}  // namespace velmora
