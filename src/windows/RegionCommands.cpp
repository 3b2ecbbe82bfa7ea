#include "windows/RegionCommands.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "windows/MDIChild.h"
#include "windows/RegionLabels.h"

namespace velmora {
namespace {

// Qt pens are centred on the outline where the platform's are not quite;
// the pixels to spare cover the difference.
constexpr int kPenSpare = 2;

// Label of the kind, measured with room for three digits for colour regions.
QString WidestLabel(const TRefRegion& region) {
  switch (region.Kind) {
    case rkBlack:
      return "B";
    case rkWhite:
      return "W";
    case rkGray:
      return "G";
    case rkColor:
      return "100";
    default:
      return "A";
  }
}

bool HasInternalArea(const TRefRegionList& areas) {
  return areas.FindKind(rkInternalArea) != nullptr;
}

// Takes the active item out; its predecessor (or the new first item)
// becomes active and every item from there on is repainted, since colour
// numbers may have moved. `repaintDeleted` repaints what the item covered.
template <typename RepaintDeleted>
void DeleteActiveItem(TfrmMDIChild& window, TRefRegionList& list,
                      RepaintDeleted repaintDeleted) {
  const TRefRegion* active = list.GetActive();
  if (!active) return;
  const int index = list.IndexOf(active);
  const TRefRegion deleted = *active;
  list.DeleteItem(index);
  repaintDeleted(deleted);
  if (list.Count() == 0) return;
  const int next = std::max(index - 1, 0);
  list.SetActive(list.Items(next));
  for (int i = next; i < list.Count(); ++i) InvalidateRegion(window, *list.Items(i));
}

void DeleteEveryItem(TfrmMDIChild& window, TRefRegionList& list,
                     void (*deleteActive)(TfrmMDIChild&)) {
  while (list.Count() > 0) {
    // A list without an active item would never shrink.
    if (!list.GetActive()) list.SetActive(list.Items(list.Count() - 1));
    deleteActive(window);
  }
}

}  // namespace

void InvalidateRegion(TfrmMDIChild& window, const TRefRegion& region) {
  TRect c = window.ImageToClient(TRect{region.Left, region.Top, region.Right, region.Bottom});
  c = TRect{c.Left - 1, c.Top - 1, c.Right + 2, c.Bottom + 2};
  if (region.Kind == rkInternalArea) {
    c.Left -= 1;
    c.Top -= 1;
  }
  const QSize label = LabelSize(LabelFont(window), WidestLabel(region));
  if (label.width() > c.Right - c.Left) c.Right = c.Left + label.width() + 1;
  if (label.height() > c.Bottom - c.Top) c.Bottom = c.Top + label.height() + 1;
  window.viewport()->update(QRect(c.Left - kPenSpare, c.Top - kPenSpare,
                                  c.Right - c.Left + 2 * kPenSpare,
                                  c.Bottom - c.Top + 2 * kPenSpare));
}

void InvalidateWindow(TfrmMDIChild& window) { window.viewport()->update(); }

void DeleteActiveRegion(TfrmMDIChild& window) {
  DeleteActiveItem(window, window.Document().Regions,
                   [&window](const TRefRegion& deleted) { InvalidateRegion(window, deleted); });
}

void DeleteAllRegions(TfrmMDIChild& window) {
  DeleteEveryItem(window, window.Document().Regions, &DeleteActiveRegion);
}

void DeleteActiveArea(TfrmMDIChild& window) {
  TRefRegionList& areas = window.Document().Areas;
  DeleteActiveItem(window, areas, [&window, &areas](const TRefRegion& deleted) {
    // Without internal areas the hatching of the whole picture goes.
    if (HasInternalArea(areas))
      InvalidateRegion(window, deleted);
    else
      InvalidateWindow(window);
  });
}

void DeleteAllAreas(TfrmMDIChild& window) {
  TRefRegionList& areas = window.Document().Areas;
  if (areas.Count() == 0) return;
  areas.ClearItems();
  InvalidateWindow(window);
}

void InstallRegionMenuCommands(TfrmMDIChild& window) {
  QMenu* menu = window.ChildMenu();
  if (!menu) return;
  const auto connectItem = [&window, menu](const char* name, void (*command)(TfrmMDIChild&)) {
    if (QAction* item = menu->findChild<QAction*>(name))
      QObject::connect(item, &QAction::triggered, &window,
                       [&window, command] { command(window); });
  };
  connectItem("mn_DeleteActive", &DeleteActiveRegion);
  connectItem("mn_DeleteAll", &DeleteAllRegions);
  connectItem("mn_DeleteActiveArea", &DeleteActiveArea);
  connectItem("mn_DeleteAllAreas", &DeleteAllAreas);
}

void UpdateRegionMenuItems(TfrmMDIChild& window) {
  QMenu* menu = window.ChildMenu();
  if (!menu) return;
  const TImageDocument& document = window.Document();
  const auto enable = [menu](const char* name, bool enabled) {
    if (QAction* item = menu->findChild<QAction*>(name)) item->setEnabled(enabled);
  };
  enable("mn_DeleteActive", document.Regions.GetActive() != nullptr);
  enable("mn_DeleteAll", document.Regions.Count() > 0);
  enable("mn_DeleteActiveArea", document.Areas.GetActive() != nullptr);
  enable("mn_DeleteAllAreas", HasAreas(document));
}

}  // namespace velmora
