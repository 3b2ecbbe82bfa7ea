// The dialog itself: creation and layout, the tool buttons and modes, the
// list of pictures, the keys, Start, and the glued result.

#include "panorama/Panorama.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"
#include "engine/Geometry.h"
#include "panorama/PanoramaCompose.h"
#include "panorama/PanoramaCursors.h"
#include "windows/ZoomedRender.h"

namespace velmora {
namespace {

// The list shows 32 by 32 thumbnails. Its fixed height, 3 * (32 + 6) + 8 = 122 pixels, leaves room
// for three rows.
constexpr int kThumbnailSize = 32;

const char* kMoveStatus =
    "Use ARROW keys to move the active image; Use Ctrl + ARROW keys to resize the active image";
const char* kFrameAllStatus = "Use Ctrl + ARROW keys to frame all images";

struct ModeInfo {
  const char* Cursor;
  const char* Status;
};

// pnNone and any other mode get an empty cursor name and a null status. SetPanoramaMode then keeps
// the status text as it was.
ModeInfo InfoOf(TPanoramaMode mode) {
  switch (mode) {
    case pnZoomIn: return {"ZOOMIN", kMoveStatus};
    case pnZoomOut: return {"ZOOMOUT", kMoveStatus};
    case pnHand: return {"HAND", kMoveStatus};
    case pnFrameOne: return {"FRAMEONE", kMoveStatus};
    case pnFrameAll: return {"FRAMEALL", kFrameAllStatus};
    default: return {"", nullptr};
  }
}

// Only these four keys are handled by FormKeyDown. All other keys pass on unchanged.
bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

TPanoramaForm::TPanoramaForm(QWidget* mainWindow) : QDialog(mainWindow) { FormCreate(mainWindow); }

// Removing the filter here as well as in hideEvent means the application is never left filtering
// through a destroyed dialog.
TPanoramaForm::~TPanoramaForm() { qApp->removeEventFilter(this); }

// Stacks the tool panel, the horizontal bar, a row with the vertical bar and the canvas, the
// bottom panel and the status bar. The canvas row alone stretches.
void TPanoramaForm::FormCreate(QWidget* mainWindow) {
  setObjectName("PanoramaForm");
  SetDialogBorder(this);
  setWindowTitle("Panorama");
  setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateToolPanel();
  layout->addWidget(toolPanel_);

  horzBar_ = new TTrackSizeBar(this, TTrackSizeBar::tsbHorizontal);
  horzBar_->setObjectName("HorzTrackSizeBar");
  layout->addWidget(horzBar_);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  vertBar_ = new TTrackSizeBar(this, TTrackSizeBar::tsbVertical);
  vertBar_->setObjectName("VertTrackSizeBar");
  middle->addWidget(vertBar_);
  canvasPanel_ = NamedControl<QWidget>("CanvasPanel", this);
  auto* canvasLayout = new QVBoxLayout(canvasPanel_);
  canvasLayout->setContentsMargins(0, 0, 0, 0);
  canvas_ = new TPanoramaCanvas(*this, canvasPanel_);
  canvasLayout->addWidget(canvas_);
  middle->addWidget(canvasPanel_, 1);
  layout->addLayout(middle, 1);

  CreateBottomPanel();
  layout->addWidget(bottomPanel_);
  statusBar_ = NamedControl<QStatusBar>("StatusBar", this);
  statusBar_->setSizeGripEnabled(false);
  statusText_ = new QLabel(statusBar_);
  statusBar_->addWidget(statusText_, 1);
  layout->addWidget(statusBar_);

  // Both bars report through BarChanging: true for their first border, false for their second.
  for (TTrackSizeBar* bar : {horzBar_, vertBar_}) {
    connect(bar, &TTrackSizeBar::OnChangingBorder1, this,
            [this](TTrackSizeBar* sender) { BarChanging(sender, true); });
    connect(bar, &TTrackSizeBar::OnChangingBorder2, this,
            [this](TTrackSizeBar* sender) { BarChanging(sender, false); });
  }

  // The whole screen width at its top-left corner, the main window's height
  // less a little.
  const QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                             : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // A 900-pixel main window gives a height of 892. Anything under 408 pixels is raised to the 400
  // minimum below.
  const int height = mainWindow ? mainWindow->height() - 8 : area.height() - 8;
  resize(area.width(), std::max(400, height));
  move(area.topLeft());
}

void TPanoramaForm::CreateToolPanel() {
  toolPanel_ = NamedControl<QWidget>("ToolPanel", this);
  auto* row = new QHBoxLayout(toolPanel_);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  modeGroup_ = new QButtonGroup(this);
  modeGroup_->setExclusive(true);
  // Each mode button joins the exclusive group with its mode as id. That id is how ModeButton and
  // SetPanoramaMode find the button again.
  const auto modeButton = [&](const char* name, const char* hint, const char* cursor,
                              TPanoramaMode mode) {
    auto* button = NamedControl<QToolButton>(name, toolPanel_);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIcon(QIcon(PanoramaCursorPixmap(cursor)));
    button->setIconSize(QSize(24, 24));
    modeGroup_->addButton(button, mode);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, mode] { SetPanoramaMode(mode); });
    return button;
  };
  tbZoomIn_ = modeButton("tbZoomIn", "Zoom In", "ZOOMIN", pnZoomIn);
  tbZoomOut_ = modeButton("tbZoomOut", "Zoom Out", "ZOOMOUT", pnZoomOut);
  tbZoom1to1_ = NamedControl<QToolButton>("tbZoom1to1", toolPanel_);
  tbZoom1to1_->setText("1:1");
  tbZoom1to1_->setToolTip("Set image scale to 1:1");
  tbZoom1to1_->setAutoRaise(true);
  tbZoom1to1_->setMinimumSize(30, 30);
  // 1:1 is not a mode button: it sets the zoom without changing the mode or the checked button.
  connect(tbZoom1to1_, &QToolButton::clicked, this, [this] { SetPanoramaZoom(1); });
  row->addWidget(tbZoom1to1_);
  row->addSpacing(12);
  btHand_ = modeButton("btHand", "Hand tool: move and frame one image", "HAND", pnHand);
  btHandPoint_ = modeButton("btHandPoint", "Frame one image", "FRAMEONE", pnFrameOne);
  btFrameAll_ = modeButton("btFrameAll", "Frame all images", "FRAMEALL", pnFrameAll);
  row->addStretch(1);
  btHelp_ = NamedControl<QToolButton>("btHelp", toolPanel_);
  btHelp_->setText("?");
  btHelp_->setMinimumSize(30, 30);
  connect(btHelp_, &QToolButton::clicked, this, [] { OpenHelpContext(kPanoramaHelpContext); });
  row->addWidget(btHelp_);
  ConnectHelpKey(this, kPanoramaHelpContext);
}

