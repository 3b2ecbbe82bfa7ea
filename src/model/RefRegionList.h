#pragma once
// Rectangles marked on an image: reference regions and areas.

#include <cstdint>
#include <memory>

#include "imaging/Procs.h"
#include "model/MyList.h"

namespace velmora {

enum TRegionKind : std::uint8_t {
  rkBlack = 0,
  rkWhite = 1,
  rkGray = 2,
  rkColor = 3,
  rkInternalArea = 4,
  rkExternalArea = 5,
};

// One rectangle in image pixels, top-down, right and bottom exclusive,
// always normalised.
struct TRefRegion {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  TRegionKind Kind = rkBlack;
  // For rkColor: red in bits 0-7, green 8-15, blue 16-23.
  std::uint32_t Color = 0;
  // Assigned by NumberColorGroups; meaningless until then.
  std::int32_t Group = 0;
  bool Active = false;
};

// A new, inactive region of `kind` covering `rect` (taken as it is).
inline std::unique_ptr<TRefRegion> MakeRefRegion(const TRect& rect, TRegionKind kind,
                                                 std::uint32_t color = 0) {
  auto region = std::make_unique<TRefRegion>();
  region->Left = rect.Left;
  region->Top = rect.Top;
  region->Right = rect.Right;
  region->Bottom = rect.Bottom;
  region->Kind = kind;
  region->Color = color;
  return region;
}

class TRefRegionList : public TMyList<TRefRegion> {
 public:
  // The first region of `kind` in list order, or null.
  TRefRegion* FindKind(TRegionKind kind) const;

  // Adds a black, white or gray region so that at most one of each kind
  // exists: an older one of the same kind is released and its rectangle
  // returned through `oldRect`. The new region goes first. True when one was
  // replaced.
  bool AddReference(std::unique_ptr<TRefRegion> region, TRect& oldRect);

  // Clears every Active flag; returns the last item that had it, or null.
  TRefRegion* ClearActive();
  // Makes `region` the active one; returns the previously active item when
  // it is a different one, else null.
  TRefRegion* SetActive(TRefRegion* region);
  // The first active item, or null.
  TRefRegion* GetActive() const;

  // Numbers the distinct colours among the items of `kind` in the order of
  // their first members and stores the number in Group; returns how many.
  int NumberColorGroups(TRegionKind kind);
};

}  // namespace velmora
