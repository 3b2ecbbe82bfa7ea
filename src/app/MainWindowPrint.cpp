// The print commands: the active picture, or every picture in the order
// of the windows from front to back (the front one is the active image of
// the layout).

#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

#include "app/MainWindow.h"
#include "printing/PrintCommand.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

TPrintSource SourceOf(const TfrmMDIChild& window) {
  return {window.FileName(), window.Image()};
}

}  // namespace

void TfrmMDIParent::mnPrintImageClick() {
  const TfrmMDIChild* window = ActiveChild();
  if (!window) return;
  PrintImages(this, {SourceOf(*window)});
}

void TfrmMDIParent::mnPrintAllImagesClick() {
  if (!ActiveChild()) return;
  std::vector<TPrintSource> sources;
  const QList<QMdiSubWindow*> windows = MDIClient_->subWindowList(QMdiArea::StackingOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (const auto* child = qobject_cast<const TfrmMDIChild*>((*it)->widget()))
      sources.push_back(SourceOf(*child));
  PrintImages(this, sources);
}

}  // namespace velmora
