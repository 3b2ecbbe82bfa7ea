// Opening and saving pictures, and the image windows they live in.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStandardPaths>

#include "app/JPEGOption.h"
#include "app/MainWindow.h"
#include "app/WebPOption.h"

#include "app/ExamplePlayer.h"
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
// Opening takes the other usual spellings of JPEG and TIFF names and the
// HEIF and AVIF pictures that are only read; saving writes the short ones.
// Both lists begin with the same six entries, so a remembered filter index
// means the same in either.
const char* const kOpenFilters =
    "All formats (*.bmp *.jpg *.jpeg *.jpe *.tif *.tiff *.png *.webp *.heic *.heif *.hif *.avif "
    "*.BMP *.JPG *.JPEG *.JPE *.TIF *.TIFF *.PNG *.WEBP *.HEIC *.HEIF *.HIF *.AVIF);;"
    "Bitmaps (*.bmp *.BMP);;JPEG (*.jpg *.jpeg *.jpe *.JPG *.JPEG *.JPE);;"
    "TIFF (*.tif *.tiff *.TIF *.TIFF);;PNG (*.png *.PNG);;WebP (*.webp *.WEBP);;"
    "HEIF (*.heic *.heif *.hif *.HEIC *.HEIF *.HIF);;AVIF (*.avif *.AVIF)";
const char* const kSaveFilters =
    "All formats (*.bmp *.jpg *.tif *.png *.webp *.BMP *.JPG *.TIF *.PNG *.WEBP);;"
    "Bitmaps (*.bmp *.BMP);;JPEG (*.jpg *.JPG);;TIFF (*.tif *.TIF);;PNG (*.png *.PNG);;"
    "WebP (*.webp *.WEBP)";
// Each new window starts this many pixels further right and down than the last, over eight places:
// the counter runs 0 to 7, so offsets go 0, 22, …, 154, and the ninth window is back at the
// corner.
constexpr int kCascadeSteps = 8;
constexpr int kCascadeOffset = 22;
// Unsaved windows are named "New 0" to "New 99"; after "New 99" the names start again at "New 0".
constexpr int kNewWindowNames = 100;
// A later status message replaces this one before the ten seconds are up.
constexpr int kDroppedPartsMessageTime = 10000;  // milliseconds

// Every file name handed to the picture readers and writers and to RememberPictureFolder goes
// through here.
std::filesystem::path ToPath(const QString& name) { return std::filesystem::path(name.toStdString()); }

// Switches the mouse cursor for the length of a file operation.
class ScopedCursor {
 public:
  // Qt keeps override cursors on a stack; the destructor pops this one on every way out of the
  // scope, including the early returns when a read or a write fails.
  explicit ScopedCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~ScopedCursor() { QApplication::restoreOverrideCursor(); }
};

// filterIndex counts from 1, in and out. An index outside the list, such as 0, keeps the dialog's
// first filter. A cancel returns an empty name and leaves the index as it was.
QString RunPictureDialog(QWidget* parent, bool save, const QString& folder, int& filterIndex) {
  QFileDialog dialog(parent, save ? "Save image as" : "Open image", folder,
                     save ? kSaveFilters : kOpenFilters);
  dialog.setObjectName(save ? "svdlgStorePicture" : "opndlgLoadPicture");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // In a save, a name typed without an extension gets this one, so "photo" becomes "photo.bmp".
  dialog.setDefaultSuffix("bmp");
  const QStringList filters = dialog.nameFilters();
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  // An empty result is how every caller learns that nothing was chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // A filter not found in the list gives indexOf −1, stored as 0, which the range check above then
  // ignores. Choosing "JPEG", third in the list, stores 3.
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().first();
}

std::string OpenAllPagesQuestion(const QString& fileName, int pages) {
  return QString("%1 holds %2 pages. Open every page in a window of its own?\n"
                 "(No opens the first page only.)")
      .arg(QFileInfo(fileName).fileName())
      .arg(pages)
      .toStdString();
}

// Later pages of a file are named after it; only the first page stands
// for the file itself.
std::string PageWindowName(const QString& fileName, int page, int pages) {
  // For example "scan.tif (page 2 of 5)".
  return QString("%1 (page %2 of %3)").arg(fileName).arg(page).arg(pages).toStdString();
}

// The first of `folders` that exists (and can be written, for a save).
QString FirstUsableFolder(const QStringList& folders, bool writable) {
  // Candidates are tried in the order given. Empty entries, such as a folder not yet used in this
  // run, are skipped.
  for (const QString& folder : folders) {
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isDir() && (!writable || info.isWritable()))
      return info.absoluteFilePath();
  }
  // When nothing qualifies, home is returned without the writable check.
  return QDir::homePath();
}

}  // namespace

// Null when no image window is active or its widget is not a TfrmMDIChild.
TfrmMDIChild* TfrmMDIParent::ActiveChild() const {
  QMdiSubWindow* sub = ActiveImageWindow();
  return sub ? qobject_cast<TfrmMDIChild*>(sub->widget()) : nullptr;
}

