/*
 * Implements the image window. It owns a document with its undo history and shows the picture at
 * an integer zoom, managing its own scroll bars. It maps points between client, canvas, image and
 * screen coordinates and hands mouse events to its tools. A window is built in two stages: the
 * constructor, then Place once it sits in its container, which measures the frame and picks the
 * first zoom. Every zoom change goes through SetZoom, which recomputes the scaled size and then
 * resizes the window or the scroll ranges. A process-wide list of live windows lets the static
 * cursor setters reach every window.
 */
#include "windows/MDIChild.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "control/Configuration.h"
#include "platform/UserChannel.h"
#include "windows/Cursors.h"
#include "windows/DibPixels.h"
#include "windows/RegionCommands.h"
#include "windows/RegionTools.h"
#include "windows/TitleWidth.h"
#include "windows/ZoomMath.h"
#include "windows/ZoomedRender.h"

namespace velmora {
namespace {

// Every image window shows the one class cursor.
std::vector<TfrmMDIChild*>& LiveWindows() {
  // Windows join this list in the constructor and leave it in the destructor, so ApplyClassCursor
  // reaches exactly the windows still alive.
  static std::vector<TfrmMDIChild*> windows;
  return windows;
}

std::optional<QCursor>& ClassCursorStorage() {
  // Empty until a cursor is first set; ClassCursor then falls back to the arrow.
  static std::optional<QCursor> cursor;
  return cursor;
}

void ApplyClassCursor(const QCursor& cursor) {
  ClassCursorStorage() = cursor;
  for (TfrmMDIChild* window : LiveWindows()) window->viewport()->setCursor(cursor);
}

// Only the two corners are mapped, and the result is not normalised.
TRect MapRect(const TRect& rect, const std::function<QPoint(QPoint)>& map) {
  const QPoint topLeft = map(QPoint(rect.Left, rect.Top));
  const QPoint bottomRight = map(QPoint(rect.Right, rect.Bottom));
  return TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
}

// The modified mark's place is after the name: "photo.jpg* (1:2)". In the
// window's title it is Qt's placeholder, and a name that holds the
// placeholder's own text keeps it as text.
QString MarkedCaption(const std::string& fileName, int zoom, const QString& mark, bool escape) {
  const QString caption = QString::fromStdString(ZoomCaption(fileName, zoom));
  // The last " (" is taken, so a file name that itself holds " (" keeps it in the name part and
  // only the zoom suffix follows the mark.
  const qsizetype suffix = caption.lastIndexOf(" (");
  QString name = caption.left(suffix);
  if (escape) name.replace("[*]", "[*][*]");
  return name + mark + caption.mid(suffix);
}

}  // namespace

TfrmMDIChild::TfrmMDIChild(const std::string& fileName, TDibImage image,
                           const TToolMode* toolMode, QWidget* parent)
    : QAbstractScrollArea(parent), toolMode_(toolMode) {
  setObjectName("frmMDIChild");
  // A history with no budget, in use until SetHistoryBudget replaces it.
  history_ = std::make_unique<TDocumentHistory>();
  document_.Image.Reset(image);
  document_.FileName = fileName;
  LoadImageSize();
  // Until Place picks a zoom, the window shows the picture at 1:1.
  scaledWidth_ = imageWidth_;
  scaledHeight_ = imageHeight_;

  setFrameShape(QFrame::NoFrame);
  // The bars show only when UpdateScrollRanges turns them on, so MeasureFrame measures a frame
  // without bars.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The picture and the black margin cover every damaged pixel.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  // Tracking lets moves with no button held still report pixels.
  viewport()->setMouseTracking(true);
  viewport()->setCursor(ClassCursor());
  CreateChildMenu();
  // Runs after CreateChildMenu, so the notifying connections made there come before any connection
  // made here.
  InstallRegionMenuCommands(*this);
  SetTools(std::make_unique<TRegionTools>());
  LiveWindows().push_back(this);
}

TfrmMDIChild::~TfrmMDIChild() {
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

TfrmMDIChild* TfrmMDIChild::CreateInArea(QMdiArea* area, const TToolMode* toolMode,
                                         const std::string& fileName,
                                         TDibImage image, QPoint position) {
  // Created without a parent; addSubWindow wraps it in a QMdiSubWindow, which then becomes
  // OuterWindow.
  auto* window = new TfrmMDIChild(fileName, image, toolMode);
  area->addSubWindow(window);
  window->Place(position);
  return window;
}

void TfrmMDIChild::Place(QPoint position) {
  QWidget* outer = OuterWindow();
  outer->move(position);
  // Shown before measuring, so that the frame and the area are those of the real container.
  if (!outer->isVisible()) outer->show();
  const QSize frame = MeasureFrame();
  frameWidth_ = frame.width();
  frameHeight_ = frame.height();
  const QSize area = ChildAreaSize();
  const TInitialZoom initial = InitialZoom(imageWidth_, imageHeight_, area.width(),
                                           area.height(), frameWidth_, frameHeight_);
  zoom_ = initial.Zoom;
  scaledWidth_ = initial.ScaledWidth;
  scaledHeight_ = initial.ScaledHeight;
  AdjustWindowSize();
  UpdateCaption();
}

void TfrmMDIChild::LoadImageSize() {
  imageWidth_ = DocumentImageWidth(document_);
  imageHeight_ = DocumentImageHeight(document_);
}

QWidget* TfrmMDIChild::OuterWindow() const {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // The const_cast lets this const method hand out the window itself as a plain widget.
  return sub ? static_cast<QWidget*>(sub) : const_cast<TfrmMDIChild*>(this);
}

QSize TfrmMDIChild::MeasureFrame() const {
  // From margins rather than from the laid-out client, so that a window
  // created while the main window is still hidden measures right too.
  QSize frame = size() - contentsRect().size();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    QMargins margins = sub->contentsMargins();
    if (sub->layout()) margins += sub->layout()->contentsMargins();
    frame += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  }
  return frame;
}

QSize TfrmMDIChild::ChildAreaSize() const {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (sub && sub->mdiArea()) {
    QMdiArea* area = sub->mdiArea();
    // A hidden area's viewport has not been laid out yet, so its contents rectangle stands in for
    // it.
    return area->isVisible() ? area->viewport()->size() : area->contentsRect().size();
  }
  if (standaloneArea_.isValid()) return standaloneArea_;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to 1024×768 when there is no primary screen.
  return screen ? screen->availableSize() : QSize(1024, 768);
}

void TfrmMDIChild::SetZoom(int zoom) {
  // The zoom is normalised first, so that the scaled sizes and the caption use the same valid
  // value.
  zoom_ = NormalizeZoom(zoom);
  scaledWidth_ = ScaledExtent(imageWidth_, zoom_);
  scaledHeight_ = ScaledExtent(imageHeight_, zoom_);
  if (ProgramConfig.AdjustSizeAfterZoom)
    AdjustWindowSize();
  else
    UpdateScrollRanges();
  UpdateCaption();
  viewport()->update();
}

void TfrmMDIChild::ZoomInStep() { SetZoom(ZoomInStepValue(zoom_)); }

void TfrmMDIChild::ZoomOutStep() { SetZoom(ZoomOutStepValue(zoom_)); }

void TfrmMDIChild::AdjustWindowSize() {
  QWidget* outer = OuterWindow();
  // A minimised or maximised window is restored first, since its geometry cannot be set otherwise.
  if (outer->isMinimized() || outer->isMaximized()) outer->showNormal();
  const QSize area = ChildAreaSize();
  // The room is measured from the window's position: a window at x = 100 in an 800-pixel area has
  // 700 pixels.
  const int availableWidth = area.width() - outer->x();
  const int availableHeight = area.height() - outer->y();
  // With 700 available and a 10-pixel frame, a 1000-pixel picture gets a 690 client (window 700),
  // while a 300-pixel one gets 300 (window 310).
  const int clientWidth = availableWidth < scaledWidth_ + frameWidth_
                              ? availableWidth - frameWidth_
                              : scaledWidth_;
  const int clientHeight = availableHeight < scaledHeight_ + frameHeight_
                               ? availableHeight - frameHeight_
                               : scaledHeight_;
  // A window pushed past the area's edge keeps no negative client.
  outer->setGeometry(outer->x(), outer->y(), std::max(0, clientWidth) + frameWidth_,
                     std::max(0, clientHeight) + frameHeight_);
  UpdateScrollRanges();
}

void TfrmMDIChild::UpdateScrollRanges() {
  // Changing the bar policies can resize the viewport, and resizeEvent calls back here; the flag
  // stops that re-entry.
  if (updatingRanges_) return;
  updatingRanges_ = true;
  // A bar shows when the zoomed picture is larger than the room left beside
  // the other bar, as the platform's own scroll bars do.
  const QSize room = contentsRect().size();
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool horizontal = scaledWidth_ > room.width();
  bool vertical = scaledHeight_ > room.height();
  // With a 400×300 room, 16-pixel bars and a 500×290 picture, the horizontal bar turns on; it
  // leaves 284 rows, so the vertical bar turns on too.
  if (horizontal && !vertical) vertical = scaledHeight_ > room.height() - extent;
  if (vertical && !horizontal) horizontal = scaledWidth_ > room.width() - extent;
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

  // Read after the policies change, so the client size excludes any bar just turned on.
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  const int increment = ScrollIncrement(zoom_);
  // The range ends where the picture's far edge meets the client's edge; it is 0 when the picture
  // fits.
  horizontalScrollBar()->setRange(0, std::max(0, scaledWidth_ - clientWidth));
  horizontalScrollBar()->setPageStep(std::max(1, clientWidth));
  horizontalScrollBar()->setSingleStep(increment);
  verticalScrollBar()->setRange(0, std::max(0, scaledHeight_ - clientHeight));
  verticalScrollBar()->setPageStep(std::max(1, clientHeight));
  verticalScrollBar()->setSingleStep(increment);
  updatingRanges_ = false;
}

void TfrmMDIChild::UpdateCaption() {
  const QString caption = MarkedCaption(document_.FileName, zoom_, "[*]", true);
  UpdateModifiedMark();
  setWindowTitle(caption);
  // A sub-window draws its own title bar, so it gets the same caption as the widget inside it.
  if (OuterWindow() != this) OuterWindow()->setWindowTitle(caption);
  // However narrow the picture, the window keeps its name readable.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(OuterWindow()))
    sub->setMinimumWidth(ReadableTitleWidth(*sub));
}

QString TfrmMDIChild::ShownCaption() const {
  return MarkedCaption(document_.FileName, zoom_, document_.Saved ? "" : "*", false);
}

void TfrmMDIChild::UpdateModifiedMark() {
  setWindowModified(!document_.Saved);
  if (OuterWindow() != this) OuterWindow()->setWindowModified(!document_.Saved);
}

void TfrmMDIChild::SetSaved(bool saved) {
  // The history keeps track of which state counts as saved; the mark is then refreshed from
  // document_.Saved.
  if (saved)
    history_->MarkSaved(document_);
  else
    history_->MarkUnsaved(document_);
  UpdateModifiedMark();
}

void TfrmMDIChild::SetHistoryBudget(THistoryBudget* budget) {
  // The new history replaces the old one and drops its steps; a saved document is marked saved
  // again in it.
  history_ = std::make_unique<TDocumentHistory>(budget);
  if (document_.Saved) history_->MarkSaved(document_);
}

void TfrmMDIChild::BeginChange(TChangeKind kind) { history_->Begin(document_, kind, zoom_); }

void TfrmMDIChild::CommitChange(const std::string& name) {
  // The before view is dropped, so the window shows the committed picture.
  ShowBefore(false);
  history_->Commit(document_, name);
  UpdateModifiedMark();
}

void TfrmMDIChild::AbandonChange() { history_->Abandon(); }

bool TfrmMDIChild::Undo() {
  ShowBefore(false);
  // Passed in and out: the history may give back the zoom recorded with the step.
  std::int32_t zoom = zoom_;
  if (!history_->Undo(document_, zoom)) return false;
  ShowHistoryStep(zoom);
  return true;
}

bool TfrmMDIChild::Redo() {
  ShowBefore(false);
  std::int32_t zoom = zoom_;
  if (!history_->Redo(document_, zoom)) return false;
  ShowHistoryStep(zoom);
  return true;
}

// A step that gave back a picture of another size (or the picture's zoom)
// lays the window out anew; one that changed pixels only repaints them.
void TfrmMDIChild::ShowHistoryStep(std::int32_t zoom) {
  // The sizes before the step, compared with those the history left behind.
  const int width = imageWidth_;
  const int height = imageHeight_;
  LoadImageSize();
  if (zoom != zoom_ || width != imageWidth_ || height != imageHeight_) {
    SetZoom(zoom);
    // Called explicitly, since SetZoom resizes the window only when AdjustSizeAfterZoom is set.
    AdjustWindowSize();
  } else {
    UpdateCaption();
    viewport()->update();
  }
}

bool TfrmMDIChild::ShowBefore(bool on) {
  if (!on) {
    // Turning the view off always returns false; it repaints only if a copy was on show.
    if (before_.Empty()) return false;
    before_.Reset();
    viewport()->update();
    return false;
  }
  // Already on: true, with no new copy taken.
  if (!before_.Empty()) return true;
  if (!history_->PictureBeforeLastStep(document_, before_)) return false;
  viewport()->update();
  return true;
}

const TDibImage& TfrmMDIChild::ShownImage() const {
  return before_.Empty() ? Image() : before_.Get();
}

void TfrmMDIChild::CenterOn(QPoint imagePoint) {
  const QPoint canvas = ImageToCanvas(imagePoint);
  // The canvas point is centred in the client, with CenterScrollPosition given the bar's single
  // step.
  SetHorzPosition(CenterScrollPosition(canvas.x(), ClientWidth(),
                                       horizontalScrollBar()->singleStep()));
  SetVertPosition(CenterScrollPosition(canvas.y(), ClientHeight(),
                                       verticalScrollBar()->singleStep()));
}

void TfrmMDIChild::ZoomToRect(TRect imageRect) {
  NormalizeRect(imageRect);
  SetZoom(ZoomForRect(imageRect, zoom_, ClientWidth(), ClientHeight()));
  // The centre, by integer division, of the normalised rectangle in image coordinates.
  CenterOn(QPoint((imageRect.Left + imageRect.Right) / 2,
                  (imageRect.Top + imageRect.Bottom) / 2));
}

void TfrmMDIChild::ShowImageRect(TRect imageRect) {
  NormalizeRect(imageRect);
  // A zoomed-out picture rounds picture points to every few pixels: zoom in
  // towards 1:1 as far as the rectangle still fits, so that its points land
  // on the very pixels they name.
  const auto fitsAt = [&](int zoom) {
    const int left = ImageToCanvasCoord(imageRect.Left, zoom);
    const int top = ImageToCanvasCoord(imageRect.Top, zoom);
    const int width = ImageToCanvasCoord(imageRect.Right, zoom) - left;
    const int height = ImageToCanvasCoord(imageRect.Bottom, zoom) - top;
    return width < ClientWidth() && height < ClientHeight();
  };
  // A zoom below 1 is a zoom out; each step in is taken only if the rectangle still fits at that
  // step, and the loop stops at 1:1 at most.
  while (zoom_ < 1 && fitsAt(ZoomInStepValue(zoom_)))
    SetZoom(ZoomInStepValue(zoom_));
  TRect c = ImageToClient(imageRect);
  const auto inClient = [this](int x, int y) {
    return x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight();
  };
  // Both corners already in the client: the scroll position is left as it is.
  if (inClient(c.Left, c.Top) && inClient(c.Right, c.Bottom)) return;
  // The rectangle is too large for the client: zoom out one step at a time, down to kMaxZoomOut at
  // most.
  while ((c.Bottom - c.Top > ClientHeight() || c.Right - c.Left > ClientWidth()) &&
         zoom_ > kMaxZoomOut) {
    ZoomOutStep();
    c = ImageToClient(imageRect);
  }
  int horizontal = HorzPosition();
  int vertical = VertPosition();
  // Scrolls by the overhang: with a 500-row client and c.Bottom at 520, the position grows by 21,
  // so the bottom lands on row 499.
  if (c.Top < 0) vertical += c.Top;
  if (c.Left < 0) horizontal += c.Left;
  if (c.Bottom >= ClientHeight()) vertical += c.Bottom - ClientHeight() + 1;
  if (c.Right >= ClientWidth()) horizontal += c.Right - ClientWidth() + 1;
  SetHorzPosition(horizontal);
  SetVertPosition(vertical);
}

void TfrmMDIChild::ReplaceImage(TDibImage image, const std::string& fileName) {
  // Regions and areas belong to the picture they were drawn on.
  document_.Regions.ClearItems();
  // Areas are cleared along with regions, and any before view goes too, as it belongs to the old
  // picture.
  document_.Areas.ClearItems();
  before_.Reset();
  // The old picture goes to the history before Reset replaces it.
  history_->TakeOutgoingPicture(document_.Image);
  document_.Image.Reset(image);
  LoadImageSize();
  document_.Saved = false;
  document_.FileName = fileName;
  // A replacing picture always starts at 1:1 and marks the document unsaved.
  SetZoom(1);
  AdjustWindowSize();
}

QPoint TfrmMDIChild::ClientToImage(QPoint client) const {
  return QPoint(ClientToImageCoord(client.x(), HorzPosition(), zoom_),
                ClientToImageCoord(client.y(), VertPosition(), zoom_));
}

QPoint TfrmMDIChild::ImageToClient(QPoint image) const {
  return QPoint(ImageToClientCoord(image.x(), HorzPosition(), zoom_),
                ImageToClientCoord(image.y(), VertPosition(), zoom_));
}

QPoint TfrmMDIChild::ImageToCanvas(QPoint image) const {
  return QPoint(ImageToCanvasCoord(image.x(), zoom_), ImageToCanvasCoord(image.y(), zoom_));
}

TRect TfrmMDIChild::ClientToImage(const TRect& client) const {
  return MapRect(client, [this](QPoint p) { return ClientToImage(p); });
}

TRect TfrmMDIChild::ImageToClient(const TRect& image) const {
  return MapRect(image, [this](QPoint p) { return ImageToClient(p); });
}

TRect TfrmMDIChild::ImageToCanvas(const TRect& image) const {
  return MapRect(image, [this](QPoint p) { return ImageToCanvas(p); });
}

QPoint TfrmMDIChild::ScreenToImage(QPoint screen) const {
  return ClientToImage(viewport()->mapFromGlobal(screen));
}

QPoint TfrmMDIChild::ImageToScreen(QPoint image) const {
  return viewport()->mapToGlobal(ImageToClient(image));
}

bool TfrmMDIChild::IsInsideImage(QPoint client) const {
  // The scroll position turns client coordinates into canvas ones, which are then checked against
  // the scaled size.
  const int x = client.x() + HorzPosition();
  const int y = client.y() + VertPosition();
  return x >= 0 && x < scaledWidth_ && y >= 0 && y < scaledHeight_;
}

void TfrmMDIChild::ReportPixel(QPoint client) {
  const QPoint p = ClientToImage(client);
  TRGBPixel color;
  // Reads ShownImage, so the before view reports its own pixels; points off the picture emit
  // nothing.
  if (ReadDibPixel(ShownImage(), p.x(), p.y(), color))
    emit PixelInfo(p.x(), p.y(), color.Red, color.Green, color.Blue);
}

bool TfrmMDIChild::FormCloseQuery() {
  // No question when prompting is off or nothing is unsaved.
  if (!ProgramConfig.PromptToSave || document_.Saved) return true;
  const int answer = AppMessageBox("Save [" + document_.FileName + "] before closing?",
                                   kImageWindowQuestionCaption,
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) return true;
  // The receiver saves before returning. A save that failed or was
  // abandoned keeps the window open rather than lose the picture.
  emit SaveRequested(this);
  // The receiver has saved, or not, by now; a save that did not happen keeps the window open.
  return document_.Saved;
}

void TfrmMDIChild::SetModeCursor(const QString& name) { ApplyClassCursor(NamedCursor(name)); }

void TfrmMDIChild::SetStdCursor(Qt::CursorShape shape) { ApplyClassCursor(QCursor(shape)); }

QCursor TfrmMDIChild::ClassCursor() {
  const auto& cursor = ClassCursorStorage();
  return cursor ? *cursor : QCursor(Qt::ArrowCursor);
}

int TfrmMDIChild::ClientWidth() const { return viewport()->width(); }
int TfrmMDIChild::ClientHeight() const { return viewport()->height(); }
int TfrmMDIChild::HorzPosition() const { return horizontalScrollBar()->value(); }
int TfrmMDIChild::VertPosition() const { return verticalScrollBar()->value(); }
void TfrmMDIChild::SetHorzPosition(int position) { horizontalScrollBar()->setValue(position); }
void TfrmMDIChild::SetVertPosition(int position) { verticalScrollBar()->setValue(position); }

void TfrmMDIChild::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // Each damaged rectangle is painted on its own, so scrolling repaints only the exposed strip.
  for (const QRect& damaged : event->region()) PaintDamagedRect(painter, damaged);
  // The marks belong to the picture as it is, not to the one before.
  if (tools_ && before_.Empty()) {
    // The tools paint in canvas coordinates; the translation undoes the scroll.
    painter.translate(-HorzPosition(), -VertPosition());
    tools_->PaintOver(*this, painter);
  }
}

