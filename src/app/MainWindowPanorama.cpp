// Image > Panorama...: the pictures of all image windows glued into a new
// one in the panorama dialog.

#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <vector>

#include "app/MainWindow.h"
#include "imaging/FileMessages.h"
#include "panorama/Panorama.h"
#include "panorama/PanoramaCompose.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

namespace velmora {

void TfrmMDIParent::mnPanoramaClick() {
  std::vector<TPanoramaEntry> entries;
  for (QMdiSubWindow* sub : MDIClient_->subWindowList(QMdiArea::CreationOrder)) {
    const auto* child = qobject_cast<TfrmMDIChild*>(sub->widget());
    if (!child || !child->Image().Header) continue;
    entries.push_back({std::filesystem::path(child->FileName()).filename().string(), child->Image()});
  }
  if (entries.empty()) return;
  // The dialog only borrows the pictures; they stay with their windows.
  TPanoramaForm form(this);
  form.SetImages(entries);
  if (form.exec() != QDialog::Accepted) return;
  TDibImage image;
  const int result = form.BuildPanorama(image);
  if (result == kPanoramaOutOfMemory) {
    ShowError(kMsgOutOfMemory);
  } else if (result == kPanoramaDone) {
    CreateImageWindow(image, NextNewWindowName().toStdString(), MakeRGB(255, 255, 255),
                      MakeRGB(0, 0, 0));
    UpdateEnabling();
  }
}

}  // namespace velmora
