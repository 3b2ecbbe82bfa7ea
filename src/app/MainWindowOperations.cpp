// Start, the gray conversion and the geometry commands on the active image
// window; the work itself lives in the processing control.

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QPointer>

#include "app/MainWindow.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/ImageResolution.h"
#include "control/ui/ImageSize.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// One change of a window's picture in place, recorded in the window's
// history: begun here, committed by Done (or by the window), abandoned
// when it goes out of scope unfinished.
class TRecordedChange {
 public:
  TRecordedChange(TfrmMDIChild* window, TChangeKind kind, bool record = true)
      : window_(record ? window : nullptr) {
    if (window_) window_->BeginChange(kind);
  }
  ~TRecordedChange() {
    if (window_) window_->AbandonChange();
  }
  TRecordedChange(const TRecordedChange&) = delete;
  TRecordedChange& operator=(const TRecordedChange&) = delete;
  void Done(const std::string& name) {
    if (window_) window_->CommitChange(name);
  }

 private:
  QPointer<TfrmMDIChild> window_;
};

const char* const kRotationNames[] = {"Rotate 90\u00B0", "Rotate 180\u00B0", "Rotate 270\u00B0"};

}  // namespace

void TfrmMDIParent::btStartClick() {
  TBusyScope busy(*host_);
  if (toolMode_ == tmCutFragment)
    CutFragment();
  else
    RunActiveOperation(ProgramConfig.LayerOperation);
}

void TfrmMDIParent::mnConvertToGrayClick() { RunActiveOperation(kOpConvertToGray); }

// A result written into the picture is a step of its history, named as the
// operation is named in the list (or in the menu).
void TfrmMDIParent::RunActiveOperation(int code) {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  const std::string name = code == kOpConvertToGray
                               ? std::string("Convert to Grayscale")
                               : cbx_LayerOperations_->itemText(code).toStdString();
  TRecordedChange change(window, TChangeKind::Pixels, !ProgramConfig.CreateNewWindow);
  TOperationResult result = RunOperation(&window->Document(), code, host_.get());
  if (!result.Succeeded) return;
  if (result.ResetGamma) ResetGamma();
  if (!result.NewImage.Empty()) {
    CreateImageWindow(result.NewImage.Release(), NextNewWindowName().toStdString(),
                      result.WhitePoint, result.BlackPoint)
        ->Document()
        .Metadata = window->Document().Metadata;
  } else {
    change.Done(name);
    window->viewport()->update();
  }
  EndBeforeAfter();
  UpdateEnabling();
}

// A geometry result: into a new "New %d" window, or in place of the
// window's picture under the next "New %d" name, as the step `name` of the
// window's history.
void TfrmMDIParent::PlaceGeometryResult(TfrmMDIChild* window, TGeometryOutcome& outcome,
                                        const std::string& name) {
  if (outcome.RepaintSource) window->viewport()->update();
  TResultWindows windows{
      [this] { return NextNewWindowName().toStdString(); },
      [this, window](TDibImage image, const std::string& name, TRGBPixel white,
                     TRGBPixel black) {
        // A result made from a photograph is still that photograph.
        CreateImageWindow(image, name, white, black)->Document().Metadata =
            window->Document().Metadata;
      },
      [window](TDibImage image, const std::string& name) { window->ReplaceImage(image, name); }};
  PlaceResult(window->Document(), outcome, windows);
  if (outcome.Succeeded && !outcome.NewWindow) window->CommitChange(name);
  EndBeforeAfter();
  UpdateEnabling();
}

void TfrmMDIParent::Rotate(int code) {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  TRecordedChange change(window, TChangeKind::Picture);
  TGeometryOutcome outcome = RotateCommand(&window->Document(), code, host_.get());
  PlaceGeometryResult(window, outcome, kRotationNames[code]);
}

void TfrmMDIParent::mnRotate90Click() { Rotate(kRotate90); }
void TfrmMDIParent::mnRotate180Click() { Rotate(kRotate180); }
void TfrmMDIParent::mnRotate270Click() { Rotate(kRotate270); }

void TfrmMDIParent::mnImageResizeClick() {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  const TBitmapInfoHeader& h = *window->Image().Header;
  std::int32_t width = 0, height = 0;
  if (!AskImageSize(this, h.biWidth, h.biHeight, h.biXPelsPerMeter, h.biYPelsPerMeter, width,
                    height))
    return;
  TRecordedChange change(window, TChangeKind::Picture);
  TGeometryOutcome outcome = ResizeCommand(&window->Document(), width, height, host_.get());
  PlaceGeometryResult(window, outcome, "Resize");
}

void TfrmMDIParent::mnResolutionClick() {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  std::int32_t x = 0, y = 0, newX = 0, newY = 0;
  ImageResolutionDpi(window->Document(), x, y);
  if (!AskResolution(this, x, y, newX, newY)) return;
  const TBitmapInfoHeader before = *window->Image().Header;
  TRecordedChange change(window, TChangeKind::Header);
  SetImageResolutionDpi(&window->Document(), newX, newY);
  const TBitmapInfoHeader& after = *window->Image().Header;
  // OK on the resolution the picture has already is no step.
  if (after.biXPelsPerMeter != before.biXPelsPerMeter ||
      after.biYPelsPerMeter != before.biYPelsPerMeter)
    change.Done("Resolution");
  UpdateEnabling();
}

void TfrmMDIParent::CutFragment() {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  TRecordedChange change(window, TChangeKind::Picture);
  TGeometryOutcome outcome = CutCommand(&window->Document(), host_.get());
  PlaceGeometryResult(window, outcome, "Cut fragment");
}

}  // namespace velmora
