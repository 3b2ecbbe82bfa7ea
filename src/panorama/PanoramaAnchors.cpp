// Points of recorded examples inside the panorama dialog: each point is
// stored relative to what it lies on, so that playback finds the same
// control, or the same place of the plane, wherever the dialog now is and
// whatever part of the canvas it shows.

#include <QListWidget>
#include <QScrollBar>

#include <cstring>

#include "panorama/Panorama.h"

namespace velmora {
namespace {

// Returns true only when the widget is visible and the screen point, mapped into the widget's own
// coordinates, falls inside its rectangle, so a hidden control never claims a point.
bool OnWidget(const QWidget* widget, QPoint screenPoint) {
  return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(screenPoint));
}

// Same test as OnWidget, but against the bar's thumb hit rectangle instead of the whole bar.
bool OnThumb(const TTrackSizeBar* bar, QPoint screenPoint) {
  return bar->isVisible() && bar->GetThumbHitRect().contains(bar->mapFromGlobal(screenPoint));
}

// Byte 0 of the anchor data holds the anchor and bytes 1 to 3 stay zero, so the zoom as a 32-bit
// integer starts at byte 4.
constexpr int kZoomOffset = 4;

std::int32_t StoredZoom(const std::array<std::uint8_t, 20>& data) {
  std::int32_t zoom = 0;
  // memcpy reads the four bytes without needing the array to be aligned for an int32.
  std::memcpy(&zoom, data.data() + kZoomOffset, sizeof zoom);
  return zoom;
}

}  // namespace

// The order of tests decides overlaps: panels and canvas come first, then the bars' up-down
// buttons and thumbs. Up-down buttons of the vertical bar anchor at the bottom left and those of
// the horizontal bar at the top right. Anything at or below the bottom panel's top anchors at the
// bottom left, and the rest at the top left.
TPanoramaAnchor TPanoramaForm::ChooseAnchor(QPoint screenPoint) const {
  if (OnWidget(buttonPanel_, screenPoint)) return paButtonPanel;
  if (OnWidget(listView_, screenPoint)) return paListView;
  if (OnWidget(CanvasViewport(), screenPoint)) return paCanvas;
  if (vertBar_->PointInUpDown(screenPoint)) return paBottomLeft;
  if (OnThumb(vertBar_, screenPoint)) return paVertThumb;
  if (horzBar_->PointInUpDown(screenPoint)) return paTopRight;
  if (OnThumb(horzBar_, screenPoint)) return paHorzThumb;
  if (screenPoint.y() >= bottomPanel_->mapToGlobal(QPoint(0, 0)).y()) return paBottomLeft;
  return paTopLeft;
}

void TPanoramaForm::RecordPoint(QPoint screenPoint, QPoint& storedPoint,
                                std::array<std::uint8_t, 20>& anchorData, std::uint8_t& scaleY,
                                std::uint8_t& scaleX) {
  // Dialog corners use the frame geometry. For example, a dialog at (100,50) sized 800x600 stores
  // screen point (850,70) anchored top right as (750-800, 20) = (-50, 20).
  const TPanoramaAnchor anchor = ChooseAnchor(screenPoint);
  const QRect dialog = frameGeometry();
  const QPoint fromDialog = screenPoint - dialog.topLeft();
  // Computed for every anchor, though only the canvas and thumb cases read it.
  const QPoint plane = ClientToPanorama(CanvasViewport()->mapFromGlobal(screenPoint));
  switch (anchor) {
    case paTopLeft:
      storedPoint = fromDialog;
      break;
    case paTopRight:
      storedPoint = QPoint(fromDialog.x() - dialog.width(), fromDialog.y());
      break;
    case paBottomLeft:
      storedPoint = QPoint(fromDialog.x(), fromDialog.y() - dialog.height());
      break;
    case paCanvas:
      storedPoint = plane;
      // A point on the plane clears both scale flags, and a thumb clears only the flag of the axis
      // that follows the plane.
      scaleX = 0;
      scaleY = 0;
      break;
    case paListView:
      storedPoint = listView_->mapFromGlobal(screenPoint);
      break;
    case paButtonPanel:
      storedPoint = buttonPanel_->mapFromGlobal(screenPoint);
      break;
    case paHorzThumb:
      storedPoint = QPoint(plane.x(), fromDialog.y());
      scaleX = 0;
      break;
    case paVertThumb:
      storedPoint = QPoint(fromDialog.x(), plane.y());
      scaleY = 0;
      break;
  }
  // Only the first 8 of the 20 bytes are written; the rest keep whatever the caller passed.
  std::memset(anchorData.data(), 0, 8);
  anchorData[0] = anchor;
  const std::int32_t zoom = zoom_;
  std::memcpy(anchorData.data() + kZoomOffset, &zoom, sizeof zoom);
}

