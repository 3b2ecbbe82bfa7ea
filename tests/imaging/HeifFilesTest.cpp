// HEIF pictures (HEVC-coded HEIC and AV1-coded AVIF, 8 and 10 bits, with
// alpha, in a grid of tiles) read as libheif itself decodes them; the
// container's rotation applied once, whatever the EXIF says; what the file
// carries kept; damaged files refused.

#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <string>
#include <vector>

#include "HeifSamples.h"
#include "MetadataFixtures.h"
#include "OpenedPictureTest.h"
#include "TestPictures.h"
#include "imaging/PictureFiles.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::HeifVariant;

// The EXIF block of a phone: camera, date, and an orientation.
std::vector<std::uint8_t> PhoneExif(int orientation) {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Velmora Test Camera";
  exif["Exif.Image.Model"] = "Model 7";
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
  exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
  exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
  return {blob.begin(), blob.end()};
}

const char* const kPhoneXmp =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/></rdf:RDF></x:xmpmeta>";

class HeifFilesTest : public testing::OpenedPictureTest {};

struct HeifCase {
  const char* name;
  const char* extension;
  HeifVariant variant;
  int width, height;
};

std::vector<HeifCase> HeifCases() {
  HeifVariant hevc, hevc10, hevcAlpha, av1, av1Ten, av1Alpha;
  hevc10.bitDepth = 10;
  hevcAlpha.alpha = true;
  av1.codec = av1Ten.codec = av1Alpha.codec = heif_compression_AV1;
  av1Ten.bitDepth = 10;
  av1Alpha.alpha = true;
  return {
      {"heic8", ".heic", hevc, 64, 48},
      // An odd size comes as a grid of tiles cropped to the picture.
      {"heic8_odd_size_grid", ".heif", hevc, 37, 23},
      {"heic10", ".heic", hevc10, 48, 32},
      {"heic_alpha", ".HEIC", hevcAlpha, 40, 24},
      {"avif8", ".avif", av1, 37, 23},
      {"avif10", ".avif", av1Ten, 32, 32},
      {"avif_alpha", ".avif", av1Alpha, 24, 16},
  };
}

class HeifVariantTest : public HeifFilesTest, public ::testing::WithParamInterface<HeifCase> {};

