// WebP pictures (lossy, lossless, with alpha, animated) read as libwebp
// itself decodes them, composited over white; WebP files written lossy with
// the JPEG quality's meaning or lossless; damaged files refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenedPictureTest.h"
#include "TestPictures.h"
#include "WebpSamples.h"
#include "imaging/PictureFiles.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::WebpVariant;

class WebpFilesTest : public testing::OpenedPictureTest {
 protected:
  void TearDown() override {
    OpenedPictureTest::TearDown();
    FreeDibImage(picture_);
  }

  TDibImage picture_ = testing::MakePhotoPicture(45, 31);
};

struct WebpCase {
  const char* name;
  WebpVariant variant;
};

class WebpVariantTest : public WebpFilesTest, public ::testing::WithParamInterface<WebpCase> {};

TEST_P(WebpVariantTest, ReadsAsLibwebpDecodesOverWhite) {
  const fs::path path = dir_ / "picture.webp";
  ASSERT_TRUE(testing::WriteWebpVariant(path, 37, 23, GetParam().variant));
  const DibHolder expected = testing::ExpectedWebpPicture(path);
  ASSERT_FALSE(expected.Empty());
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, expected.Get()), 0);
  // Of an animation the first frame opens, and the user is told so.
  const std::vector<std::string> told =
      GetParam().variant.frames > 1
          ? std::vector<
                std::string>{"File picture.webp is an animation: Velmora opened its first frame."}
          : std::vector<std::string>{};
  EXPECT_EQ(Messages(), told);
}

INSTANTIATE_TEST_SUITE_P(Variants, WebpVariantTest,
                         ::testing::Values(WebpCase{"lossy", {false, false}},
                                           WebpCase{"lossless", {true, false}},
                                           WebpCase{"lossy_alpha", {false, true}},
                                           WebpCase{"lossless_alpha", {true, true}},
                                           WebpCase{"animation", {true, true, 3}},
                                           WebpCase{"lossy_animation", {false, false, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebpFilesTest, LosslessRoundTripIsExact) {
  const fs::path path = dir_ / "saved.webp";
  ASSERT_TRUE(WritePictureFile(path, picture_, TPictureEncoding(30, true), {}));
  ASSERT_TRUE(Read(path));
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, picture_), 0);
  EXPECT_TRUE(channel_.Boxes().empty());
}

// Lossy files follow the quality as JPEG does: larger and closer to the
// picture as it rises, and about as close as a JPEG file of that quality.
TEST_F(WebpFilesTest, LossyQualityMeansWhatItMeansForJpeg) {
  TDibImage gradient = testing::MakeGradientPicture(45, 31);
  for (const TDibImage* picture : {&picture_, &gradient}) {
    std::vector<double> webpErrors, jpegErrors;
    std::vector<std::uintmax_t> sizes;
    for (int quality : {20, 60, 95}) {
      for (const char* name : {"q.webp", "q.jpg"}) {
        ASSERT_TRUE(WritePictureFile(dir_ / name, *picture, quality, {}));
        ASSERT_TRUE(Read(dir_ / name));
        (std::string(name) == "q.jpg" ? jpegErrors : webpErrors)
            .push_back(testing::MeanPixelDifference(opened_.Image, *picture));
      }
      sizes.push_back(fs::file_size(dir_ / "q.webp"));
    }
    for (int i = 1; i < 3; ++i) {
      EXPECT_LT(sizes[i - 1], sizes[i]);
      EXPECT_LT(webpErrors[i], webpErrors[i - 1]);
    }
    for (int i = 0; i < 3; ++i) EXPECT_LT(webpErrors[i], 1.5 * jpegErrors[i] + 0.5) << i;
  }
  FreeDibImage(gradient);
}

TEST_F(WebpFilesTest, DamagedFilesAreRefusedWithAMessage) {
  const fs::path good = dir_ / "good.webp";
  ASSERT_TRUE(testing::WriteWebpVariant(good, 40, 30, {false, true}));
  const std::vector<unsigned char> bytes = testing::ReadAllBytes(good);
  for (std::size_t size :
       {std::size_t{0}, std::size_t{12}, std::size_t{30}, bytes.size() / 2, bytes.size() - 3}) {
    testing::WriteAllBytes(dir_ / "bad.webp",
                           {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)});
    EXPECT_FALSE(Read(dir_ / "bad.webp")) << size;
    EXPECT_EQ(Messages(), std::vector<std::string>{"File bad.webp read error"}) << size;
    EXPECT_EQ(opened_.Image.Header, nullptr);
    channel_.Clear();
  }
}

// WebP holds at most 16383 pixels a side: a wider picture is not saved.
TEST_F(WebpFilesTest, PictureTooWideForWebpIsNotSaved) {
  TDibImage wide = testing::MakePicture(16384, 1).Release();
  EXPECT_FALSE(WritePictureFile(dir_ / "wide.webp", wide, 75, {}));
  EXPECT_FALSE(fs::exists(dir_ / "wide.webp"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"File wide.webp write error"});
  FreeDibImage(wide);
}

}  // namespace
}  // namespace velmora
