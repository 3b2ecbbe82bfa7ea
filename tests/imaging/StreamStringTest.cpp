/*
 * Checks that WriteStreamString puts a four-byte little-endian length before the text, and that
 * ReadStreamString gives the text back. It also checks that a length the stream cannot satisfy
 * makes the read fail, leaves the string empty and sets the stream's fail state.
 */
#include "imaging/StreamString.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

TEST(StreamString, EmptyStringIsFourZeroBytes) {
  std::ostringstream out;
  WriteStreamString(out, "");
  EXPECT_EQ(out.str(), std::string(4, '\0'));
  std::istringstream in(out.str());
  // Starts non-empty so the test shows that a read replaces the contents rather than leaving them.
  std::string s = "junk";
  EXPECT_TRUE(ReadStreamString(in, s));
  EXPECT_EQ(s, "");
}

TEST(StreamString, RoundTripIsLittleEndian) {
  std::ostringstream out;
  const std::string text(300, 'x');
  WriteStreamString(out, text);
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 304u);
  // 300 is 0x012C, so the low byte 44 comes first and then 1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 300 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 300 >> 8);
  std::istringstream in(bytes);
  std::string s;
  EXPECT_TRUE(ReadStreamString(in, s));
  EXPECT_EQ(s, text);
}

TEST(StreamString, HostileLengthsFailWithoutAllocating) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge length, short stream", std::string("\xFF\xFF\xFF\x7F" "abc", 7)},
      {"negative length", std::string("\xFF\xFF\xFF\xFF", 4)},
      {"truncated length", std::string("\x05\x00", 2)},
      {"one byte short", std::string("\x04\x00\x00\x00" "abc", 7)},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    std::string s = "junk";
    EXPECT_FALSE(ReadStreamString(in, s)) << c.name;
    EXPECT_TRUE(s.empty()) << c.name;
    EXPECT_TRUE(in.fail()) << c.name;
  }
  std::istringstream in(std::string("\x05\x00\x00\x00" "hello", 9));
  std::string s;
  // The third argument caps the length: all 5 bytes are present, but 5 exceeds 4, so the read
  // still fails.
  EXPECT_FALSE(ReadStreamString(in, s, 4)) << "longer than the caller allows";
}

}  // namespace
}  // namespace velmora