void TPanoramaForm::PlaybackPoint(QPoint storedPoint,
                                  const std::array<std::uint8_t, 20>& anchorData,
                                  QPoint& screenPoint) {
  // Dialog-relative anchors add back the present frame geometry, so a moved or resized dialog
  // still yields the same spot on its border.
  const QRect dialog = frameGeometry();
  // A reduced view is what the example was recorded at; a magnified one
  // leaves the present zoom alone.
  const auto restoreZoom = [this, &anchorData] {
    const std::int32_t zoom = StoredZoom(anchorData);
    if (zoom < 0 && zoom != zoom_) SetPanoramaZoom(zoom);
  };
  // A plane coordinate just inside the visible top-left of the canvas.
  const auto visibleCorner = [this] {
    // At magnified zooms the probe sits a whole plane pixel into the client, e.g. client (4,4) at
    // zoom 4, and at other zooms at (1,1).
    const int c = std::max(zoom_, 1);
    return ClientToPanorama(QPoint(c, c));
  };
  const auto canvasScreen = [this](QPoint plane) {
    return CanvasViewport()->mapToGlobal(PanoramaToClient(plane));
  };
  // Any unknown anchor byte falls to the default, which treats the point as top-left relative.
  switch (anchorData[0]) {
    case paTopLeft:
      screenPoint = storedPoint + dialog.topLeft();
      break;
    case paTopRight:
      screenPoint = storedPoint + dialog.topLeft() + QPoint(dialog.width(), 0);
      break;
    case paBottomLeft:
      screenPoint = storedPoint + dialog.topLeft() + QPoint(0, dialog.height());
      break;
    case paCanvas:
      restoreZoom();
      // Scrolling happens before mapping, so the resulting screen point lies inside the viewport.
      EnsureVisible(storedPoint);
      screenPoint = canvasScreen(storedPoint);
      break;
    case paListView:
      screenPoint = listView_->mapToGlobal(storedPoint);
      break;
    case paButtonPanel:
      screenPoint = buttonPanel_->mapToGlobal(storedPoint);
      break;
    case paHorzThumb:
      restoreZoom();
      // The other axis uses a point already in view, so only the scroll bar of the followed axis
      // can move.
      EnsureVisible(QPoint(storedPoint.x(), visibleCorner().y()));
      screenPoint = QPoint(canvasScreen(storedPoint).x(), storedPoint.y() + dialog.top());
      break;
    case paVertThumb:
      restoreZoom();
      EnsureVisible(QPoint(visibleCorner().x(), storedPoint.y()));
      screenPoint = QPoint(storedPoint.x() + dialog.left(), canvasScreen(storedPoint).y());
      break;
    default:
      screenPoint = storedPoint + dialog.topLeft();
      break;
  }
}

void TPanoramaForm::EnsureVisible(QPoint panoramaPoint) {
  // o is where the plane origin appears in the client, so c - o is the scroll position that would
  // put the point at the client's edge.
  const QPoint c = PanoramaToClient(panoramaPoint);
  const QPoint o = PanoramaToClient(QPoint(0, 0));
  const int width = ClientWidth();
  const int height = ClientHeight();
  // A point counts as visible only when it lies at least kCanvasMargin away from the right and
  // bottom client edges.
  if (c.x() >= 0 && c.y() >= 0 && c.x() < width - kCanvasMargin && c.y() < height - kCanvasMargin)
    return;
  const int h = HorzPosition();
  const int v = VertPosition();
  // Near the start of the plane the view goes all the way back to it.
  if (c.y() < 0) SetVertPosition(c.y() - o.y() > 10 ? c.y() - o.y() : 0);
  if (c.x() < 0) SetHorzPosition(c.x() - o.x() > 10 ? c.x() - o.x() : 0);
  // For example, with a client height of 400, c.y 390 and v 100, the new position is
  // 390+100-400+40+2 = 132. The point then lands at client y 358, two pixels above the margin.
  if (c.y() >= height - kCanvasMargin) SetVertPosition(c.y() + v - height + kCanvasMargin + 2);
  if (c.x() >= width - kCanvasMargin) SetHorzPosition(c.x() + h - width + kCanvasMargin + 2);
  // The bars are then refitted to the active picture, whatever the mode.
  UpdateBarsForActive();
}

}  // namespace velmora
