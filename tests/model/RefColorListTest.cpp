/*
 * Checks the reference-colour list's stream and file format, its loading of hostile data, and its
 * selection helpers. Each colour is a selected byte, the red, green and blue bytes, a 32-bit name
 * length and the name bytes, all after a 32-bit count. Loading replaces the current contents even
 * when it fails, keeps only colours that were read whole, and never leaves null entries. Selection
 * is a flag on each colour that the Get, Delete and Clear helpers scan for.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "StreamBytes.h"
#include "TempDir.h"
#include "model/RefColorList.h"

namespace velmora {
namespace {

using testing::Bytes;
using testing::Int32Bytes;
using testing::SavedBytes;

// Green and blue are fixed at 2 and 3, so only red and the name tell colours apart.
TRefColor* AddColor(TRefColorList& list, int red, std::string name = {}, bool selected = false) {
  auto color = std::make_unique<TRefColor>();
  color->Red = static_cast<std::uint8_t>(red);
  color->Green = 2;
  color->Blue = 3;
  color->Name = std::move(name);
  color->Selected = selected;
  return list.Add(std::move(color));
}

TEST(RefColorList, EmptyListIsFourZeroBytes) {
  TRefColorList list;
  EXPECT_EQ(SavedBytes(list), Bytes({0, 0, 0, 0}));
  AddColor(list, 1);
  // The colour added above is dropped: a load replaces what the list held.
  std::istringstream in(Bytes({0, 0, 0, 0}));
  EXPECT_TRUE(list.LoadFromStream(in));
  EXPECT_EQ(list.Count(), 0);
}

TEST(RefColorList, ItemFormat) {
  TRefColorList list;
  AddColor(list, 1);
  AddColor(list, 0xAB, "Skin", true);
  // Unnamed first colour: flag 0, bytes 1,2,3, length 0. Named second colour: flag 1, 0xAB,2,3,
  // length 4, then the four name bytes.
  const std::string expected = Int32Bytes(2) + Bytes({0, 1, 2, 3}) + Int32Bytes(0) +
                               Bytes({1, 0xAB, 2, 3}) + Int32Bytes(4) + "Skin";
  EXPECT_EQ(SavedBytes(list), expected);
  EXPECT_EQ(expected.size(), 4u + 8u + 12u);  // an unnamed colour is 8 bytes
}

TEST(RefColorList, LoadsEveryColourUnselected) {
  TRefColorList source;
  // A CR LF pair inside the name must survive the round trip, because the length field carries the
  // name rather than a separator.
  AddColor(source, 10, "Grass\r\ngreen", true);
  AddColor(source, 20);
  std::istringstream in(SavedBytes(source));
  TRefColorList list;
  ASSERT_TRUE(list.LoadFromStream(in));
  ASSERT_EQ(list.Count(), 2);
  // The stream stores Selected as true, yet a loaded colour comes back unselected.
  EXPECT_FALSE(list.Items(0)->Selected);
  EXPECT_EQ(list.Items(0)->Red, 10);
  EXPECT_EQ(list.Items(0)->Name, "Grass\r\ngreen");
  EXPECT_EQ(list.Items(1)->Name, "");
}

// One hostile input: a label for test names, the raw bytes, and how many whole colours the load
// must keep.
struct BadStream {
  const char* what;
  std::string bytes;
  int keptItems;
};

// Makes gtest print the label instead of dumping the struct's bytes when a case fails.
void PrintTo(const BadStream& s, std::ostream* os) { *os << s.what; }

class RefColorListBadStream : public ::testing::TestWithParam<BadStream> {};

TEST_P(RefColorListBadStream, FailsWithoutNullItems) {
  TRefColorList list;
  AddColor(list, 99);  // released by the load whatever happens
  std::istringstream in(GetParam().bytes);
  EXPECT_FALSE(list.LoadFromStream(in));
  EXPECT_EQ(list.Count(), GetParam().keptItems);
  for (int i = 0; i < list.Count(); ++i) EXPECT_NE(list.Items(i), nullptr);
}

// One whole colour with a one-byte name: 4 + 4 + 1 = 9 bytes.
const std::string kOneColour = Bytes({0, 1, 2, 3}) + Int32Bytes(1) + "x";

INSTANTIATE_TEST_SUITE_P(
    Hostile, RefColorListBadStream,
    ::testing::Values(
        BadStream{"empty", "", 0}, BadStream{"short count", Bytes({1, 0}), 0},
        BadStream{"negative count", Int32Bytes(-1), 0},
        BadStream{"huge count in 20 bytes",
                  Int32Bytes(0x7FFFFFFF) + kOneColour + Bytes({0, 0, 0}), 1},
        BadStream{"name runs past the end", Int32Bytes(1) + Bytes({0, 1, 2, 3}) +
                                                Int32Bytes(0x7FFFFFFF) + "ab", 0},
        BadStream{"negative name length",
                  Int32Bytes(2) + kOneColour + Bytes({0, 1, 2, 3}) + Int32Bytes(-5), 1},
        BadStream{"item cut short", Int32Bytes(1) + Bytes({0, 1}), 0}),
    [](const auto& info) {
      // gtest parameter names accept only letters, digits and underscores, so every other
      // character becomes '_', e.g. "short count" -> "short_count".
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(RefColorList, Selection) {
  TRefColorList list;
  std::uint8_t r = 0, g = 0, b = 0;
  std::string name = "keep";
  // With nothing selected the call returns false and leaves every output as it was.
  EXPECT_FALSE(list.GetSelectedColor(r, g, b, name));
  EXPECT_EQ(name, "keep");
  // Seven colours c0..c6 with red = index; c2 and c5 are selected.
  for (int i = 0; i < 7; ++i) AddColor(list, i, "c" + std::to_string(i), i == 2 || i == 5);
  // GetSelected returns the first selected colour in list order.
  EXPECT_EQ(list.GetSelected(), list.Items(2));
  EXPECT_TRUE(list.GetSelectedColor(r, g, b, name));
  EXPECT_EQ(r, 2);
  EXPECT_EQ(name, "c2");
  // Both selected colours go (7 -> 5) and the index of the first is returned; c3 then slides into
  // index 2.
  EXPECT_EQ(list.DeleteSelected(), 2);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Items(2)->Name, "c3");
  // -1 means nothing was selected.
  EXPECT_EQ(list.DeleteSelected(), -1);
  list.Items(0)->Selected = true;
  list.ClearSelection();
  EXPECT_EQ(list.GetSelected(), nullptr);
}

TEST(RefColorList, Files) {
  testing::TempDir dir;
  TRefColorList list;
  AddColor(list, 5, "five");
  // A missing file fails and leaves the current colour in place.
  EXPECT_FALSE(list.LoadFromFile(dir / "missing.col"));
  EXPECT_EQ(list.Count(), 1);
  ASSERT_TRUE(list.SaveToFile(dir / "a.col"));
  TRefColorList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir / "a.col"));
  EXPECT_EQ(loaded.Items(0)->Name, "five");
  // Saving into a folder that does not exist fails.
  EXPECT_FALSE(list.SaveToFile(dir / "no-folder" / "a.col"));
}

}  // namespace
}  // namespace velmora
