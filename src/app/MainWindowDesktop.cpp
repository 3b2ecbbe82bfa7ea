// What the desktop expects of the main window: pictures from the command
// line and from drops open as "Open image..." opens them, and the usual
// keys (given by the command table) reach the commands.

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

void DropKeys(QMenu* menu, const QList<QKeySequence>& taken) {
  for (QAction* action : menu->actions()) {
    QList<QKeySequence> keys = action->shortcuts();
    if (keys.removeIf([&](const QKeySequence& key) { return taken.contains(key); }) > 0)
      action->setShortcuts(keys);
  }
}

}  // namespace

void TfrmMDIParent::OpenImageFiles(const QStringList& fileNames) {
  for (const QString& name : fileNames)
    // The folder counts as used: results of the picture are saved there.
    if (OpenImageFile(name)) lastPictureFolder_ = QFileInfo(name).absolutePath();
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
  // An image window's own frame menu closes it with the key of "Close
  // image"; two owners of one key would leave it doing nothing.
  connect(MDIClient_, &QMdiArea::subWindowActivated, this,
          [closeKeys = commands_->Action("mnCloseImage")->shortcuts()](QMdiSubWindow* window) {
            if (window && window->systemMenu()) DropKeys(window->systemMenu(), closeKeys);
          });
  ConnectLayerOperationsHelp();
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