TEST_P(HeifVariantTest, ReadsAsLibheifDecodesOverWhite) {
  const HeifCase& c = GetParam();
  const fs::path path = dir_ / (std::string("picture") + c.extension);
  ASSERT_TRUE(testing::WriteHeifVariant(path, c.width, c.height, c.variant));
  const DibHolder expected = testing::ExpectedHeifPicture(path);
  ASSERT_FALSE(expected.Empty());
  ASSERT_TRUE(Read(path));
  EXPECT_TRUE(channel_.Boxes().empty());
  EXPECT_EQ(opened_.Image.Header->biWidth, c.width);
  EXPECT_EQ(opened_.Image.Header->biHeight, c.height);
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, expected.Get()), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, HeifVariantTest, ::testing::ValuesIn(HeifCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A phone stores its picture as the sensor saw it and the turn in the
// container; its EXIF may state another orientation. The picture opens
// upright once, as the container says, and saves with orientation 1.
TEST_F(HeifFilesTest, ContainerRotationAppliesOnceWhateverTheExifSays) {
  HeifVariant phone;
  phone.quarters = true;
  phone.orientation = 6;  // a quarter turn clockwise
  phone.exif = PhoneExif(3);
  phone.xmp = kPhoneXmp;
  phone.icc = testing::SmallIccProfile();
  const fs::path path = dir_ / "IMG_0001.HEIC";
  ASSERT_TRUE(testing::WriteHeifVariant(path, 64, 48, phone));
  ASSERT_TRUE(Read(path));
  ASSERT_EQ(opened_.Image.Header->biWidth, 48);
  ASSERT_EQ(opened_.Image.Header->biHeight, 64);
  EXPECT_EQ(testing::MaxPixelDifference(opened_.Image, testing::ExpectedHeifPicture(path).Get()),
            0);
  // Turned clockwise: the stored top left quarter (red) is now top right,
  // the bottom left (blue) top left.
  auto near = [](TRGBPixel p, TRGBPixel q) {
    return std::abs(p.Red - q.Red) < 24 && std::abs(p.Green - q.Green) < 24 &&
           std::abs(p.Blue - q.Blue) < 24;
  };
  EXPECT_TRUE(near(testing::GetPixel(opened_.Image, 36, 8), MakeRGB(255, 0, 0)));
  EXPECT_TRUE(near(testing::GetPixel(opened_.Image, 12, 8), MakeRGB(0, 0, 255)));
  EXPECT_TRUE(near(testing::GetPixel(opened_.Image, 36, 56), MakeRGB(0, 255, 0)));
  EXPECT_TRUE(near(testing::GetPixel(opened_.Image, 12, 56), MakeRGB(255, 255, 255)));
  EXPECT_FALSE(opened_.Metadata.Exif.empty());
  EXPECT_FALSE(opened_.Metadata.Xmp.empty());
  EXPECT_EQ(opened_.Metadata.Icc, testing::SmallIccProfile());

  for (const char* name : {"upright.jpg", "upright.png", "upright.webp", "upright.tif"}) {
    const fs::path saved = dir_ / name;
    ASSERT_TRUE(WritePictureFile(saved, opened_.Image, 92, {}, &opened_.Metadata)) << name;
    const std::string fields = testing::ExifToolFields(saved);
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"IFD0:Make", "\"Velmora Test Camera\""},
                                                          {"IFD0:Orientation", "1"},
                                                          {"ExifIFD:FNumber", "2.8"},
                                                          {"ExifIFD:ExifImageWidth", "48"},
                                                          {"ExifIFD:ExifImageHeight", "64"},
                                                          {"XMP-xmp:Rating", "4"},
                                                          {"ICC-header:ProfileClass", "\"mntr\""}})
    {
      // A TIFF file states its size in its own tags, not in its EXIF.
      if (fs::path(name).extension() == ".tif" && key.rfind("ExifIFD:ExifImage", 0) == 0) continue;
      EXPECT_TRUE(testing::HasField(fields, key, value)) << name << " " << key << "\n" << fields;
    }
    TOpenedPicture again;
    ASSERT_TRUE(ReadPictureFile(saved, {}, again));
    EXPECT_EQ(again.Image.Header->biWidth, 48) << name;
    FreeDibImage(again.Image);
  }
  EXPECT_TRUE(channel_.Boxes().empty());
}

TEST_F(HeifFilesTest, DamagedFilesAreRefusedWithAMessage) {
  const fs::path good = dir_ / "good.heic";
  ASSERT_TRUE(testing::WriteHeifVariant(good, 64, 48, {}));
  const std::vector<unsigned char> bytes = testing::ReadAllBytes(good);
  for (std::size_t size :
       {std::size_t{0}, std::size_t{16}, std::size_t{200}, bytes.size() / 2, bytes.size() - 20}) {
    testing::WriteAllBytes(dir_ / "bad.heic",
                           {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)});
    EXPECT_FALSE(Read(dir_ / "bad.heic")) << size;
    EXPECT_EQ(Messages(), std::vector<std::string>{"File bad.heic read error"}) << size;
    channel_.Clear();
  }
  // Flipped bytes in the coded picture may still decode, to other pixels;
  // either way there is a picture or a message, never both.
  std::vector<unsigned char> flipped = bytes;
  for (std::size_t i = bytes.size() - 200; i < bytes.size(); i += 7) flipped[i] ^= 0x5A;
  testing::WriteAllBytes(dir_ / "bad.heic", flipped);
  const bool read = Read(dir_ / "bad.heic");
  EXPECT_EQ(Messages(), read ? std::vector<std::string>{}
                             : std::vector<std::string>{"File bad.heic read error"});
}

}  // namespace
}  // namespace velmora
