// What a photograph carries through PNG and WebP files: camera metadata put
// into them by exiftool (which shares nothing with the program) is kept,
// its orientation applied once, and it reaches every format that can hold
// it, as exiftool reads it back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MetadataFixtures.h"
#include "OpenedPictureTest.h"
#include "PngSamples.h"
#include "WebpSamples.h"
#include "TestPictures.h"
#include "imaging/PictureFiles.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct FormatPair {
  const char* from;
  const char* to;
};

class FormatMetadataTest : public testing::OpenedPictureTest,
                           public ::testing::WithParamInterface<FormatPair> {
 protected:
  void TearDown() override {
    OpenedPictureTest::TearDown();
    FreeDibImage(picture_);
  }

  TDibImage picture_ = testing::MakeGradientPicture(24, 16, 11811);
};

// WebP holds no IPTC.
bool HoldsIptc(const std::string& format) { return format != "webp"; }

TEST_P(FormatMetadataTest, CameraMetadataComesInAndGoesOut) {
  const std::string from = GetParam().from, to = GetParam().to;
  // The camera's JPEG lies on its side (orientation 6); its metadata is
  // copied into a file of the source format holding the same pixels.
  const fs::path camera = dir_ / "camera.jpg";
  ASSERT_TRUE(WritePictureFile(camera, picture_, 95, {}));
  testing::AddCameraMetadata(camera, 6);
  const fs::path source = dir_ / ("camera." + from);
  ASSERT_TRUE(WritePictureFile(source, picture_, TPictureEncoding(95, true), {}));
  const std::string copy = "exiftool -q -q -overwrite_original -tagsFromFile '" + camera.string() +
                           "' -all:all -icc_profile '" + source.string() + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);

  ASSERT_TRUE(Read(source));
  EXPECT_EQ(opened_.Image.Header->biWidth, 16);
  EXPECT_EQ(opened_.Image.Header->biHeight, 24);
  EXPECT_FALSE(opened_.Metadata.Exif.empty());
  EXPECT_FALSE(opened_.Metadata.Xmp.empty());
  EXPECT_EQ(opened_.Metadata.Icc, testing::SmallIccProfile());

  const fs::path saved = dir_ / ("saved." + to);
  ASSERT_TRUE(WritePictureFile(saved, opened_.Image, 90, {}, &opened_.Metadata));
  const std::string fields = testing::ExifToolFields(saved);
  std::vector<std::string> missing = testing::MissingCameraFields(fields, 16, 24);
  if (!HoldsIptc(from) || !HoldsIptc(to)) std::erase(missing, "IPTC:Keywords = \"boats\"");
  EXPECT_EQ(missing, std::vector<std::string>{}) << fields;
  EXPECT_TRUE(channel_.Boxes().empty());
  // The format's own library finds the profile where the format puts it.
  if (to == "png") {
    EXPECT_EQ(testing::PngColorProfile(saved), testing::SmallIccProfile());
  }
  if (to == "webp") {
    EXPECT_EQ(testing::WebpColorProfile(saved), testing::SmallIccProfile());
  }

  // Saved upright: it reads back as the same picture, not turned again.
  TOpenedPicture again;
  ASSERT_TRUE(ReadPictureFile(saved, {}, again));
  const int difference = testing::MaxPixelDifference(again.Image, opened_.Image);
  FreeDibImage(again.Image);
  EXPECT_GE(difference, 0);
  EXPECT_LE(difference, 16);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatMetadataTest,
                         ::testing::Values(FormatPair{"png", "png"}, FormatPair{"png", "jpg"},
                                           FormatPair{"png", "webp"}, FormatPair{"webp", "webp"},
                                           FormatPair{"webp", "tif"}, FormatPair{"webp", "png"}),
                         [](const auto& info) {
                           return std::string(info.param.from) + "_to_" + info.param.to;
                         });

}  // namespace
}  // namespace velmora
