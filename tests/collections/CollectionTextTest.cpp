/*
 * Checks how collection names convert to Qt text and back: stored line breaks are CR LF and are
 * read back as LF; names are single-byte characters, with any character outside that set written
 * as '?'; and the shown first line stops at the first break or at the given length.
 */
#include "collections/CollectionText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CollectionTextTest, StoredLineBreaksAreCarriageReturnAndLineFeed) {
  EXPECT_EQ(TextToName("Sky\nclear"), "Sky\r\nclear");
  EXPECT_EQ(TextToName("Sky\r\nclear"), "Sky\r\nclear");
  EXPECT_EQ(NameToText("Sky\r\nclear"), QString("Sky\nclear"));
  // A lone CR also counts as a line break when reading.
  EXPECT_EQ(NameToText("Sky\rclear"), QString("Sky\nclear"));
}

TEST(CollectionTextTest, NamesAreSingleByteCharacters) {
  EXPECT_EQ(TextToName(QString::fromUtf8("Crème")), "Cr\xE8me");
  EXPECT_EQ(NameToText("Cr\xE8me"), QString::fromUtf8("Crème"));
  EXPECT_EQ(TextToName(QString::fromUtf8("Grün €")), "Gr\xFCn ?");
}

TEST(CollectionTextTest, TheFirstLineIsCutToItsLength) {
  EXPECT_EQ(FirstLineOfName("Skin\r\nsoft light", 30), QString("Skin"));
  EXPECT_EQ(FirstLineOfName("Skin\nsoft light", 30), QString("Skin"));
  EXPECT_EQ(FirstLineOfName("abcdefghij", 4), QString("abcd"));
  EXPECT_EQ(FirstLineOfName("", 30), QString());
  // A name that begins with a break has an empty first line.
  EXPECT_EQ(FirstLineOfName("\r\nsecond", 30), QString());
}

}  // namespace
}  // namespace velmora