void TfrmMDIChild::PaintDamagedRect(QPainter& painter, const QRect& damaged) {
  const int h = HorzPosition();
  const int v = VertPosition();
  // The picture before the last step may be of another size.
  const TDibImage& shown = ShownImage();
  // Without a before copy the window's own scaled sizes hold; a copy is scaled from its header
  // size at the current zoom.
  const int width = before_.Empty() ? scaledWidth_ : ScaledExtent(shown.Header->biWidth, zoom_);
  const int height =
      before_.Empty() ? scaledHeight_ : ScaledExtent(shown.Header->biHeight, zoom_);
  // QRect's right and bottom are inclusive, hence the +1 that makes the canvas rectangle
  // end-exclusive.
  const TRect canvas =
      PaintCanvasRect(TRect{damaged.left() + h, damaged.top() + v, damaged.right() + 1 + h,
                            damaged.bottom() + 1 + v},
                      zoom_, width, height);
  // Nothing is drawn when the damage lies wholly in the margin.
  if (canvas.Right > canvas.Left && canvas.Bottom > canvas.Top)
    painter.drawImage(canvas.Left - h, canvas.Top - v, RenderZoomedRect(shown, zoom_, canvas));
  // The margin is the damage outside the picture, whose top-left sits at (-h, -v) in client
  // coordinates.
  const QRegion margin = QRegion(damaged) - QRegion(-h, -v, width, height);
  for (const QRect& rect : margin) painter.fillRect(rect, Qt::black);
}

