/*
 * Checks the page-filling list's stream form: a 32-bit record count followed by fixed 20-byte
 * records. It covers round trips, loading a count larger than the data, deleting every record of
 * one page, and a file save that fails partway. A subclass that marks the stream bad after each
 * record shows that a failed SaveToFile leaves the earlier file byte for byte and leaves no second
 * file in the folder.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "StreamBytes.h"
#include "TempDir.h"
#include "model/PageFilling.h"

namespace velmora {
namespace {

using testing::Int32Bytes;
using testing::SavedBytes;

// Fields go in aggregate order: left, -2 as Top, left + 100, 300, then page as PageIndex.
void AddFilling(TPageFilling& list, std::int32_t left, std::int32_t page) {
  list.Add(std::make_unique<TPageFillingItem>(
      TPageFillingItem{left, -2, left + 100, 300, page}));
}

std::vector<std::int32_t> Lefts(const TPageFilling& list) {
  std::vector<std::int32_t> lefts;
  for (int i = 0; i < list.Count(); ++i) lefts.push_back(list.Items(i)->Left);
  return lefts;
}

TEST(PageFilling, StreamIsCountAndTwentyByteRecords) {
  TPageFilling list;
  AddFilling(list, 7, 3);
  // 4 count bytes plus five 4-byte little-endian fields make 24 bytes.
  const std::string bytes = SavedBytes(list);
  EXPECT_EQ(bytes, Int32Bytes(1) + Int32Bytes(7) + Int32Bytes(-2) + Int32Bytes(107) +
                       Int32Bytes(300) + Int32Bytes(3));
  std::istringstream in(bytes);
  TPageFilling loaded;
  ASSERT_TRUE(loaded.LoadFromStream(in));
  EXPECT_EQ(loaded.Items(0)->Top, -2);
  EXPECT_EQ(loaded.Items(0)->PageIndex, 3);
}

TEST(PageFilling, HugeCountInShortFileFailsKeepingWholeRecords) {
  // The count claims far more records than follow. Five fields make one whole record and the lone
  // sixth field is dropped, so the load fails with one record kept.
  std::string bytes = Int32Bytes(0x7FFFFFFF);
  for (int i = 0; i < 5; ++i) bytes += Int32Bytes(i);
  bytes += Int32Bytes(9);  // a cut second record
  std::istringstream in(bytes);
  TPageFilling list;
  EXPECT_FALSE(list.LoadFromStream(in));
  EXPECT_EQ(list.Count(), 1);
}

TEST(PageFilling, DeletePageKeepsTheOthersInOrder) {
  TPageFilling list;
  for (auto [left, page] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}})
    AddFilling(list, left, page);
  // Drops the records with lefts 2 and 4, which are on page 1; the others keep their relative
  // order.
  list.DeletePage(1);
  EXPECT_EQ(Lefts(list), (std::vector<std::int32_t>{1, 3, 5}));
}

// A disk that fails in the middle of the list.
class FailingPageFilling : public TPageFilling {
 protected:
  // The base class writes the record first, then the stream is marked bad, so a save of two
  // records fails after the first.
  void WriteItem(std::ostream& out, const TPageFillingItem& item) override {
    TPageFilling::WriteItem(out, item);
    out.setstate(std::ios::badbit);
  }
};

TEST(PageFilling, FailedSaveKeepsThePreviousFile) {
  testing::TempDir dir;
  TPageFilling list;
  AddFilling(list, 1, 0);
  ASSERT_TRUE(list.SaveToFile(dir / "Velmora.prn"));
  const auto before = testing::ReadAllBytes(dir / "Velmora.prn");
  // One record: a 4-byte count plus 20 bytes.
  EXPECT_EQ(before.size(), 24u);
  FailingPageFilling failing;
  AddFilling(failing, 2, 0);
  AddFilling(failing, 3, 0);
  EXPECT_FALSE(failing.SaveToFile(dir / "Velmora.prn"));
  EXPECT_EQ(testing::ReadAllBytes(dir / "Velmora.prn"), before);
  // Only the first file remains, so the failed save left no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace velmora