void TPanoramaForm::CreateBottomPanel() {
  bottomPanel_ = NamedControl<QWidget>("BottomPanel", this);
  auto* row = new QHBoxLayout(bottomPanel_);
  row->setContentsMargins(8, 4, 8, 4);
  listView_ = NamedControl<QListWidget>("ListView", bottomPanel_);
  listView_->setViewMode(QListView::ListMode);
  listView_->setFlow(QListView::TopToBottom);
  listView_->setWrapping(true);
  listView_->setResizeMode(QListView::Adjust);
  listView_->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
  // This fits three rows of thumbnails, as with the list's wrapping top-to-bottom flow.
  listView_->setFixedHeight(3 * (kThumbnailSize + 6) + 8);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  row->addWidget(listView_, 1);
  // itemChanged also fires for check box changes. ListViewChange acts only when the tick differs
  // from the image's Included flag.
  connect(listView_, &QListWidget::itemChanged, this, &TPanoramaForm::ListViewChange);
  connect(listView_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current, QListWidgetItem*) { ListViewFocusChange(current); });

  buttonPanel_ = NamedControl<QWidget>("ButtonPanel", bottomPanel_);
  auto* buttons = new QVBoxLayout(buttonPanel_);
  buttons->setContentsMargins(8, 0, 0, 0);
  btOK_ = NamedControl<QPushButton>("btOK", buttonPanel_, "Start");
  btCancel_ = NamedControl<QPushButton>("btCancel", buttonPanel_, "Cancel");
  btOK_->setDefault(true);
  buttons->addWidget(btOK_);
  buttons->addWidget(btCancel_);
  buttons->addStretch(1);
  row->addWidget(buttonPanel_);
  connect(btOK_, &QPushButton::clicked, this, &TPanoramaForm::btOKClick);
  connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QToolButton* TPanoramaForm::ModeButton(TPanoramaMode mode) const {
  return qobject_cast<QToolButton*>(modeGroup_->button(mode));
}

