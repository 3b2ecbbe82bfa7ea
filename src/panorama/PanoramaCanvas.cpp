// The canvas of the panorama dialog: coordinate mappings, zoom and
// scrolling, the track size bars, painting and the mouse tools.

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include "panorama/Panorama.h"
#include "panorama/PanoramaCompose.h"
#include "windows/ZoomMath.h"

namespace velmora {

// Scroll bars always shown keep the viewport size fixed when the ranges change. The opaque paint
// attribute relies on PaintCanvas filling every damaged rectangle itself. With mouse tracking on,
// moves arrive without a pressed button, and CanvasMouseMove filters them.
TPanoramaCanvas::TPanoramaCanvas(TPanoramaForm& form, QWidget* parent)
    : QAbstractScrollArea(parent), form_(form) {
  setObjectName("CanvasWindow");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setObjectName("CanvasViewport");
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TPanoramaCanvas::paintEvent(QPaintEvent* event) { form_.PaintCanvas(event); }
void TPanoramaCanvas::mousePressEvent(QMouseEvent* event) { form_.CanvasMouseDown(event); }
void TPanoramaCanvas::mouseMoveEvent(QMouseEvent* event) { form_.CanvasMouseMove(event); }
void TPanoramaCanvas::mouseReleaseEvent(QMouseEvent* event) { form_.CanvasMouseUp(event); }

// Scroll ranges depend on the viewport size, so they are recomputed after the base class has
// resized it.
void TPanoramaCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  form_.UpdateCanvasRanges();
}

void TPanoramaCanvas::scrollContentsBy(int dx, int dy) {
  // Only the strip that comes into view is painted anew.
  viewport()->scroll(dx, dy);
  // The track size bars sit in client coordinates, so they follow every scroll.
  form_.CanvasScrolled();
}

QWidget* TPanoramaForm::CanvasViewport() const { return canvas_->viewport(); }
int TPanoramaForm::ClientWidth() const { return canvas_->viewport()->width(); }
int TPanoramaForm::ClientHeight() const { return canvas_->viewport()->height(); }
int TPanoramaForm::HorzPosition() const { return canvas_->horizontalScrollBar()->value(); }
int TPanoramaForm::VertPosition() const { return canvas_->verticalScrollBar()->value(); }
void TPanoramaForm::SetHorzPosition(int position) { canvas_->horizontalScrollBar()->setValue(position); }
void TPanoramaForm::SetVertPosition(int position) { canvas_->verticalScrollBar()->setValue(position); }

// Both mappings read the current scroll bar values, so any result is only valid until the next
// scroll or zoom change.
QPoint TPanoramaForm::PanoramaToClient(QPoint p) const {
  return QPoint(PanoramaToClientCoord(p.x(), HorzPosition(), zoom_),
                PanoramaToClientCoord(p.y(), VertPosition(), zoom_));
}

QPoint TPanoramaForm::ClientToPanorama(QPoint c) const {
  return QPoint(ClientToPanoramaCoord(c.x(), HorzPosition(), zoom_),
                ClientToPanoramaCoord(c.y(), VertPosition(), zoom_));
}

// Only the two corners are mapped, with Right and Bottom passed as points.
TRect TPanoramaForm::PanoramaToClient(const TRect& r) const {
  const QPoint a = PanoramaToClient(QPoint(r.Left, r.Top));
  const QPoint b = PanoramaToClient(QPoint(r.Right, r.Bottom));
  return TRect{a.x(), a.y(), b.x(), b.y()};
}

TRect TPanoramaForm::ClientToPanorama(const TRect& r) const {
  const QPoint a = ClientToPanorama(QPoint(r.Left, r.Top));
  const QPoint b = ClientToPanorama(QPoint(r.Right, r.Bottom));
  return TRect{a.x(), a.y(), b.x(), b.y()};
}

TRect TPanoramaForm::ClientFramedRect(const TPanoramaImage& image) const {
  return PanoramaToClient(FramedRect(image));
}

void TPanoramaForm::InvalidateClient(const TRect& r) {
  if (IsEmptyRect(r)) return;
  // TRect's exclusive right and bottom become QRect width and height; empty rectangles are
  // skipped.
  CanvasViewport()->update(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void TPanoramaForm::InvalidateFramed(const TPanoramaImage& image) {
  // One pixel more on every side: at reduced zoom the far edges round down.
  TRect r = ClientFramedRect(image);
  if (IsEmptyRect(r)) return;
  InvalidateClient(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
}

TRect TPanoramaForm::GetBounds() const { return velmora::GetBounds(images_); }
TRect TPanoramaForm::GetFramesUnion() const { return velmora::GetFramesUnion(images_); }

// An empty common frame means "not set yet"; the first read fills it with the union of all frames,
// and ApplyCommonFrame empties it again.
TRect TPanoramaForm::GetCommonFrame() {
  if (IsEmptyRect(commonFrame_)) commonFrame_ = GetFramesUnion();
  return commonFrame_;
}

// An empty frame is ignored, so this call can never clear the common frame.
void TPanoramaForm::SetCommonFrame(const TRect& frame) {
  if (IsEmptyRect(frame)) return;
  const TRect old = commonFrame_;
  commonFrame_ = frame;
  // When the frame shrinks, old minus new gives the strips that were dropped. If that is empty
  // because the frame grew, new minus old gives the strips that were added. Each strip is
  // repainted one pixel wider on every side.
  std::vector<TRect> changed = SubtractRect(old, frame);
  if (changed.empty()) changed = SubtractRect(frame, old);
  for (const TRect& part : changed) {
    const TRect client = PanoramaToClient(part);
    InvalidateClient(TRect{client.Left - 1, client.Top - 1, client.Right + 1, client.Bottom + 1});
  }
}

void TPanoramaForm::ApplyCommonFrame() {
  // The frame is applied to the pictures only if it was set, and is then reset so the next
  // GetCommonFrame recomputes it from the new frames.
  if (!IsEmptyRect(commonFrame_)) velmora::ApplyCommonFrame(images_, commonFrame_);
  commonFrame_ = TRect{};
  CanvasViewport()->update();
}

void TPanoramaForm::UpdateCanvasRanges() {
  const TRect bounds = GetBounds();
  boundsRight_ = bounds.Right;
  boundsBottom_ = bounds.Bottom;
  // For example, a zoomed extent of 900 plus the 40 margin with a client width of 700 gives a
  // range of 0 to 240. A plane narrower than the view clamps to 0 and does not scroll.
  const int width = ZoomExtent(boundsRight_, zoom_) + kCanvasMargin;
  const int height = ZoomExtent(boundsBottom_, zoom_) + kCanvasMargin;
  const int increment = ScrollIncrement(zoom_);
  QScrollBar* h = canvas_->horizontalScrollBar();
  QScrollBar* v = canvas_->verticalScrollBar();
  h->setRange(0, std::max(0, width - ClientWidth()));
  h->setPageStep(std::max(1, ClientWidth()));
  h->setSingleStep(increment);
  v->setRange(0, std::max(0, height - ClientHeight()));
  v->setPageStep(std::max(1, ClientHeight()));
  v->setSingleStep(increment);
}

void TPanoramaForm::SetPanoramaZoom(int zoom) {
  zoom_ = NormalizeZoom(zoom);
  const int magnitude = std::abs(zoom_);
  // A zoom below 2 shows as 1:n, so 1 reads 1:1 and -4 reads 1:4; 2 and up read n:1.
  setWindowTitle(zoom_ < 2 ? QString("Panorama (1:%1)").arg(magnitude)
                           : QString("Panorama (%1:1)").arg(zoom_));
  CanvasViewport()->update();
  // Ranges are set before the bars, because the bars map through the clamped scroll positions.
  UpdateCanvasRanges();
  RefreshBarsForMode();
}

void TPanoramaForm::ZoomInStep() { SetPanoramaZoom(ZoomInStepValue(zoom_)); }
void TPanoramaForm::ZoomOutStep() { SetPanoramaZoom(ZoomOutStepValue(zoom_)); }

void TPanoramaForm::CenterOn(QPoint p) {
  const int increment = ScrollIncrement(zoom_);
  SetHorzPosition(CenterScrollPosition(ZoomExtent(p.x(), zoom_), ClientWidth(), increment));
  SetVertPosition(CenterScrollPosition(ZoomExtent(p.y(), zoom_), ClientHeight(), increment));
  UpdateBarsForActive();
}

void TPanoramaForm::ZoomToRect(TRect r) {
  // Normalized first, so the midpoint and ZoomForRect see Left <= Right and Top <= Bottom.
  NormalizeRect(r);
  // ZoomForRect counts an empty rectangle as one pixel wide and high.
  SetPanoramaZoom(ZoomForRect(r, zoom_, ClientWidth(), ClientHeight()));
  // The centre is applied after the zoom change, since CenterOn scales with the new zoom_.
  CenterOn(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

void TPanoramaForm::CanvasScrolled() { RefreshBarsForMode(); }

void TPanoramaForm::RefreshBarsForMode() {
  // Frame-all mode shows the common frame on the bars; every other mode shows the active picture.
  if (mode_ == pnFrameAll)
    UpdateBarsForAll();
  else
    UpdateBarsForActive();
}

// The active picture is always the front of images_, where BringToFront puts a hit picture. The
// bars are disabled while that picture is not included. With no pictures nothing changes.
void TPanoramaForm::UpdateBarsForActive() {
  if (images_.empty()) return;
  const TPanoramaImage& active = images_.front();
  horzBar_->setEnabled(active.Included);
  vertBar_->setEnabled(active.Included);
  const QPoint start = PanoramaToClient(QPoint(active.Position.X, active.Position.Y));
  const TRect frame = active.Frame;
  const auto fill = [this](TTrackSizeBar* bar, int startPosition, int extent, int near, int far) {
    bar->SetStartPosition(startPosition);
    bar->SetRange(ZoomExtent(extent, zoom_));
    // Widest first, so that neither border clamps against the old other.
    bar->SetBorder1(0);
    bar->SetBorder2(FarBorderFromEdge(far, zoom_));
    bar->SetBorder1(NearBorderFromEdge(near, zoom_));
    bar->SetIncrement(BarIncrement(zoom_));
  };
  fill(horzBar_, start.x(), PictureWidth(active), frame.Left, frame.Right);
  fill(vertBar_, start.y(), PictureHeight(active), frame.Top, frame.Bottom);
  // The list selection follows the active picture.
  SelectListItemOfActive();
}

void TPanoramaForm::UpdateBarsForAll() {
  const TRect b = PanoramaToClient(GetBounds());
  const TRect c = PanoramaToClient(GetCommonFrame());
  const bool any = !IsEmptyRect(GetBounds());
  horzBar_->setEnabled(any);
  vertBar_->setEnabled(any);
  const auto fill = [this](TTrackSizeBar* bar, int begin, int end, int near, int far) {
    bar->SetStartPosition(begin);
    bar->SetRange(end - begin);
    bar->SetBorder1(0);
    // Border 2 is the last pixel inside, hence the -1. For example, bounds 10..510 and frame
    // 60..460 in client coordinates give a range of 500, border 1 of 50 and border 2 of 449.
    bar->SetBorder2(far - begin - 1);
    bar->SetBorder1(near - begin);
    bar->SetIncrement(BarIncrement(zoom_));
  };
  fill(horzBar_, b.Left, b.Right, c.Left, c.Right);
  fill(vertBar_, b.Top, b.Bottom, c.Top, c.Bottom);
}

void TPanoramaForm::BarChanging(TTrackSizeBar* bar, bool border1) {
  // This stops the paint caused by the edit from refitting the bars from the model while a border
  // is being dragged; PaintCanvas sets the flag back to true afterwards.
  refreshBars_ = false;
  if (mode_ == pnFrameAll)
    ChangeCommonFrameEdge(bar, border1);
  else
    ChangeFrameEdge(bar, border1);
}

void TPanoramaForm::ChangeCommonFrameEdge(TTrackSizeBar* bar, bool border1) {
  const bool horizontal = bar == horzBar_;
  // Border 2 is the last client pixel inside the frame.
  const int client = bar->StartPosition() + (border1 ? bar->Border1() : bar->Border2() + 1);
  const QPoint p = ClientToPanorama(horizontal ? QPoint(client, 0) : QPoint(0, client));
  TRect frame = GetCommonFrame();
  const int edge = horizontal ? p.x() : p.y();
  if (horizontal)
    (border1 ? frame.Left : frame.Right) = edge;
  else
    (border1 ? frame.Top : frame.Bottom) = edge;
  // A border at the far end of the bar reaches the bounds' far edge.
  const TRect bounds = GetBounds();
  if (!border1 && bar->Border2() >= bar->Range() - 1)
    (horizontal ? frame.Right : frame.Bottom) = horizontal ? bounds.Right : bounds.Bottom;
  SetCommonFrame(frame);
}

// Edits one edge of the active picture's frame, kept in picture coordinates. An unchanged edge
// causes no repaint.
void TPanoramaForm::ChangeFrameEdge(TTrackSizeBar* bar, bool border1) {
  if (images_.empty()) return;
  TPanoramaImage& active = images_.front();
  const bool horizontal = bar == horzBar_;
  const int extent = horizontal ? PictureWidth(active) : PictureHeight(active);
  std::int32_t& edge = horizontal ? (border1 ? active.Frame.Left : active.Frame.Right)
                                  : (border1 ? active.Frame.Top : active.Frame.Bottom);
  const int old = edge;
  edge = border1 ? FrameNearEdgeFromBorder(bar->Border1(), zoom_, extent)
                 : FrameFarEdgeFromBorder(bar->Border2(), zoom_, extent, bar->Range());
  if (edge == old) return;
  // The strip between the old and the new edge, a pixel wider each side.
  const int low = std::min(old, edge), high = std::max(old, edge);
  TRect strip = horizontal ? TRect{low, active.Frame.Top, high, active.Frame.Bottom}
                           : TRect{active.Frame.Left, low, active.Frame.Right, high};
  // The strip is moved from picture to plane coordinates by the picture's position, and then
  // mapped to the client.
  strip = PanoramaToClient(OffsetRect(strip, active.Position.X, active.Position.Y));
  InvalidateClient(TRect{strip.Left - 1, strip.Top - 1, strip.Right + 1, strip.Bottom + 1});
}

void TPanoramaForm::PaintCanvas(QPaintEvent* event) {
  QPainter painter(CanvasViewport());
  const int h = HorzPosition();
  const int v = VertPosition();
  // An effectively unbounded rectangle means no limit. In frame-all mode only the canvas span of
  // the common frame is rendered, so everything outside it stays white.
  TRect visible{0, 0, 1 << 30, 1 << 30};
  if (mode_ == pnFrameAll) {
    const TRect common = GetCommonFrame();
    TRect span;
    CanvasSpan(common.Left, common.Right, zoom_, span.Left, span.Right);
    CanvasSpan(common.Top, common.Bottom, zoom_, span.Top, span.Bottom);
    visible = span;
  }
  for (const QRect& damaged : event->region()) {
    // Canvas coordinates, snapped to whole plane pixels.
    const TRect clip = SnapPaintClip(TRect{damaged.left() + h, damaged.top() + v,
                                           damaged.right() + 1 + h, damaged.bottom() + 1 + v},
                                     zoom_);
    const int width = clip.Right - clip.Left;
    const int height = clip.Bottom - clip.Top;
    if (width <= 0 || height <= 0) continue;
    QImage part(width, height, QImage::Format_RGB32);
    part.fill(Qt::white);
    // RGB32 uses four bytes per pixel, so the stride in pixels is bytesPerLine / 4.
    RenderPanoramaView(images_, zoom_, clip, visible,
                       reinterpret_cast<std::uint32_t*>(part.bits()),
                       static_cast<int>(part.bytesPerLine() / 4));
    painter.drawImage(clip.Left - h, clip.Top - v, part);
  }
  // The bands are drawn after the pictures so they stay on top.
  rectTool_.PaintBand(painter);
  moveTool_.PaintBand(painter);
  if (refreshBars_) RefreshBarsForMode();
  refreshBars_ = true;
}

QPoint TPanoramaForm::SnappedClient(QPoint client) const {
  // The round trip moves a client point to the client corner of the plane pixel it lies in.
  return PanoramaToClient(ClientToPanorama(client));
}

void TPanoramaForm::ChooseThumbSides(QPoint client, const TRect& framed) {
  const QPoint p = ClientToPanorama(client);
  const int qx = p.x() - framed.Left;
  const int qy = p.y() - framed.Top;
  // The thumb goes to border 2 when the point is in the right or lower half. For example, a width
  // of 100 with qx 50 picks border 2.
  horzBar_->SetThumbSide(qx >= (framed.Right - framed.Left) / 2 ? TTrackSizeBar::thsBorder2
                                                                : TTrackSizeBar::thsBorder1);
  vertBar_->SetThumbSide(qy >= (framed.Bottom - framed.Top) / 2 ? TTrackSizeBar::thsBorder2
                                                                : TTrackSizeBar::thsBorder1);
}

void TPanoramaForm::CanvasMouseDown(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint c = event->position().toPoint();
  buttonDown_ = true;
  // In hand and single-frame modes, a left press on a picture makes the topmost one under the
  // cursor active.
  if ((mode_ == pnHand || mode_ == pnFrameOne) && !images_.empty()) {
    const QPoint p = ClientToPanorama(c);
    const int hit = HitTest(images_, p.x(), p.y());
    if (hit >= 0) {
      hitWasNotActive_ = hit != 0;
      BringToFront(images_, hit);
      // A picture that comes up from behind others is drawn whole at once:
      // the band moved over it repaints from the new order, and would
      // otherwise leave strips of it along its trail.
      if (hitWasNotActive_) InvalidateFramed(images_.front());
      imageHit_ = true;
      ChooseThumbSides(c, FramedRect(images_.front()));
      UpdateBarsForActive();
    }
  }
  switch (mode_) {
    case pnZoomIn: {
      rectTool_.PenWidth = 2;
      const QPoint s = SnappedClient(c);
      rectTool_.BeginDrag(CanvasViewport(), s.x(), s.y());
      break;
    }
    case pnZoomOut: {
      // The plane point is taken before zooming out, so the view recentres on the same spot.
      const QPoint p = ClientToPanorama(c);
      ZoomOutStep();
      CenterOn(p);
      break;
    }
    case pnHand:
      if (imageHit_) {
        moveTool_.PenWidth = 2;
        // The band has the size of the active picture's framed rectangle and is moved as a whole.
        moveTool_.FixedRect = ClientFramedRect(images_.front());
        handPress_ = SnappedClient(c);
        moveTool_.BeginDrag(CanvasViewport(), handPress_.x(), handPress_.y());
      }
      break;
    case pnFrameAll: {
      const TRect common = GetCommonFrame();
      const QPoint p = ClientToPanorama(c);
      // Outside the common frame a press changes nothing.
      if (RectContains(common, p.x(), p.y())) ChooseThumbSides(c, common);
      break;
    }
    default:
      break;
  }
}

void TPanoramaForm::CanvasMouseMove(QMouseEvent* event) {
  // With mouse tracking on, moves also arrive when no button is down; these are ignored.
  if (!buttonDown_) return;
  QPoint s = SnappedClient(event->position().toPoint());
  if (mode_ == pnZoomIn && rectTool_.IsDragging()) {
    // The band covers the whole plane pixel under the cursor.
    if (zoom_ > 1) s += QPoint(zoom_, zoom_);
    rectTool_.DragTo(s.x(), s.y());
  } else if (mode_ == pnHand && imageHit_ && moveTool_.IsDragging()) {
    // No further up or left than where the picture reaches the origin.
    const TPanoramaImage& active = images_.front();
    // For example, if the picture's X zooms to 30 and the press was at client 200, the band cannot
    // go left of 170.
    s.setX(std::max(s.x(), handPress_.x() - ZoomExtent(active.Position.X, zoom_)));
    s.setY(std::max(s.y(), handPress_.y() - ZoomExtent(active.Position.Y, zoom_)));
    moveTool_.DragTo(s.x(), s.y());
  }
}

void TPanoramaForm::CanvasMouseUp(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !buttonDown_) return;
  buttonDown_ = false;
  if (mode_ == pnZoomIn && rectTool_.IsDragging())
    EndZoomDrag(event->position().toPoint());
  else if (mode_ == pnHand && imageHit_ && moveTool_.IsDragging())
    EndHandDrag();
  // Cleared on every left release, so the next press starts without a hit.
  imageHit_ = false;
}

void TPanoramaForm::EndZoomDrag(QPoint release) {
  TRect r;
  rectTool_.EndDrag(r);
  // For example, at zoom 3 the threshold is 6, so a 5x5 band counts as a click and zooms in one
  // step centred on the release point.
  const int threshold = zoom_ < 1 ? 2 : 2 * zoom_;
  if (std::abs(r.Right - r.Left) > threshold || std::abs(r.Bottom - r.Top) > threshold) {
    ZoomToRect(ClientToPanorama(r));
  } else {
    const QPoint p = ClientToPanorama(release);
    ZoomInStep();
    CenterOn(p);
  }
}

void TPanoramaForm::EndHandDrag() {
  TRect r;
  moveTool_.EndDrag(r);
  // The band's client offset is converted to a plane distance at the current zoom.
  const QPoint offset(ClientDistanceToPanorama(moveTool_.Offset.x(), zoom_),
                      ClientDistanceToPanorama(moveTool_.Offset.y(), zoom_));
  TPanoramaImage& active = images_.front();
  if (!offset.isNull()) {
    // The old place is taken before the move so it can be repainted after it.
    const TRect before = ClientFramedRect(active);
    active.Position = MovedPosition(active.Position, offset.x(), offset.y());
    InvalidateClient(TRect{before.Left - 1, before.Top - 1, before.Right + 1, before.Bottom + 1});
  }
  // Repainted even without movement, to clear the band. The ranges are refreshed because the
  // bounds may have grown.
  InvalidateFramed(active);
  UpdateCanvasRanges();
}

}  // namespace velmora
