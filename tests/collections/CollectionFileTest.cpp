/*
 * Tests the collection file reader and writer and the seeding of a user's collection folder.
 * Written files are checked byte for byte against a hand-built layout, and reading them back
 * clears each colour's selection. Damaged files end in a defined outcome and a known list size. A
 * failed write keeps what was on disk and leaves no stray file, seeding copies only .col files and
 * only into a folder without collections, and the shipped starter collection reads and rewrites to
 * identical bytes.
 */
#include "collections/CollectionFile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"

namespace velmora {
namespace {

using testing::ReadAllBytes;
using testing::TempDir;
using testing::WriteAllBytes;
using Bytes = std::vector<unsigned char>;

// The header every collection file starts with: a length of 7 as four little-endian bytes, then
// those seven characters.
Bytes MagicBytes() { return {7, 0, 0, 0, 'M', 'Q', 'V', '0', '0', '0', '1'}; }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The list takes ownership of each colour through the unique_ptr it is handed.
void AddColor(TRefColorList& list, std::uint8_t r, std::uint8_t g, std::uint8_t b,
              std::string name, bool selected = false) {
  auto color = std::make_unique<TRefColor>();
  color->Selected = selected;
  color->Red = r;
  color->Green = g;
  color->Blue = b;
  color->Name = std::move(name);
  list.Add(std::move(color));
}

TEST(CollectionFileTest, WritesMagicCountAndColoursByteForByte) {
  TempDir dir;
  TRefColorList list;
  AddColor(list, 1, 2, 3, "ab", true);
  AddColor(list, 255, 0, 128, "");
  ASSERT_EQ(WriteCollectionFile(dir / "a.col", list), TCollectionWrite::Saved);
  // After the header comes the count, 2, as four little-endian bytes. Each colour is a selected
  // byte, red, green, blue, then its name as a four-byte length and its characters: 1,1,2,3 with
  // length 2 and "ab", then 0,255,0,128 with length 0 and no characters.
  const Bytes expected = Concat(MagicBytes(), {2, 0, 0, 0,                          //
                                               1, 1, 2, 3, 2, 0, 0, 0, 'a', 'b',    //
                                               0, 255, 0, 128, 0, 0, 0, 0});
  EXPECT_EQ(ReadAllBytes(dir / "a.col"), expected);
}

TEST(CollectionFileTest, ReadsColoursBackUnselected) {
  TempDir dir;
  TRefColorList list;
  // The name holds a carriage return and line feed, which must survive the round trip; the colour
  // is written selected but must read back unselected.
  AddColor(list, 10, 20, 30, "Sky\r\nclear", true);
  ASSERT_EQ(WriteCollectionFile(dir / "a.col", list), TCollectionWrite::Saved);
  TRefColorList read;
  ASSERT_EQ(ReadCollectionFile(dir / "a.col", read), TCollectionRead::Loaded);
  ASSERT_EQ(read.Count(), 1);
  EXPECT_FALSE(read.Items(0)->Selected);
  EXPECT_EQ(read.Items(0)->Blue, 30);
  EXPECT_EQ(read.Items(0)->Name, "Sky\r\nclear");
}

TEST(CollectionFileTest, AMissingFileLeavesTheListAlone) {
  TempDir dir;
  TRefColorList list;
  AddColor(list, 1, 1, 1, "kept");
  // NotFound differs from ReadError below: here the colour already in the list stays.
  EXPECT_EQ(ReadCollectionFile(dir / "missing.col", list), TCollectionRead::NotFound);
  EXPECT_EQ(list.Count(), 1);
}

// what labels the case in failure messages, bytes is the whole file, result is the expected
// outcome and colours is the list size expected afterwards.
struct DamagedCase {
  const char* what;
  Bytes bytes;
  TCollectionRead result;
  int colours;
};

class DamagedCollectionTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCollectionTest, GivesTheOutcomeWithoutReadingPastTheEnd) {
  const DamagedCase& c = GetParam();
  TempDir dir;
  WriteAllBytes(dir / "bad.col", c.bytes);
  TRefColorList list;
  // The list starts with one colour, so the expected counts show that every outcome in these cases
  // replaces it: ReadError leaves the list empty, and Loaded leaves only the complete colours that
  // were read.
  AddColor(list, 9, 9, 9, "before");
  EXPECT_EQ(ReadCollectionFile(dir / "bad.col", list), c.result) << c.what;
  EXPECT_EQ(list.Count(), c.colours) << c.what;
}

// A damaged header gives ReadError. A damaged body still gives Loaded with the colours read before
// the damage: a huge count over one complete colour keeps that one, and a name length beyond the
// file keeps none.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCollectionTest,
    ::testing::Values(
        DamagedCase{"empty file", {}, TCollectionRead::ReadError, 0},
        DamagedCase{"another magic",
                    {7, 0, 0, 0, 'Q', 'V', 'C', '0', '0', '3', '7', 0, 0, 0, 0},
                    TCollectionRead::ReadError, 0},
        DamagedCase{"huge magic length", {0xFF, 0xFF, 0xFF, 0x7F, 'M', 'Q'},
                    TCollectionRead::ReadError, 0},
        DamagedCase{"magic cut short", {7, 0, 0, 0, 'M', 'Q', 'V'},
                    TCollectionRead::ReadError, 0},
        DamagedCase{"no count", MagicBytes(), TCollectionRead::Loaded, 0},
        DamagedCase{"count beyond the colours",
                    Concat(MagicBytes(), {0xFF, 0xFF, 0xFF, 0x7F, 0, 1, 2, 3, 0, 0, 0, 0}),
                    TCollectionRead::Loaded, 1},
        DamagedCase{"name longer than the file",
                    Concat(MagicBytes(), {1, 0, 0, 0, 0, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0x7F, 'x'}),
                    TCollectionRead::Loaded, 0},
        DamagedCase{"negative count", Concat(MagicBytes(), {0xFF, 0xFF, 0xFF, 0xFF}),
                    TCollectionRead::Loaded, 0}));

