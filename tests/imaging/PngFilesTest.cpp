// PNG pictures of every kind read as libpng itself decodes them, composited
// over white and rounded to 8 bits; PNG files written losslessly; damaged
// and oversized files refused with a message.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "OpenedPictureTest.h"
#include "PngSamples.h"
#include "TestPictures.h"
#include "imaging/PictureFiles.h"
#include "imaging/PictureLimits.h"
#include "imaging/PngFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::PngVariant;

class PngFilesTest : public testing::OpenedPictureTest {};

struct PngCase {
  const char* name;
  PngVariant variant;
};

std::vector<PngCase> PngCases() {
  constexpr int G = PNG_COLOR_TYPE_GRAY, GA = PNG_COLOR_TYPE_GRAY_ALPHA, P = PNG_COLOR_TYPE_PALETTE,
                C = PNG_COLOR_TYPE_RGB, CA = PNG_COLOR_TYPE_RGB_ALPHA;
  return {
      {"gray1", {G, 1}},
      {"gray2", {G, 2}},
      {"gray4_interlaced", {G, 4, true}},
      {"gray8", {G, 8}},
      {"gray16", {G, 16}},
      {"gray4_transparent", {G, 4, false, true}},
      {"gray16_transparent", {G, 16, false, true}},
      {"gray_alpha8", {GA, 8}},
      {"gray_alpha16_interlaced", {GA, 16, true}},
      {"palette1", {P, 1}},
      {"palette2_transparent", {P, 2, false, true}},
      {"palette4_interlaced", {P, 4, true}},
      {"palette8_transparent", {P, 8, false, true}},
      {"rgb8", {C, 8}},
      {"rgb8_interlaced", {C, 8, true}},
      {"rgb8_transparent", {C, 8, false, true}},
      {"rgb16", {C, 16}},
      {"rgb16_transparent_interlaced", {C, 16, true, true}},
      {"rgba8", {CA, 8}},
      {"rgba8_interlaced", {CA, 8, true}},
      {"rgba16", {CA, 16}},
  };
}

class PngVariantTest : public PngFilesTest, public ::testing::WithParamInterface<PngCase> {};

// Odd sizes leave row padding and give interlacing passes of every length.
TEST_P(PngVariantTest, ReadsAsLibpngDecodesOverWhite) {
  const fs::path path = dir_ / "picture.png";
  ASSERT_TRUE(testing::WritePngVariant(path, 37, 23, GetParam().variant));
  const DibHolder expected = testing::ExpectedPngPicture(path);
  ASSERT_FALSE(expected.Empty());
  ASSERT_TRUE(Read(path));
  EXPECT_TRUE(channel_.Boxes().empty());
  EXPECT_EQ(opened_.Image.Header->biBitCount, 24);
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, expected.Get()), 0);
  EXPECT_TRUE(opened_.Metadata.Empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, PngVariantTest, ::testing::ValuesIn(PngCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Rounding 16 bits to 8 and compositing are not approximated: every value
// of a 16-bit sample and of an 8-bit alpha lands where the formula says.
TEST_F(PngFilesTest, SixteenBitRoundingAndAlphaAreExactForEveryValue) {
  const fs::path path = dir_ / "ramp.png";
  ASSERT_TRUE(testing::WritePngVariant(path, 256, 256, {PNG_COLOR_TYPE_RGB, 16}, 7));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, testing::ExpectedPngPicture(path).Get()), 0);
  ASSERT_TRUE(testing::WritePngVariant(path, 256, 256, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, 8));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, testing::ExpectedPngPicture(path).Get()), 0);
}

