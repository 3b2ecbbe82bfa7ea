// Start, the gray conversion and the geometry commands on the active image
// window; the work itself lives in the processing control.

#include <QAbstractScrollArea>

#include "app/MainWindow.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/ImageResolution.h"
#include "control/ui/ImageSize.h"
#include "windows/MDIChild.h"

namespace velmora {

void TfrmMDIParent::btStartClick() {
  TBusyScope busy(*host_);
  if (toolMode_ == tmCutFragment)
    CutFragment();
  else
    RunActiveOperation(ProgramConfig.LayerOperation);
}

void TfrmMDIParent::mnConvertToGrayClick() { RunActiveOperation(kOpConvertToGray); }

void TfrmMDIParent::RunActiveOperation(int code) {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  TOperationResult result = RunOperation(&window->Document(), code, host_.get());
  if (!result.Succeeded) return;
  if (result.ResetGamma) ResetGamma();
  if (!result.NewImage.Empty())
    CreateImageWindow(result.NewImage.Release(), NextNewWindowName().toStdString(),
                      result.WhitePoint, result.BlackPoint)
        ->Document()
        .Metadata = window->Document().Metadata;
  else
    window->viewport()->update();
  UpdateEnabling();
}

// A geometry result: into a new "New %d" window, or in place of the
// window's picture under the next "New %d" name.
void TfrmMDIParent::PlaceGeometryResult(TfrmMDIChild* window, TGeometryOutcome& outcome) {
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
  UpdateEnabling();
}

void TfrmMDIParent::Rotate(int code) {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  TGeometryOutcome outcome = RotateCommand(&window->Document(), code, host_.get());
  PlaceGeometryResult(window, outcome);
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
  TGeometryOutcome outcome = ResizeCommand(&window->Document(), width, height, host_.get());
  PlaceGeometryResult(window, outcome);
}

void TfrmMDIParent::mnResolutionClick() {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  std::int32_t x = 0, y = 0, newX = 0, newY = 0;
  ImageResolutionDpi(window->Document(), x, y);
  if (AskResolution(this, x, y, newX, newY)) SetImageResolutionDpi(&window->Document(), newX, newY);
}

void TfrmMDIParent::CutFragment() {
  TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  TGeometryOutcome outcome = CutCommand(&window->Document(), host_.get());
  PlaceGeometryResult(window, outcome);
}

}  // namespace velmora