// Bundles begin, step and end callbacks that forward to host_. The step callback hands back
// whatever host_->Progress returns, so the reader or writer gets that answer.
TFileProgress TfrmMDIParent::FileProgress() {
  return {[this](const std::string& caption) { host_->BeginProgress(caption, true); },
          [this](float fraction) { return host_->Progress(fraction); },
          [this] { host_->EndProgress(); }};
}

QString TfrmMDIParent::AskPictureFileName(bool save, int& filterIndex,
                                         const TfrmMDIChild* window) {
  // When the hook is set it replaces the dialog entirely, with the same filterIndex contract, and
  // no starting folder is worked out.
  if (pictureDialogHook_) return pictureDialogHook_(save, filterIndex);
  return RunPictureDialog(this, save, PictureDialogFolder(save, window), filterIndex);
}

// A save starts where the picture is, where a typed name can be written:
// its own folder, else the last folder used in this run or remembered from
// before, else the user's pictures or home. An open starts in the last
// folder used.
QString TfrmMDIParent::PictureDialogFolder(bool save, const TfrmMDIChild* window) const {
  const QString remembered = QString::fromStdString(ProgramConfig.ImagesFolder);
  QStringList folders;
  if (save && window) {
    const QString name = QString::fromStdString(window->FileName());
    // Only a name holding '/' yields a folder; a bare window name adds nothing.
    if (name.contains('/')) folders << QFileInfo(name).absolutePath();
  }
  folders << lastPictureFolder_ << remembered;
  // Only a save falls back to the pictures folder; an open with no usable folder starts at home.
  if (save) folders << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return FirstUsableFolder(folders, save);
}

// Setting both the configuration and this run's folder makes the next open or save dialog start
// beside this file.
void TfrmMDIParent::RememberPictureFolder(const std::filesystem::path& fileName) {
  ProgramConfig.ImagesFolder = fileName.parent_path().string();
  lastPictureFolder_ = QString::fromStdString(ProgramConfig.ImagesFolder);
}

void TfrmMDIParent::mnOpenClick() {
  // The two signals bracket the command even when it is cancelled; in that case Finished carries
  // an empty name.
  emit OpenImageStarting();
  int filterIndex = ProgramConfig.OpenFilterIndex;
  const QString name = AskPictureFileName(false, filterIndex);
  if (!name.isEmpty()) {
    // The folder and filter are kept as soon as a name is chosen, before the open, so they stay
    // even if the read fails.
    RememberPictureFolder(ToPath(name));
    ProgramConfig.OpenFilterIndex = filterIndex;
    OpenImageFile(name);
  }
  emit OpenImageFinished(name);
}

// True once the first page is open, even when a later page fails and stops the rest.
// OpenPicturePage sets pages from page 1.
bool TfrmMDIParent::OpenImageFile(const QString& fileName) {
  ScopedCursor cursor(Qt::BusyCursor);
  int pages = 1;
  if (!OpenPicturePage(fileName, 1, pages)) return false;
  // Examples record and play files, not pages: they keep to the first.
  if (pages > 1 && !recordingExample_ && !player_->Playing() &&
      AppMessageBox(OpenAllPagesQuestion(fileName, pages), kCaptionConfirmation,
                    MB_YESNO | MB_ICONQUESTION) == IDYES)
    for (int page = 2; page <= pages; ++page)
      if (!OpenPicturePage(fileName, page, pages)) break;
  return true;
}

bool TfrmMDIParent::OpenPicturePage(const QString& fileName, int page, int& pages) {
  TOpenedPicture picture;
  TPicturePointCounter points;
  TFileProgress reading = FileProgress();
  points.WatchReading(reading);
  // On a failed read no window is made and pages is left unchanged.
  if (!ReadPictureFile(ToPath(fileName), reading, picture, page)) return false;
  if (page == 1) pages = picture.Pages;
  const std::string name =
      page == 1 ? fileName.toStdString() : PageWindowName(fileName, page, pages);
  TfrmMDIChild* window =
      CreateImageWindow(picture.Image, name, points.WhitePoint(), points.BlackPoint());
  // The note is built from picture.Metadata, so it must come before that metadata is moved into
  // the document below.
  if (!picture.Metadata.Dropped.empty())
    StatusBar_->showMessage(QString::fromStdString(DroppedPartsNote(picture.Metadata, name)),
                            kDroppedPartsMessageTime);
  window->Document().Metadata = std::move(picture.Metadata);
  // A freshly read picture counts as saved, so closing it right away asks nothing.
  window->SetSaved(true);
  window->SetFromFile(true);
  UpdateEnabling();
  return true;
}