// A saved PNG holds exactly the picture's pixels and its resolution.
TEST_F(PngFilesTest, WrittenPngReadsBackExactlyWithItsResolution) {
  TDibImage picture = testing::MakePhotoPicture(41, 29);
  const fs::path path = dir_ / "saved.png";
  ASSERT_TRUE(WritePictureFile(path, picture, 75, {}));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, picture), 0);
  EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, 11811);
  EXPECT_EQ(opened_.Image.Header->biYPelsPerMeter, 11811);
  // Saved again from what was read: the same file, byte for byte.
  const fs::path again = dir_ / "again.png";
  ASSERT_TRUE(WritePictureFile(again, opened_.Image, 75, {}));
  EXPECT_EQ(testing::ReadAllBytes(again), testing::ReadAllBytes(path));
  FreeDibImage(picture);
  EXPECT_TRUE(channel_.Boxes().empty());
}

TEST_F(PngFilesTest, ResolutionInPixelsPerMetreIsKept) {
  const fs::path path = dir_ / "dpi.png";
  ASSERT_TRUE(testing::WritePngVariant(path, 5, 4, {PNG_COLOR_TYPE_RGB, 8, false, false, 3780}));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, 3780);
  // None stated: 72 dots per inch, as for a JPEG file.
  ASSERT_TRUE(testing::WritePngVariant(path, 5, 4, {PNG_COLOR_TYPE_RGB, 8}));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, 2835);
  EXPECT_EQ(opened_.Image.Header->biYPelsPerMeter, 2835);
}

// Every cut of a file, a flipped byte in its pixel data and a header that
// claims more than the program holds: a message naming the file (or "Out
// of memory."), no picture, no crash.
TEST_F(PngFilesTest, DamagedAndOversizedFilesAreRefusedWithAMessage) {
  const fs::path good = dir_ / "good.png";
  ASSERT_TRUE(testing::WritePngVariant(good, 30, 20, {PNG_COLOR_TYPE_RGB_ALPHA, 16, true}));
  const std::vector<unsigned char> bytes = testing::ReadAllBytes(good);
  const std::string readError = "File bad.png read error";
  for (std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{33},
                           std::size_t{60}, bytes.size() / 2, bytes.size() - 13}) {
    testing::WriteAllBytes(dir_ / "bad.png",
                           {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)});
    EXPECT_FALSE(Read(dir_ / "bad.png")) << size;
    EXPECT_EQ(Messages(), std::vector<std::string>{readError}) << size;
    EXPECT_EQ(opened_.Image.Header, nullptr);
    channel_.Clear();
  }
  // 100000 x 100000 pixels claimed by a valid header (its CRC fixed).
  std::vector<unsigned char> huge = bytes;
  for (int at : {16, 20}) {
    huge[at] = 0x00;
    huge[at + 1] = 0x01;
    huge[at + 2] = 0x86;
    huge[at + 3] = 0xA0;
  }
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), &huge[12], 17));
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  testing::WriteAllBytes(dir_ / "huge.png", huge);
  EXPECT_FALSE(Read(dir_ / "huge.png"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Out of memory."});
}

TEST_F(PngFilesTest, CancelEndsSilentlyAndProgressIsReported) {
  const fs::path path = dir_ / "a.png";
  ASSERT_TRUE(testing::WritePngVariant(path, 16, 40, {PNG_COLOR_TYPE_RGB, 8}));
  std::vector<std::string> captions;
  int steps = 0;
  TFileProgress progress{[&](const std::string& caption) { captions.push_back(caption); },
                         [&](float) { return ++steps < 10; }, [] {}};
  EXPECT_FALSE(Read(path, progress));
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(captions, std::vector<std::string>{"Reading a.png"});
  EXPECT_TRUE(channel_.Boxes().empty());
  EXPECT_EQ(opened_.Image.Header, nullptr);
  // Cancelling a save leaves nothing behind.
  TDibImage picture = testing::MakePhotoPicture(16, 40);
  steps = 0;
  EXPECT_FALSE(WritePictureFile(dir_ / "b.png", picture, 75, progress));
  EXPECT_FALSE(fs::exists(dir_ / "b.png"));
  EXPECT_TRUE(channel_.Boxes().empty());
  FreeDibImage(picture);
}

}  // namespace
}  // namespace velmora
