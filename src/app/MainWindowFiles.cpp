// Opening and saving pictures, and the image windows they live in.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/JPEGOption.h"
#include "app/MainWindow.h"

#include "app/ExampleRecorder.h"
#include "app/Messages.h"
#include "control/Configuration.h"
#include "control/ui/DesktopHost.h"
#include "engine/PicturePoints.h"
#include "imaging/FileMessages.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// Upper-case patterns too: file systems here tell "a.JPG" from "a.jpg".
// Opening takes the other usual spellings of JPEG and TIFF names; saving
// writes the three short ones. Both lists keep the same four entries, so a
// remembered filter index means the same in either.
const char* const kOpenFilters =
    "All formats (*.bmp *.jpg *.jpeg *.jpe *.tif *.tiff *.BMP *.JPG *.JPEG *.JPE *.TIF *.TIFF);;"
    "Bitmaps (*.bmp *.BMP);;JPEG (*.jpg *.jpeg *.jpe *.JPG *.JPEG *.JPE);;"
    "TIFF (*.tif *.tiff *.TIF *.TIFF)";
const char* const kSaveFilters =
    "All formats (*.bmp *.jpg *.tif *.BMP *.JPG *.TIF);;Bitmaps (*.bmp *.BMP);;"
    "JPEG (*.jpg *.JPG);;TIFF (*.tif *.TIF)";
constexpr int kCascadeSteps = 8;
constexpr int kCascadeOffset = 22;
constexpr int kNewWindowNames = 100;

std::filesystem::path ToPath(const QString& name) { return std::filesystem::path(name.toStdString()); }

// Switches the mouse cursor for the length of a file operation.
class ScopedCursor {
 public:
  explicit ScopedCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~ScopedCursor() { QApplication::restoreOverrideCursor(); }
};

// The remembered folder, or the user's home when it is gone.
QString StartFolder() {
  const QString folder = QString::fromStdString(ProgramConfig.ImagesFolder);
  return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString RunPictureDialog(QWidget* parent, bool save, int& filterIndex) {
  QFileDialog dialog(parent, save ? "Save image as" : "Open image", StartFolder(),
                     save ? kSaveFilters : kOpenFilters);
  dialog.setObjectName(save ? "svdlgStorePicture" : "opndlgLoadPicture");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("bmp");
  const QStringList filters = dialog.nameFilters();
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().first();
}

}  // namespace

TfrmMDIChild* TfrmMDIParent::ActiveChild() const {
  QMdiSubWindow* sub = ActiveImageWindow();
  return sub ? qobject_cast<TfrmMDIChild*>(sub->widget()) : nullptr;
}

TFileProgress TfrmMDIParent::FileProgress() {
  return {[this](const std::string& caption) { host_->BeginProgress(caption, true); },
          [this](float fraction) { return host_->Progress(fraction); },
          [this] { host_->EndProgress(); }};
}

QString TfrmMDIParent::AskPictureFileName(bool save, int& filterIndex) {
  if (pictureDialogHook_) return pictureDialogHook_(save, filterIndex);
  return RunPictureDialog(this, save, filterIndex);
}

void TfrmMDIParent::mnOpenClick() {
  emit OpenImageStarting();
  int filterIndex = ProgramConfig.OpenFilterIndex;
  const QString name = AskPictureFileName(false, filterIndex);
  if (!name.isEmpty()) {
    ProgramConfig.ImagesFolder = ToPath(name).parent_path().string();
    ProgramConfig.OpenFilterIndex = filterIndex;
    OpenImageFile(name);
  }
  emit OpenImageFinished(name);
}

bool TfrmMDIParent::OpenImageFile(const QString& fileName) {
  ScopedCursor cursor(Qt::BusyCursor);
  TOpenedPicture picture;
  TPicturePointCounter points;
  TFileProgress reading = FileProgress();
  points.WatchReading(reading);
  if (!ReadPictureFile(ToPath(fileName), reading, picture)) return false;
  TfrmMDIChild* window = CreateImageWindow(picture.Image, fileName.toStdString(),
                                           points.WhitePoint(), points.BlackPoint());
  window->Document().Metadata = std::move(picture.Metadata);
  window->SetSaved(true);
  window->SetFromFile(true);
  UpdateEnabling();
  return true;
}

