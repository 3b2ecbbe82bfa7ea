#pragma once
// Repainting and deleting the regions and areas of an image window, and the
// window's popup-menu items that do it.

#include "model/ImageDocument.h"
#include "model/RefRegionList.h"

namespace velmora {

class TfrmMDIChild;

// Repaints one region or area with its label; only that part of the window.
void InvalidateRegion(TfrmMDIChild& window, const TRefRegion& region);
void InvalidateWindow(TfrmMDIChild& window);

// Deleting the active item makes its predecessor (or the new first item)
// active.
void DeleteActiveRegion(TfrmMDIChild& window);
void DeleteAllRegions(TfrmMDIChild& window);
void DeleteActiveArea(TfrmMDIChild& window);
void DeleteAllAreas(TfrmMDIChild& window);

// Connects the delete items of the window's popup menu to the commands
// above.
void InstallRegionMenuCommands(TfrmMDIChild& window);
// Enables each delete item when it has something to act on.
void UpdateRegionMenuItems(TfrmMDIChild& window);

// What the main window's controls follow.
inline bool HasAreas(const TImageDocument& document) { return document.Areas.Count() > 0; }
inline bool HasWhiteAndBlack(const TImageDocument& document) {
  return document.Regions.FindKind(rkWhite) && document.Regions.FindKind(rkBlack);
}
// Automatic correction applies to a picture as read, unless both references
// are marked by hand.
inline bool CanAutoCorrect(const TImageDocument& document) {
  return document.FromFile && !HasWhiteAndBlack(document);
}

}  // namespace velmora
