// What the desktop expects of the main window: pictures from the command
// line and from drops open as "Open image..." opens them, and the usual
// keys reach the commands.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// The local files of a drag; folders and remote places are not pictures.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString file = url.toLocalFile();
    if (!QFileInfo(file).isDir()) files << file;
  }
  return files;
}

// The desktop's keys for a standard command; where the platform's scheme
// has none (a few lack Save As or Quit), the usual key of Linux desktops.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* usual) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty()) keys << QKeySequence(usual);
  return keys;
}

void DropKeys(QMenu* menu, const QList<QKeySequence>& taken) {
  for (QAction* action : menu->actions()) {
    QList<QKeySequence> keys = action->shortcuts();
    if (keys.removeIf([&](const QKeySequence& key) { return taken.contains(key); }) > 0)
      action->setShortcuts(keys);
  }
}

QAction* FindAction(QWidget* owner, const char* name) {
  return owner->findChild<QAction*>(name);
}

// A new item with its keys placed in `menu` right after `after` (or last).
QAction* InsertMenuItem(QMenu* menu, QAction* after, const char* name, const QString& caption,
                        QList<QKeySequence> keys, TCommandTable* observer) {
  auto* action = new QAction(caption, menu);
  action->setObjectName(name);
  if (observer) observer->Observe(action, name);
  action->setShortcuts(keys);
  const QList<QAction*> items = menu->actions();
  const qsizetype at = items.indexOf(after);
  menu->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, action);
  return action;
}

}  // namespace

void TfrmMDIParent::OpenImageFiles(const QStringList& fileNames) {
  for (const QString& name : fileNames) OpenImageFile(name);
}

void TfrmMDIParent::OpenFilesAtStart(const QStringList& fileNames) {
  pendingFiles_ = fileNames;
  QMetaObject::invokeMethod(this, &TfrmMDIParent::OpenPendingFiles, Qt::QueuedConnection);
}

// Runs once: from the techniques message when that comes first, else from
// the queued call. Taking the list first keeps a nested event loop (the
// progress window of a JPEG) from opening the files twice.
void TfrmMDIParent::OpenPendingFiles() {
  if (pendingFiles_.isEmpty()) return;
  const QStringList files = std::exchange(pendingFiles_, {});
  OpenImageFiles(files);
  emit StartupFilesOpened();
}

void TfrmMDIParent::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmMDIParent::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// The files open once the drop has returned: the dragging program is not
// kept waiting behind a message or a progress window.
void TfrmMDIParent::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  activateWindow();
  QTimer::singleShot(0, this, [this, files] { OpenImageFiles(files); });
}

void TfrmMDIParent::CreateDesktopCommands() {
  setAcceptDrops(true);
  const struct {
    const char* action;
    QList<QKeySequence> keys;
  } standardKeys[] = {
      {"mnOpen", StandardKeys(QKeySequence::Open, "Ctrl+O")},
      // There is no plain Save: its key saves as well.
      {"mnSaveAs", StandardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S") +
                       StandardKeys(QKeySequence::Save, "Ctrl+S")},
      {"mnPrintImage", StandardKeys(QKeySequence::Print, "Ctrl+P")},
      {"mnExit", StandardKeys(QKeySequence::Quit, "Ctrl+Q")},
      {"mnContents", StandardKeys(QKeySequence::HelpContents, "F1")},
  };
  for (const auto& [name, keys] : standardKeys)
    if (QAction* action = FindAction(this, name)) action->setShortcuts(keys);

  // Close and the zoom commands: menu items so that their keys show.
  if (QAction* saveAs = FindAction(this, "mnSaveAs")) {
    auto* file = qobject_cast<QMenu*>(saveAs->parent());
    mnCloseImage_ = InsertMenuItem(file, saveAs, "mnCloseImage", "&Close image",
                                   StandardKeys(QKeySequence::Close, "Ctrl+W"), commands_);
    connect(mnCloseImage_, &QAction::triggered, this, &TfrmMDIParent::mnCloseImageClick);
    // An image window's own frame menu closes it with the same key; two
    // owners of one key would leave it doing nothing.
    connect(MDIClient_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
      if (window && window->systemMenu()) DropKeys(window->systemMenu(), mnCloseImage_->shortcuts());
    });
  }
  QAction* adjust = FindAction(this, "mnAdustWindowSize");
  QAction* separator = InsertMenuItem(menuWindow_, adjust, "mnZoomSeparator", {}, {}, nullptr);
  separator->setSeparator(true);
  // Ctrl+= is where most keyboards have Ctrl++ without Shift.
  mnZoomIn_ = InsertMenuItem(menuWindow_, separator, "mnZoomIn", "Zoom &In",
                             StandardKeys(QKeySequence::ZoomIn, "Ctrl++")
                                 << QKeySequence(Qt::CTRL | Qt::Key_Equal),
                             commands_);
  mnZoomOut_ = InsertMenuItem(menuWindow_, mnZoomIn_, "mnZoomOut", "Zoom &Out",
                              StandardKeys(QKeySequence::ZoomOut, "Ctrl+-"), commands_);
  mnZoom1to1_ = InsertMenuItem(menuWindow_, mnZoomOut_, "mnZoom1to1", "Image scale &1:1",
                               {QKeySequence(Qt::CTRL | Qt::Key_1)}, commands_);
  connect(mnZoomIn_, &QAction::triggered, this, [this] { ZoomActiveWindow(true); });
  connect(mnZoomOut_, &QAction::triggered, this, [this] { ZoomActiveWindow(false); });
  connect(mnZoom1to1_, &QAction::triggered, this, &TfrmMDIParent::tbZoom1to1Click);
  ConnectLayerOperationsHelp();
  commands_->ObserveHighlighting(menuBar());
}

void TfrmMDIParent::mnCloseImageClick() {
  // The window's close question may keep it open.
  if (QMdiSubWindow* window = ActiveImageWindow()) window->close();
  UpdateEnabling();
}

// One zoom step of the active picture about the middle of its view, as a
// click of the zoom tool there would make.
void TfrmMDIParent::ZoomActiveWindow(bool in) {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  const QPoint middle =
      window->ClientToImage(QPoint(window->ClientWidth() / 2, window->ClientHeight() / 2));
  if (in)
    window->ZoomInStep();
  else
    window->ZoomOutStep();
  window->CenterOn(middle);
}

}  // namespace velmora