QString TPanoramaForm::StatusText() const { return statusText_->text(); }

// The thumbnail starts white. When the picture can be shrunk to fit, centred both ways, `drawn`
// gives its place and size and only that part is painted. Otherwise the square stays white.
QImage TPanoramaForm::Thumbnail(const TDibImage& image) const {
  QImage thumbnail(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
  thumbnail.fill(Qt::white);
  TDibImage resized;
  TRect drawn;
  if (image.Header && image.Bits &&
      MakeThumbnailImage(image, kThumbnailSize, kThumbnailSize, true, kAlignCentre, kAlignCentre,
                         resized, drawn) == kGeometryDone) {
    DibHolder holder(resized);
    QPainter painter(&thumbnail);
    // Renders `resized` at zoom 1 from its origin over the drawn size, placed at drawn's offset in
    // the square.
    painter.drawImage(drawn.Left, drawn.Top,
                      RenderZoomedRect(resized, 1,
                                       TRect{0, 0, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top}));
  }
  return thumbnail;
}

void TPanoramaForm::SetImages(const std::vector<TPanoramaEntry>& entries) {
  // Blocked so that setting check states here does not reach ListViewChange before images_ holds
  // the entry.
  const QSignalBlocker blocker(listView_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TPanoramaEntry& entry = entries[i];
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(Thumbnail(entry.Image))),
                                     QString::fromStdString(entry.Name), listView_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // The entry's original index stays with the item. Later lookups go through FindByIndex because
    // images_ is reordered by BringToFront and SendToBack.
    item->setData(Qt::UserRole, static_cast<int>(i));
    TPanoramaImage image;
    image.Name = entry.Name;
    image.Picture = entry.Image;
    // Pictures start cascaded 20 pixels apart: the third one sits at 40, 40.
    const int offset = 20 * static_cast<int>(i);
    image.Position = MovedPosition({}, offset, offset);
    image.Frame = TRect{0, 0, PictureWidth(image), PictureHeight(image)};
    image.Included = true;
    image.Index = static_cast<int>(i);
    images_.push_back(image);
  }
  imageCount_ = static_cast<int>(images_.size());
  UpdateCanvasRanges();
}

// The filter is installed on every show. FormShow runs only on the first.
void TPanoramaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  qApp->installEventFilter(this);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TPanoramaForm::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

void TPanoramaForm::FormShow() {
  // The canvas has its final size only once the dialog is laid out.
  if (layout()) layout()->activate();
  // Checking the button first keeps the toolbar in step with the mode set next.
  btHand_->setChecked(true);
  SetPanoramaMode(pnHand);
  const TRect bounds = GetBounds();
  // The first zoom fits the bounds of all pictures into the canvas client area.
  SetPanoramaZoom(InitialPanoramaZoom(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top,
                                      ClientWidth(), ClientHeight()));
}

void TPanoramaForm::SetPanoramaMode(TPanoramaMode mode) {
  // Leaving frame-all mode applies the common frame before mode_ changes, so the frame set with
  // the bars is not lost.
  if (mode_ == pnFrameAll) ApplyCommonFrame();
  mode_ = mode;
  // A click has already checked the button, so it is only checked here when the mode is set from
  // code.
  if (QAbstractButton* button = modeGroup_->button(mode); button && !button->isChecked())
    button->setChecked(true);
  if (mode == pnFrameAll)
    UpdateBarsForAll();
  else if (mode != pnNone)
    UpdateBarsForActive();
  const ModeInfo info = InfoOf(mode);
  CanvasViewport()->setCursor(PanoramaCursor(info.Cursor));
  // A null status, as for pnNone, leaves the previous text showing.
  if (info.Status) statusText_->setText(info.Status);
  CanvasViewport()->update();
}

bool TPanoramaForm::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: the dialog sees the keys of its controls first.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
    // A handled key is consumed here, so arrows never reach the list view or the buttons.
    if (FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Gives the same arrow handling when a key is delivered to the dialog itself.
void TPanoramaForm::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event)) return;
  QDialog::keyPressEvent(event);
}

