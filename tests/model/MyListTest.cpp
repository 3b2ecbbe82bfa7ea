/*
 * Exercises the owning list template TMyList with a record type that counts its live instances.
 * Deleting, removing and destroying the list must each free records. Bad indices, foreign or null
 * pointers and null adds must leave the list as it was. Move must shift the other records. A list
 * of this record type must neither save nor load.
 */
#include <gtest/gtest.h>

#include "model/MyList.h"
#include <sstream>

namespace velmora {
namespace {

// Adds one to alive on each construction and takes one off on each destruction, so a test can tell
// whether the list freed a record.
struct Counted {
  static inline int alive = 0;
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  ~Counted() { --alive; }
};

TEST(MyList, OwnsAndReleasesItsRecords) {
  Counted::alive = 0;
  {
    TMyList<Counted> list;
    for (int i = 0; i < 4; ++i) list.Add(std::make_unique<Counted>(i));
    list.DeleteItem(1);
    EXPECT_EQ(Counted::alive, 3);
    // After index 1 is deleted the values are 0, 2, 3; removing Items(0) frees value 0, so 2 moves
    // to the front.
    list.RemoveItem(list.Items(0));
    EXPECT_EQ(list.Items(0)->value, 2);
    EXPECT_EQ(Counted::alive, 2);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(MyList, IgnoresOutOfRangeIndicesAndForeignItems) {
  TMyList<Counted> list;
  list.Add(std::make_unique<Counted>(1));
  Counted stranger(9);
  list.DeleteItem(-1);
  list.DeleteItem(1);
  list.RemoveItem(&stranger);
  list.RemoveItem(nullptr);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(5), nullptr);
  EXPECT_EQ(list.Add(nullptr), nullptr);
  EXPECT_EQ(list.Count(), 1);
}

TEST(MyList, MoveShiftsTheOthers) {
  TMyList<Counted> list;
  for (int i = 0; i < 4; ++i) list.Add(std::make_unique<Counted>(i));
  // Record 0 is taken out and put back at index 2, so 0,1,2,3 becomes 1,2,0,3.
  list.Move(0, 2);
  std::vector<int> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.Items(i)->value);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 3}));
}

TEST(MyList, ScratchListIsNotStreamable) {
  TMyList<Counted> list;
  list.Add(std::make_unique<Counted>(1));
  std::stringstream stream;
  list.SaveToStream(stream);
  EXPECT_FALSE(stream.good());
  std::istringstream in(std::string("\x01\0\0\0", 4));
  // The load fails on these four bytes and still empties the list.
  EXPECT_FALSE(list.LoadFromStream(in));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace velmora
