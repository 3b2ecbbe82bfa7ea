/*
 * Checks the binary configuration format in memory: the defaults, the written lengths and byte
 * layout, full and example reads, refusal of damaged input, clamping of out-of-range values and
 * the write hooks. Bytes come from WriteConfiguration and go back through ReadConfiguration on
 * string streams. The full form adds the folder and collection strings after the fixed block,
 * while the example form ends at the block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "ConfigTestSupport.h"
#include "control/ConfigurationBlock.h"
#include "platform/ProgramFolder.h"

namespace velmora {
namespace {

using testing::ByteAt;
using testing::DefaultConfiguration;
using testing::WrittenBytes;

// Reads four bytes at a block offset as a little-endian value: bytes 00 00 80 3F give 0x3F800000.
std::uint32_t Int32At(const std::string& bytes, std::size_t blockOffset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | ByteAt(bytes, blockOffset + i);
  return v;
}

TEST(Configuration, DefaultsOfAFreshStart) {
  TProgramConfiguration c;
  c.CollectionRed = 12;  // no default: kept
  SetDefaultConfiguration(c);
  EXPECT_EQ(c.CollectionRed, 12);
  EXPECT_EQ(c.LayerOperation, 0);
  EXPECT_EQ(c.Gamma, 1.0f);
  EXPECT_TRUE(c.AutoCorrection);
  EXPECT_EQ(c.LayerRange, 0);
  EXPECT_EQ(c.FilterRange, 10);
  EXPECT_EQ(c.FilterPasses, 1);
  EXPECT_TRUE(c.CreateNewWindow);
  EXPECT_EQ(c.WhiteLevel, 2);
  EXPECT_EQ(c.BlackLevel, 2);
  EXPECT_TRUE(c.ContrastWhite && c.ContrastBlack && c.WhiteSheet && c.BlackPaint);
  EXPECT_EQ(c.ProgressDelay, 0);
  EXPECT_EQ(c.JpegQuality, 75);
  EXPECT_EQ(c.ExampleSpeed, 7);
  EXPECT_EQ(c.MainWindowState, 2);
  EXPECT_EQ(c.ParamsWindowLeft, 400);
  EXPECT_EQ(c.PrintFontName, "Times New Roman");
  EXPECT_EQ(c.PrintFontColor, static_cast<std::int32_t>(0x80000008u));
  EXPECT_EQ(c.BackgroundLevel, 1.0L);
  EXPECT_EQ(c.ResolutionMode, 2);
  EXPECT_EQ(c.TechniqueNumber, 1);
  EXPECT_EQ(c.ImagesFolder, (ProgramFolder() / "Images").string());
  EXPECT_EQ(c.CollectionFile, "");
}

// With these values an example write is 415 bytes; a full write adds 8 more plus the folder text,
// and the empty collection name adds nothing.
TEST(Configuration, WrittenLengths) {
  TProgramConfiguration c = DefaultConfiguration();
  c.ImagesFolder = "/data/Images";
  EXPECT_EQ(WrittenBytes(c, false).size(), 415u);
  EXPECT_EQ(WrittenBytes(c, true).size(), 423u + c.ImagesFolder.size());
}

TEST(Configuration, DefaultBlockBytes) {
  TProgramConfiguration c = DefaultConfiguration();
  const std::string bytes = WrittenBytes(c, false);
  // A four-byte length of 7 and the seven-character magic form the 11-byte header that block
  // offsets start after.
  EXPECT_EQ(bytes.substr(0, 11), std::string("\x07\0\0\0QVC0037", 11));
  struct Field {
    std::size_t offset;
    std::uint32_t value;
    int size;
  };
  // Each entry gives a block offset, the expected value and its width; 0x10 holds Gamma 1.0 as the
  // float bits 0x3F800000, 0x178 JpegQuality 75 and 0x190 MainWindowState 2.
  for (const Field& f : {Field{0x00, 1, 1}, {0x14, 1, 1}, {0x10, 0x3F800000, 4},
                         {0x1C, 400, 4}, {0x20, 400, 4}, {0x24, 2, 1}, {0x25, 2, 1},
                         {0x29, 1, 1}, {0x2C, 10, 4}, {0x30, 1, 1}, {0x34, 1, 1},
                         {0x38, 0x80000008u, 4}, {0x3C, 15, 1}, {0x140, 8, 4},
                         {0x148, 1, 4}, {0x158, 0xFF, 1}, {0x159, 0x3F, 1},
                         {0x157, 0x80, 1}, {0x160, 1, 1}, {0x164, 2, 4}, {0x16A, 1, 1},
                         {0x170, 1, 4}, {0x174, 1, 4}, {0x178, 75, 1}, {0x17C, 7, 4},
                         {0x180, 1, 4}, {0x184, 1, 1}, {0x190, 2, 1}}) {
    const std::uint32_t actual = f.size == 4 ? Int32At(bytes, f.offset) : ByteAt(bytes, f.offset);
    EXPECT_EQ(actual, f.value) << "offset 0x" << std::hex << f.offset;
  }
  // The font name follows its length byte 15 at 0x3C.
  EXPECT_EQ(bytes.substr(11 + 0x3D, 15), "Times New Roman");
  // Gap bytes between fields must be written as zero.
  for (std::size_t pad : {0x01, 0x0A, 0x15, 0x19, 0x2A, 0x32, 0x35, 0x13D, 0x145, 0x14D,
                          0x15A, 0x161, 0x16B, 0x179, 0x17A, 0x185, 0x191, 0x193})
    EXPECT_EQ(ByteAt(bytes, pad), 0) << "pad 0x" << std::hex << pad;
}

// Sets every field away from its default, with a 255-character font name, and expects a full write
// then a full read to give back an equal record.
TEST(Configuration, EveryFieldRoundTrips) {
  TProgramConfiguration c = DefaultConfiguration();
  c.CreateNewWindow = false;
  c.CollectionRed = 1, c.CollectionGreen = 2, c.CollectionBlue = 3;
  c.ColorMode = 1, c.LayerOperation = 5, c.LayerRange = -99, c.Gamma = 0.45f;
  c.ParamsWindowVisible = true, c.ParamsWindowLeft = -20, c.ParamsWindowTop = 3000;
  c.WhiteLevel = 4, c.BlackLevel = 0, c.BlackPaint = false;
  c.FilterRange = 100, c.FilterPasses = 10, c.PrintFontCharset = 204;
  c.PrintFontColor = 0x00123456, c.PrintFontName = std::string(255, 'F');
  c.PrintFontPitch = 2, c.PrintFontSize = 12, c.PrintFontStyle = 0x0F, c.PrintCopies = 3;
  c.PrintUnits = 1, c.BackgroundLevel = 2.37L, c.ResizeUnits = 2;
  c.ResizeProportions = false, c.ResolutionMode = 0, c.PromptToSave = false;
  c.SaveCollectionOnExit = false, c.AdjustSizeAfterZoom = false, c.ProgressDelay = 59;
  c.OpenFilterIndex = 3, c.SaveFilterIndex = 2, c.JpegQuality = 100, c.ExampleSpeed = 20;
  c.TechniqueNumber = 16, c.ShowTechniquesAtStartup = false;
  c.MainLeft = -8, c.MainTop = 9, c.MainWindowState = 0;
  c.ImagesFolder = "/home/u/Pictures", c.CollectionFile = "/home/u/skin.col";
  std::istringstream in(WrittenBytes(c, true));
  TProgramConfiguration read;
  ASSERT_TRUE(ReadConfiguration(in, true, read));
  EXPECT_EQ(read, c);
}

// An example read takes block values such as LayerOperation but keeps the reader's ExampleSpeed,
// folder and collection name, and leaves the stream just past the 415-byte block so trailing data
// stays unread.
TEST(Configuration, ExampleReadKeepsSpeedAndStrings) {
  TProgramConfiguration example = DefaultConfiguration();
  example.ExampleSpeed = 15;
  example.LayerOperation = 3;
  const std::string bytes = WrittenBytes(example, false);

  TProgramConfiguration user = DefaultConfiguration();
  user.ExampleSpeed = 2;
  user.ImagesFolder = "/mine";
  user.CollectionFile = "/mine/a.col";
  std::istringstream in(bytes + "trailing collection");
  ASSERT_TRUE(ReadConfiguration(in, false, user));
  EXPECT_EQ(user.LayerOperation, 3);
  EXPECT_EQ(user.ExampleSpeed, 2);
  EXPECT_EQ(user.ImagesFolder, "/mine");
  EXPECT_EQ(user.CollectionFile, "/mine/a.col");
  EXPECT_EQ(in.tellg(), 415);
}

struct Refusal {
  const char* what;
  std::string bytes;
  bool full;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ConfigurationRefusal : public ::testing::TestWithParam<Refusal> {};

// A refused read replaces the whole record with defaults, even the fields an example read would
// keep.
TEST_P(ConfigurationRefusal, GivesTheWholeRecordTheDefaults) {
  TProgramConfiguration c = DefaultConfiguration();
  c.ExampleSpeed = 3;
  c.LayerOperation = 4;
  c.ImagesFolder = "/mine";
  c.CollectionFile = "/mine/a.col";
  std::istringstream in(GetParam().bytes);
  EXPECT_FALSE(ReadConfiguration(in, GetParam().full, c));
  EXPECT_EQ(c, DefaultConfiguration());
}

std::string Valid(bool full) {
  TProgramConfiguration c = DefaultConfiguration();
  c.ImagesFolder = "/folder";
  return WrittenBytes(c, full);
}

std::string WithMagic(std::string bytes, const char* magic) {
  std::memcpy(bytes.data() + 4, magic, 7);
  return bytes;
}

// Cases: a wrong magic in either mode, empty input, a block cut at 300 or at 414 bytes, an
// example-size stream read as full, cuts inside the trailing strings, and a header length far past
// the end of the stream.
INSTANTIATE_TEST_SUITE_P(
    Bad, ConfigurationRefusal,
    ::testing::Values(
        Refusal{"wrong_magic_example", WithMagic(Valid(false), "QVC0036"), false},
        Refusal{"wrong_magic_file", WithMagic(Valid(true), "XYZ0037"), true},
        Refusal{"empty", "", true},
        Refusal{"short_block", Valid(true).substr(0, 300), true},
        Refusal{"short_example_block", Valid(false).substr(0, 414), false},
        Refusal{"no_strings", Valid(false), true},
        Refusal{"cut_folder", Valid(true).substr(0, 420), true},
        Refusal{"cut_collection_name", Valid(true).substr(0, Valid(true).size() - 1), true},
        Refusal{"huge_magic_length", std::string("\xFF\xFF\xFF\x7F", 4) + "QVC0037", true}),
    [](const auto& info) { return std::string(info.param.what); });

// LayerOperation 200 is cut to 5, FilterPasses and JpegQuality 0 rise to 1, while MainWindowState
// 9 and the NaN values fall back to their defaults 2 and 1.0.
TEST(Configuration, OutOfRangeValuesAreBroughtIntoRange) {
  TProgramConfiguration c = DefaultConfiguration();
  std::string bytes = WrittenBytes(c, false);
  // Writes one byte at a block offset, past the 11-byte header.
  auto set = [&](std::size_t offset, unsigned char v) { bytes[11 + offset] = static_cast<char>(v); };
  set(0x09, 200);  // LayerOperation
  set(0x30, 0);    // FilterPasses
  set(0x178, 0);   // JpegQuality
  set(0x190, 9);   // MainWindowState
  // Four 0xFF bytes make a NaN float.
  for (int i = 0; i < 4; ++i) set(0x10 + i, 0xFF);  // Gamma: NaN
  set(0x159, 0x7F), set(0x158, 0xFF);               // BackgroundLevel: NaN
  std::istringstream in(bytes);
  TProgramConfiguration read;
  ASSERT_TRUE(ReadConfiguration(in, false, read));
  EXPECT_EQ(read.LayerOperation, 5);
  EXPECT_EQ(read.FilterPasses, 1);
  EXPECT_EQ(read.JpegQuality, 1);
  EXPECT_EQ(read.MainWindowState, 2);
  EXPECT_EQ(read.Gamma, 1.0f);
  EXPECT_EQ(read.BackgroundLevel, 1.0L);
}

// The first hook runs on every write and copies window state into the record; the second supplies
// the collection name, taken only by a full write and written as its last bytes.
TEST(Configuration, HooksCaptureWindowsAndCollectionName) {
  SetConfigurationHooks({[](TProgramConfiguration& c) {
                           c.MainLeft = 33;
                           c.ParamsWindowVisible = true;
                         },
                         [] { return std::string("/c/now.col"); }});
  TProgramConfiguration c = DefaultConfiguration();
  const std::string example = WrittenBytes(c, false);
  EXPECT_EQ(c.MainLeft, 33);
  EXPECT_EQ(c.CollectionFile, "");  // only a full write takes the name
  const std::string full = WrittenBytes(c, true);
  EXPECT_EQ(c.CollectionFile, "/c/now.col");
  EXPECT_EQ(full.substr(full.size() - 10), "/c/now.col");
  // Clears the hooks so later tests write without them.
  SetConfigurationHooks({});
}

}  // namespace
}  // namespace velmora