// Every arrow key is reported as handled, even when nothing moves, so arrows never move focus
// inside the dialog.
bool TPanoramaForm::FormKeyDown(QKeyEvent* event) {
  const int key = event->key();
  if (!IsArrow(key)) return false;
  const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
  // Here "down" means toward smaller values: Left and Up step a bar down and move a picture by a
  // negative step.
  const bool down = key == Qt::Key_Left || key == Qt::Key_Up;
  if (event->modifiers() & Qt::ControlModifier) {
    TTrackSizeBar* bar = horizontal ? horzBar_ : vertBar_;
    // A disabled bar swallows the key without a step.
    if (bar->isEnabled()) {
      if (down)
        bar->StepDown();
      else
        bar->StepUp();
    }
  } else if (mode_ != pnFrameAll && !images_.empty()) {
    const int s = ArrowStep(zoom_);
    const int d = down ? -s : s;
    // With a step of s, Right moves the picture by (s, 0) and Up by (0, -s).
    MoveImage(0, horizontal ? d : 0, horizontal ? 0 : d);
  }
  event->accept();
  return true;
}

void TPanoramaForm::MoveImage(std::size_t at, int dx, int dy) {
  // A zero move, or an index past the end, returns before any repaint.
  if (at >= images_.size() || (dx == 0 && dy == 0)) return;
  TPanoramaImage& image = images_[at];
  if (!image.Included) return;
  const TRect before = ClientFramedRect(image);
  image.Position = MovedPosition(image.Position, dx, dy);
  const TRect after = ClientFramedRect(image);
  InvalidateClient(after);
  // Repaints the new framed rectangle, plus whatever part of the old one it no longer covers.
  for (const TRect& uncovered : SubtractRect(before, after)) InvalidateClient(uncovered);
  UpdateCanvasRanges();
}

void TPanoramaForm::ListViewFocusChange(QListWidgetItem* item) {
  if (!item) return;
  const int at = FindByIndex(images_, item->data(Qt::UserRole).toInt());
  // Returns on -1 (not found) and also on 0, since a picture already at the front needs no
  // reordering.
  if (at <= 0) return;
  if (images_[at].Included) {
    // BringToFront moves the picture to index 0, so images_.front() is now the one just chosen.
    BringToFront(images_, at);
    InvalidateFramed(images_.front());
  } else {
    UpdateBarsForActive();
  }
}

void TPanoramaForm::ListViewChange(QListWidgetItem* item) {
  if (!item) return;
  const int at = FindByIndex(images_, item->data(Qt::UserRole).toInt());
  if (at < 0) return;
  const bool ticked = item->checkState() == Qt::Checked;
  if (ticked == images_[at].Included) return;
  images_[at].Included = ticked;
  // `place` is the index where the picture landed: 0 when brought to the front, otherwise where
  // SendToBack put it.
  const std::size_t place = ticked ? BringToFront(images_, at) : SendToBack(images_, at);
  // The framed rectangle shows or vanishes; painting skips excluded ones,
  // so its place is repainted as if it were included.
  TPanoramaImage shown = images_[place];
  shown.Included = true;
  InvalidateFramed(shown);
  UpdateCanvasRanges();
  // Ticking a picture in or out can change the bars, so they are refreshed for the current mode.
  RefreshBarsForMode();
}

void TPanoramaForm::SelectListItemOfActive() {
  if (images_.empty()) return;
  // Blocked so that making the item current does not rerun ListViewFocusChange.
  const QSignalBlocker blocker(listView_);
  for (int row = 0; row < listView_->count(); ++row) {
    QListWidgetItem* item = listView_->item(row);
    // Matches on the stored entry index, because list rows keep their order while images_ is
    // reordered.
    if (item->data(Qt::UserRole).toInt() == images_.front().Index) {
      listView_->setCurrentItem(item);
      item->setSelected(true);
      break;
    }
  }
}

void TPanoramaForm::btOKClick() {
  // Start does not pass through SetPanoramaMode, so the common frame of frame-all mode is applied
  // here before closing.
  if (mode_ == pnFrameAll) ApplyCommonFrame();
  accept();
}

// Composes from images_ as it stands, in its current order and with its Included flags, and
// returns ComposePanorama's result.
int TPanoramaForm::BuildPanorama(TDibImage& image) { return ComposePanorama(images_, image); }

}  // namespace velmora