void TfrmMDIChild::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Calls the base first, so the scroll ranges follow the new viewport size.
  UpdateScrollRanges();
}

void TfrmMDIChild::scrollContentsBy(int dx, int dy) {
  // Only the strip that comes into view is painted anew.
  viewport()->scroll(dx, dy);
}

void TfrmMDIChild::mousePressEvent(QMouseEvent* event) {
  // Only the left button reaches the tools.
  if (tools_ && event->button() == Qt::LeftButton) tools_->MouseDown(*this, *event);
}

void TfrmMDIChild::mouseMoveEvent(QMouseEvent* event) {
  // The pixel is reported on every move, before the tools see it.
  ReportPixel(event->position().toPoint());
  if (tools_) tools_->MouseMove(*this, *event);
}

void TfrmMDIChild::mouseReleaseEvent(QMouseEvent* event) {
  if (tools_ && event->button() == Qt::LeftButton) tools_->MouseUp(*this, *event);
}

void TfrmMDIChild::keyPressEvent(QKeyEvent* event) {
  // Keys neither scroll nor zoom the picture; they go on to the main window.
  event->ignore();
}

void TfrmMDIChild::contextMenuEvent(QContextMenuEvent* event) {
  // Items are brought up to date before the menu opens.
  pum_ChildMenuPopup();
  pum_ChildMenu_->popup(event->globalPos());
}

