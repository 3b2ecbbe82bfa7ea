/*
 * Writes 24-bit test pictures as TIFF files through libtiff in many layouts and reads them back
 * with ReadPictureFile. Each test gets a temporary directory, a scripted user channel that
 * collects message boxes while the test runs, and a 37 by 23 gradient; TearDown frees both the
 * written and the opened picture. Accepted layouts must give the same pixels and the written
 * resolution with no message. Refused ones must leave no picture and exactly one box with the
 * expected text.
 */
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "TiffSamples.h"
#include "imaging/PictureFiles.h"
#include "imaging/TiffFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

using testing::TiffVariant;

struct NamedVariant {
  const char* name;
  TiffVariant variant;
};

// Changes only how the samples are stored; every other field keeps TiffVariant's defaults: RGB,
// three samples, resolution tags and three rows per strip.
TiffVariant Variant(std::uint16_t compression, std::uint16_t planar, bool tiled,
                    std::uint16_t predictor = 1) {
  TiffVariant v;
  v.compression = compression;
  v.planar = planar;
  v.tiled = tiled;
  v.predictor = predictor;
  return v;
}

class TiffFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeDibImage(picture_);
    FreeDibImage(opened_.Image);
  }
  testing::TempDir dir_;
  ScriptedUserChannel channel_;
  // Declared after channel_, so it is constructed after the channel it refers to and destroyed
  // before it.
  ScopedUserChannel scope_{channel_};
  // The odd width gives 24-bit rows padding, and neither side divides by the 16-pixel tile or the
  // 3-row strip (37 = 2×16+5, 23 = 7×3+2), so the last tiles and strips are partial.
  TDibImage picture_ = testing::MakeGradientPicture(37, 23);
  TOpenedPicture opened_;
};

class TiffVariantTest : public TiffFixture,
                        public ::testing::WithParamInterface<NamedVariant> {};

TEST_P(TiffVariantTest, OpensWithTheColoursWritten) {
  const auto path = dir_ / "variant.tif";
  ASSERT_TRUE(WriteTiffVariant(path, picture_, GetParam().variant));
  ASSERT_TRUE(ReadPictureFile(path, {}, opened_));
  EXPECT_TRUE(channel_.Boxes().empty());
  EXPECT_EQ(testing::MaxPixelDifference(picture_, opened_.Image), 0);
  // WriteTiffVariant stores 300 and 150 dots per inch; divided by 0.0254 these give about 11811.02
  // and 5905.5, so the reader must round to the nearest.
  EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, 11811);  // 300 dpi
  EXPECT_EQ(opened_.Image.Header->biYPelsPerMeter, 5906);   // 150 dpi
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffVariantTest,
    ::testing::Values(
        NamedVariant{"None", Variant(COMPRESSION_NONE, PLANARCONFIG_CONTIG, false)},
        NamedVariant{"Lzw", Variant(COMPRESSION_LZW, PLANARCONFIG_CONTIG, false)},
        NamedVariant{"LzwPredictor2", Variant(COMPRESSION_LZW, PLANARCONFIG_CONTIG, false, 2)},
        NamedVariant{"DeflatePredictor2",
                     Variant(COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_CONTIG, false, 2)},
        NamedVariant{"PackBits", Variant(COMPRESSION_PACKBITS, PLANARCONFIG_CONTIG, false)},
        NamedVariant{"PlanarLzw", Variant(COMPRESSION_LZW, PLANARCONFIG_SEPARATE, false)},
        NamedVariant{"PlanarPredictor2",
                     Variant(COMPRESSION_LZW, PLANARCONFIG_SEPARATE, false, 2)},
        NamedVariant{"TiledDeflate", Variant(COMPRESSION_ADOBE_DEFLATE, PLANARCONFIG_CONTIG, true)},
        NamedVariant{"TiledPlanarPackBits",
                     Variant(COMPRESSION_PACKBITS, PLANARCONFIG_SEPARATE, true)},
        NamedVariant{"TiledLzwPredictor2", Variant(COMPRESSION_LZW, PLANARCONFIG_CONTIG, true, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedVariant {
  const char* name;
  TiffVariant variant;
  const char* message;
};

class TiffRefusedTest : public TiffFixture,
                        public ::testing::WithParamInterface<RefusedVariant> {};

TEST_P(TiffRefusedTest, IsRefusedWithItsMessage) {
  const auto path = dir_ / "refused.tif";
  ASSERT_TRUE(WriteTiffVariant(path, picture_, GetParam().variant));
  EXPECT_FALSE(ReadPictureFile(path, {}, opened_));
  EXPECT_EQ(opened_.Image.Header, nullptr);
  ASSERT_EQ(channel_.Boxes().size(), 1u);
  EXPECT_EQ(channel_.Boxes()[0].text, GetParam().message);
}

// Only the photometric tag and the sample count change; SampleOf fills any fourth plane with the
// first sample.
TiffVariant Photometric(std::uint16_t photometric, std::uint16_t samples) {
  TiffVariant v;
  v.photometric = photometric;
  v.samplesPerPixel = samples;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffRefusedTest,
    ::testing::Values(
        RefusedVariant{"Cmyk", Photometric(PHOTOMETRIC_SEPARATED, 4), "CMYK is not supported."},
        // Samples beyond the colour ones that no ExtraSamples tag explains.
        RefusedVariant{"TwoSampleGray", Photometric(PHOTOMETRIC_MINISBLACK, 2),
                       "Unsupported bit depth (not 24 bits)."},
        RefusedVariant{"ThreeSampleGray", Photometric(PHOTOMETRIC_MINISBLACK, 3),
                       "Unsupported TIFF format."}),
    [](const auto& info) { return std::string(info.param.name); });

// Each byte gains the byte three places before it, modulo 256: 10+5=15, 1+1=2, 2+2=4, then
// 15+250=265 wraps to 9, followed by 2+1=3 and 4+2=6.
TEST(UndoHorizontalPredictor, RunningSumsPerByte) {
  DibHolder picture = testing::MakePicture(3, 1);
  std::uint8_t* row = picture.Get().Bits;
  const std::uint8_t diffs[9] = {10, 1, 2, 5, 1, 2, 250, 1, 2};
  std::memcpy(row, diffs, 9);
  UndoHorizontalPredictor(picture.Get());
  EXPECT_EQ((std::vector<int>(row, row + 9)), (std::vector<int>{10, 1, 2, 15, 2, 4, 9, 3, 6}));
  DibHolder gray = testing::MakePicture(4, 1, 8);
  // Were 8-bit rows undone, byte 2 would become 0+5.
  gray.Get().Bits[1] = 5;
  UndoHorizontalPredictor(gray.Get());
  EXPECT_EQ(gray.Get().Bits[2], 0);  // 8-bit pictures are left alone
}

}  // namespace
}  // namespace velmora