TfrmMDIChild* TfrmMDIParent::CreateImageWindow(TDibImage image, const std::string& name,
                                               TRGBPixel whitePoint, TRGBPixel blackPoint) {
  // With no windows left, all three counters restart: the cascade returns to the corner, names
  // restart at "New 0" and ids restart at 0.
  if (MDIClient_->subWindowList().isEmpty()) {
    cascadeCounter_ = 0;
    newWindowCounter_ = 0;
    windowIdCounter_ = 0;
  }
  // The third window after a restart has counter 2 and is placed at (44, 44).
  const QPoint position(kCascadeOffset * cascadeCounter_, kCascadeOffset * cascadeCounter_);
  cascadeCounter_ = (cascadeCounter_ + 1) % kCascadeSteps;
  TfrmMDIChild* window =
      TfrmMDIChild::CreateInArea(MDIClient_, &toolMode_, name, image, position);
  window->Document().WhitePoint = whitePoint;
  window->Document().BlackPoint = blackPoint;
  // All windows draw on the one budget made in CreateHistory, so the memory reclaimer can drop
  // steps from any of them.
  window->SetHistoryBudget(historyBudget_.get());
  // Ids only grow while some window stays open; after a restart they repeat earlier ones.
  window->SetId(windowIdCounter_++);
  connect(window, &TfrmMDIChild::PixelInfo, this,
          [this, window](int x, int y, quint8 red, quint8 green, quint8 blue) {
            // The panel belongs to the active window.
            if (window != ActiveChild()) return;
            // Recording the owner after showing ties the report to the window that produced it.
            ShowPixelReport(QString::asprintf("(%d,%d)   R:%d,G:%d,B:%d", x, y, red, green, blue));
            pixelReportOwner_ = window;
          });
  connect(window, &TfrmMDIChild::SaveRequested, this, &TfrmMDIParent::SaveImageWindowAs);
  connect(window, &QWidget::windowTitleChanged, this, [this] { UpdateStatusPanels(); });
  connect(window, &TfrmMDIChild::ColorTaken, this, [this](quint32 color) {
    // Posting defers the colour to the main window's event loop instead of handling it inside the
    // child's signal.
    QCoreApplication::postEvent(this, new TMainWindowEvent(kMsgAddColor, color));
  });
  window->SetOnNotify([this](int code) { recorder_->OnNotify(code); });
  window->SetExampleRecording([this] { return recordingExample_; });
  // Only the first window of an empty area applies the current tool mode here.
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

// A cancel changes nothing. The folder is remembered here and again after a successful write.
void TfrmMDIParent::SaveImageWindowAs(TfrmMDIChild* window) {
  int filterIndex = ProgramConfig.SaveFilterIndex;
  const QString name = AskPictureFileName(true, filterIndex, window);
  if (name.isEmpty()) return;
  RememberPictureFolder(ToPath(name));
  ProgramConfig.SaveFilterIndex = filterIndex;
  SaveImageFile(window, name);
}

// The hook, when set, replaces the dialog. A cancel returns false and leaves quality untouched.
bool TfrmMDIParent::AskJpegQuality(int& quality) {
  if (jpegOptionsHook_) return jpegOptionsHook_(quality);
  TJPEGOptions dialog(this);
  dialog.SetQuality(quality);
  if (dialog.exec() != QDialog::Accepted) return false;
  quality = dialog.Quality();
  return true;
}

// Same contract as AskJpegQuality, for both values.
bool TfrmMDIParent::AskWebpOptions(int& quality, bool& lossless) {
  if (webpOptionsHook_) return webpOptionsHook_(quality, lossless);
  TWebPOptions dialog(this);
  dialog.SetQuality(quality);
  dialog.SetLossless(lossless);
  if (dialog.exec() != QDialog::Accepted) return false;
  quality = dialog.Quality();
  lossless = dialog.Lossless();
  return true;
}

// The format comes from the name alone. JPEG asks for a quality; WebP asks for a quality and
// lossless. Any other known format writes with the stored JPEG quality and the run's lossless
// choice.
bool TfrmMDIParent::SaveImageFile(TfrmMDIChild* window, const QString& fileName) {
  const std::filesystem::path path = ToPath(fileName);
  const TPictureFormat format = PictureFormatOf(path);
  int quality = ProgramConfig.JpegQuality;
  bool lossless = webpLossless_;
  if (format == TPictureFormat::None) {
    ShowError(FormatMessage(kMsgNotASaveName, path.string()));
    return false;
  }
  if (format == TPictureFormat::Jpeg && !AskJpegQuality(quality)) return false;
  if (format == TPictureFormat::Webp) {
    if (!AskWebpOptions(quality, lossless)) return false;
    // The lossless choice lasts for this run only; the quality goes into the configuration below.
    webpLossless_ = lossless;
  }
  // The WebP quality is stored in the same configuration field as the JPEG one, so each save
  // starts from whichever was chosen last.
  ProgramConfig.JpegQuality = static_cast<std::uint8_t>(quality);
  ScopedCursor cursor(Qt::BusyCursor);
  // On a failed write the window keeps its old name and saved state.
  if (!WritePictureFile(path, window->Image(), {quality, lossless}, FileProgress(),
                        &window->Document().Metadata))
    return false;
  RememberPictureFolder(path);
  window->SetFileName(fileName.toStdString());
  window->UpdateCaption();
  window->SetSaved(true);
  return true;
}

}  // namespace velmora