void TfrmMDIChild::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TfrmMDIChild::CreateChildMenu() {
  pum_ChildMenu_ = new QMenu(this);
  pum_ChildMenu_->setObjectName("pum_ChildMenu");
  // Each item gets its object name, by which other code can find it.
  const auto addItem = [this](QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
  };
  // Connected first, so that the recorder hears of a command before it runs.
  const auto addNotifyingItem = [this, &addItem](const char* name, const QString& text) {
    QAction* action = addItem(pum_ChildMenu_, name, text);
    connect(action, &QAction::triggered, this, [this] { NotifyPopupCommand(); });
    return action;
  };
  addNotifyingItem("mn_DeleteActive", "&Delete active region");
  addNotifyingItem("mn_DeleteAll", "Delete &all regions");
  pum_ChildMenu_->addSeparator();
  addNotifyingItem("mn_DeleteActiveArea", "Delete active a&rea");
  addNotifyingItem("mn_DeleteAllAreas", "D&elete all areas");
  pum_ChildMenu_->addSeparator();

  struct ZoomMenu {
    const char* name;
    const char* text;
    int sign;
    const char* format;
  };
  for (const ZoomMenu& zoomMenu : {ZoomMenu{"mnZoomIn", "Zoom &In", 1, "%1:1"},
                                   ZoomMenu{"mnZoomOut", "Zoom &Out", -1, "1:%1"}}) {
    QMenu* submenu = pum_ChildMenu_->addMenu(zoomMenu.text);
    submenu->setObjectName(zoomMenu.name);
    // The same factors for both submenus; factor 1 gives zoom 1, so "1:1" in either menu sets the
    // same zoom.
    for (const int factor : {1, 2, 4, 6, 8, 10, 12, 14, 16}) {
      const QString text = QString(zoomMenu.format).arg(factor);
      QAction* item = addItem(submenu, "", text);
      item->setObjectName(QString("%1_%2").arg(zoomMenu.name).arg(factor));
      // Zoom out by 4 gives -4 (1:4) and zoom in by 4 gives 4 (4:1).
      const int zoom = factor == 1 ? 1 : zoomMenu.sign * factor;
      connect(item, &QAction::triggered, this, [this, zoom] { SetZoom(zoom); });
    }
  }
  pum_ChildMenu_->addSeparator();
  addNotifyingItem("mnCancel", "&Cancel");
}

void TfrmMDIChild::NotifyPopupCommand() {
  // Notifies only while an example is being recorded and a handler is set.
  if (OnNotify_ && ExampleRecording()) OnNotify_(kPopupCommandNotification);
}

void TfrmMDIChild::pum_ChildMenuPopup() {
  UpdateRegionMenuItems(*this);
  const bool recording = ExampleRecording();
  for (const char* name : {"mnZoomIn", "mnZoomOut"})
    if (auto* submenu = pum_ChildMenu_->findChild<QMenu*>(name))
      submenu->menuAction()->setEnabled(!recording);
}

}  // namespace velmora