TEST(CollectionFileTest, AFolderThatDoesNotExistCannotBeCreated) {
  TempDir dir;
  TRefColorList list;
  EXPECT_EQ(WriteCollectionFile(dir / "no" / "such.col", list), TCollectionWrite::NotCreated);
}

// The loop checks that busy.col is the only entry left in the folder, so no temporary file written
// beside the target may remain.
TEST(CollectionFileTest, AFailedWriteKeepsWhatWasThere) {
  TempDir dir;
  // A folder in the place of the file: the finished file cannot replace it.
  std::filesystem::create_directories(dir / "busy.col" / "inside");
  TRefColorList list;
  AddColor(list, 1, 2, 3, "x");
  EXPECT_EQ(WriteCollectionFile(dir / "busy.col", list), TCollectionWrite::WriteError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.col" / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename(), "busy.col") << "a temporary file was left behind";
}

TEST(CollectionFolderTest, AnEmptyUserFolderReceivesTheShippedCollections) {
  TempDir shipped;
  TempDir user;
  WriteAllBytes(shipped / "Starter.col", MagicBytes());
  // notes.txt is there to show that only .col files are copied.
  WriteAllBytes(shipped / "notes.txt", {'x'});
  SeedCollectionFolder(shipped.Path(), user.Path());
  EXPECT_EQ(ReadAllBytes(user / "Starter.col"), MagicBytes());
  EXPECT_FALSE(std::filesystem::exists(user / "notes.txt"));
}

TEST(CollectionFolderTest, AUserFolderWithCollectionsIsLeftAlone) {
  TempDir shipped;
  TempDir user;
  WriteAllBytes(shipped / "Starter.col", MagicBytes());
  // One existing .col file is enough to make seeding copy nothing.
  WriteAllBytes(user / "Mine.col", MagicBytes());
  SeedCollectionFolder(shipped.Path(), user.Path());
  EXPECT_FALSE(std::filesystem::exists(user / "Starter.col"));
}

TEST(StarterCollectionTest, LoadsAndSavesToTheSameBytes) {
  // The build supplies this path to the shipped file.
  const std::filesystem::path starter = VELMORA_STARTER_COLLECTION;
  TRefColorList list;
  ASSERT_EQ(ReadCollectionFile(starter, list), TCollectionRead::Loaded);
  ASSERT_GE(list.Count(), 20);
  EXPECT_EQ(list.Items(0)->Name, "Neutral white\r\nPaper, a white card");
  EXPECT_EQ(list.Items(0)->Red, 243);
  std::ostringstream again;
  // Reading clears Selected, so identical bytes also require every colour in the shipped file to
  // be stored unselected.
  ASSERT_TRUE(WriteCollectionStream(again, list));
  const std::string written = again.str();
  EXPECT_EQ(Bytes(written.begin(), written.end()), ReadAllBytes(starter));
}

}  // namespace
}  // namespace velmora
