/*
 * Checks the reference-region list. AddReference puts a region at the front and replaces any
 * earlier region of the same kind, reporting the old rectangle. The Active flag is kept on one
 * region through SetActive, GetActive and ClearActive. NumberColorGroups gives regions of one kind
 * group numbers by colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/RefRegionList.h"

namespace velmora {
namespace {

// Builds a 10 by 10 square with its top-left corner at (left, left).
std::unique_ptr<TRefRegion> Region(TRegionKind kind, std::int32_t left = 0,
                                   std::uint32_t color = 0) {
  auto region = std::make_unique<TRefRegion>();
  region->Kind = kind;
  region->Left = left;
  region->Top = left;
  region->Right = left + 10;
  region->Bottom = left + 10;
  region->Color = color;
  return region;
}

std::vector<TRegionKind> Kinds(const TRefRegionList& list) {
  std::vector<TRegionKind> kinds;
  for (int i = 0; i < list.Count(); ++i) kinds.push_back(list.Items(i)->Kind);
  return kinds;
}

TEST(RefRegionList, AddReferenceReplacesTheOldRegionOfItsKind) {
  TRefRegionList list;
  TRect oldRect{-1, -1, -1, -1};
  list.Add(Region(rkColor, 50));
  // The first white region replaces nothing: false is returned and oldRect is not written.
  EXPECT_FALSE(list.AddReference(Region(rkWhite, 5), oldRect));
  EXPECT_EQ(oldRect, (TRect{-1, -1, -1, -1}));
  // The second white region replaces the first, reports its square (5,5)-(15,15), and keeps the
  // count at 2.
  EXPECT_TRUE(list.AddReference(Region(rkWhite, 20), oldRect));
  EXPECT_EQ(oldRect, (TRect{5, 5, 15, 15}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Left, 20);
  EXPECT_FALSE(list.AddReference(Region(rkGray), oldRect));
  // Each reference goes to the front, so the newest kind comes first and the plain Add stays last.
  EXPECT_EQ(Kinds(list), (std::vector<TRegionKind>{rkGray, rkWhite, rkColor}));
  EXPECT_EQ(list.FindKind(rkBlack), nullptr);
  EXPECT_EQ(list.FindKind(rkColor), list.Items(2));
}

TEST(RefRegionList, ActiveRegion) {
  TRefRegionList list;
  TRefRegion* a = list.Add(Region(rkColor));
  TRefRegion* b = list.Add(Region(rkColor));
  EXPECT_EQ(list.GetActive(), nullptr);
  // SetActive returns the region that was active before, or null when there was none or it is the
  // same region.
  EXPECT_EQ(list.SetActive(a), nullptr);
  EXPECT_EQ(list.SetActive(a), nullptr);  // already active
  EXPECT_EQ(list.SetActive(b), a);
  EXPECT_FALSE(a->Active);
  EXPECT_EQ(list.GetActive(), b);
  a->Active = true;  // two set: ClearActive reports the last one
  EXPECT_EQ(list.ClearActive(), b);
  EXPECT_EQ(list.GetActive(), nullptr);
}

TEST(RefRegionList, NumberColorGroupsInOrderOfFirstMembers) {
  constexpr std::uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
  TRefRegionList list;
  list.Add(Region(rkWhite));
  for (std::uint32_t color : {red, blue, red, green}) list.Add(Region(rkColor, 0, color));
  list.Items(0)->Group = 77;
  // Colours of rkColor regions are numbered by first appearance: red 0, blue 1, green 2, giving 3
  // groups. The white region keeps its group 77.
  EXPECT_EQ(list.NumberColorGroups(rkColor), 3);
  std::vector<int> groups;
  for (int i = 1; i < list.Count(); ++i) groups.push_back(list.Items(i)->Group);
  EXPECT_EQ(groups, (std::vector<int>{0, 1, 0, 2}));
  EXPECT_EQ(list.Items(0)->Group, 77);
  // No gray regions, so no groups.
  EXPECT_EQ(list.NumberColorGroups(rkGray), 0);
}

}  // namespace
}  // namespace velmora