TfrmMDIChild* TfrmMDIParent::CreateImageWindow(TDibImage image, const std::string& name,
                                               TRGBPixel whitePoint, TRGBPixel blackPoint) {
  if (MDIClient_->subWindowList().isEmpty()) {
    cascadeCounter_ = 0;
    newWindowCounter_ = 0;
    windowIdCounter_ = 0;
  }
  const QPoint position(kCascadeOffset * cascadeCounter_, kCascadeOffset * cascadeCounter_);
  cascadeCounter_ = (cascadeCounter_ + 1) % kCascadeSteps;
  TfrmMDIChild* window =
      TfrmMDIChild::CreateInArea(MDIClient_, &toolMode_, name, image, position);
  window->Document().WhitePoint = whitePoint;
  window->Document().BlackPoint = blackPoint;
  window->SetHistoryBudget(historyBudget_.get());
  window->SetId(windowIdCounter_++);
  connect(window, &TfrmMDIChild::PixelInfo, this,
          [this](int x, int y, quint8 red, quint8 green, quint8 blue) {
            ShowPixelReport(QString::asprintf("(%d,%d)   R:%d,G:%d,B:%d", x, y, red, green, blue));
          });
  connect(window, &TfrmMDIChild::SaveRequested, this, &TfrmMDIParent::SaveImageWindowAs);
  connect(window, &QWidget::windowTitleChanged, this, [this] { UpdateStatusPanels(); });
  connect(window, &TfrmMDIChild::ColorTaken, this, [this](quint32 color) {
    QCoreApplication::postEvent(this, new TMainWindowEvent(kMsgAddColor, color));
  });
  window->SetOnNotify([this](int code) { recorder_->OnNotify(code); });
  window->SetExampleRecording([this] { return recordingExample_; });
  if (MDIClient_->subWindowList().size() == 1) SetToolMode(toolMode_);
  return window;
}

QString TfrmMDIParent::NextNewWindowName() {
  const QString name = QString("New %1").arg(newWindowCounter_);
  newWindowCounter_ = (newWindowCounter_ + 1) % kNewWindowNames;
  return name;
}

void TfrmMDIParent::mnSaveAsClick() {
  if (TfrmMDIChild* window = ActiveChild()) SaveImageWindowAs(window);
}

void TfrmMDIParent::SaveImageWindowAs(TfrmMDIChild* window) {
  int filterIndex = ProgramConfig.SaveFilterIndex;
  const QString name = AskPictureFileName(true, filterIndex);
  if (name.isEmpty()) return;
  ProgramConfig.ImagesFolder = ToPath(name).parent_path().string();
  ProgramConfig.SaveFilterIndex = filterIndex;
  SaveImageFile(window, name);
}

bool TfrmMDIParent::AskJpegQuality(int& quality) {
  if (jpegOptionsHook_) return jpegOptionsHook_(quality);
  TJPEGOptions dialog(this);
  dialog.SetQuality(quality);
  if (dialog.exec() != QDialog::Accepted) return false;
  quality = dialog.Quality();
  return true;
}

bool TfrmMDIParent::SaveImageFile(TfrmMDIChild* window, const QString& fileName) {
  const std::filesystem::path path = ToPath(fileName);
  int quality = ProgramConfig.JpegQuality;
  if (PictureFormatOf(path) == TPictureFormat::None) {
    ShowError(FormatMessage(kMsgNotASaveName, path.string()));
    return false;
  }
  if (PictureFormatOf(path) == TPictureFormat::Jpeg) {
    if (!AskJpegQuality(quality)) return false;
    ProgramConfig.JpegQuality = static_cast<std::uint8_t>(quality);
  }
  ScopedCursor cursor(Qt::BusyCursor);
  if (!WritePictureFile(path, window->Image(), quality, FileProgress(),
                        &window->Document().Metadata))
    return false;
  ProgramConfig.ImagesFolder = path.parent_path().string();
  window->SetFileName(fileName.toStdString());
  window->UpdateCaption();
  window->SetSaved(true);
  return true;
}

}  // namespace velmora
