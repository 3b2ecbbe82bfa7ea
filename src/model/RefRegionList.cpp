/*
 * Covers lookup, one-per-kind reference replacement, the Active flag and colour numbering for a
 * list of marked rectangles. Every search runs in list order and the first match wins.
 * AddReference inserts at index 0, so FindKind returns the newest reference of a kind.
 */
#include "model/RefRegionList.h"

namespace velmora {

TRefRegion* TRefRegionList::FindKind(TRegionKind kind) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Kind == kind) return Items(i);
  return nullptr;
}

bool TRefRegionList::AddReference(std::unique_ptr<TRefRegion> region, TRect& oldRect) {
  if (!region) return false;
  bool replaced = false;
  // Only the first region of the kind is found and removed, then the new one takes index 0.
  if (const TRefRegion* old = FindKind(region->Kind)) {
    oldRect = TRect{old->Left, old->Top, old->Right, old->Bottom};
    RemoveItem(old);
    replaced = true;
  }
  Insert(0, std::move(region));
  return replaced;
}

TRefRegion* TRefRegionList::ClearActive() {
  TRefRegion* last = nullptr;
  // Every flag is cleared, not just the first set one, so several active items end up inactive.
  for (int i = 0; i < Count(); ++i) {
    TRefRegion* item = Items(i);
    if (item->Active) last = item;
    item->Active = false;
  }
  return last;
}

TRefRegion* TRefRegionList::SetActive(TRefRegion* region) {
  TRefRegion* previous = ClearActive();
  if (region) region->Active = true;
  // If `region` was already the active one, ClearActive returns it and the result is null.
  return previous != region ? previous : nullptr;
}

TRefRegion* TRefRegionList::GetActive() const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Active) return Items(i);
  return nullptr;
}

int TRefRegionList::NumberColorGroups(TRegionKind kind) {
  // With no item of `kind`, nothing is touched and no groups exist.
  if (!FindKind(kind)) return 0;
  // -1 marks an item as not yet numbered, so the loop below can tell leaders from items already
  // grouped.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Kind == kind) Items(i)->Group = -1;
  int group = 0;
  for (int first = 0; first < Count(); ++first) {
    const TRefRegion* leader = Items(first);
    if (leader->Kind != kind || leader->Group != -1) continue;
    const std::uint32_t color = leader->Color;
    // Starting at `first` is enough because any earlier item of this colour would already have
    // numbered it. For colours A, B, A the groups are 0, 1, 0 and the result is 2.
    for (int i = first; i < Count(); ++i) {
      TRefRegion* item = Items(i);
      if (item->Kind == kind && item->Color == color) item->Group = group;
    }
    ++group;
  }
  return group;
}

}  // namespace velmora
