// What a photograph carries through opening and saving: camera metadata in
// every pair of formats that can hold it (and nothing the checker finds
// wrong that the source did not have), and camera orientation turned into
// upright pixels.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <array>
#include <string>
#include <vector>

#include "MetadataFixtures.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "TiffSamples.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::MakeGradientPicture;
using testing::MaxPixelDifference;

class PictureMetadataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeDibImage(picture_);
    FreeDibImage(opened_.Image);
  }
  bool Read(const fs::path& path) {
    FreeDibImage(opened_.Image);
    return ReadPictureFile(path, {}, opened_);
  }
  // The test picture as a photograph from the camera in `name`'s format.
  void WriteCameraFile(const fs::path& path, int orientation) {
    ASSERT_TRUE(WritePictureFile(path, picture_, 95, {}));
    testing::AddCameraMetadata(path, orientation);
  }
  int Width() const { return opened_.Image.Header->biWidth; }
  int Height() const { return opened_.Image.Header->biHeight; }

  testing::TempDir dir_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scope_{channel_};
  TDibImage picture_ = MakeGradientPicture(24, 16, 11811);
  TOpenedPicture opened_;
};

struct FormatPair {
  const char* from;
  const char* to;
};

class MetadataRoundTrip : public PictureMetadataTest,
                          public ::testing::WithParamInterface<FormatPair> {};

TEST_P(MetadataRoundTrip, CameraExifXmpIptcAndProfileSurviveSaving) {
  const fs::path source = dir_ / (std::string("camera.") + GetParam().from);
  const fs::path saved = dir_ / (std::string("saved.") + GetParam().to);
  // A JPEG from the camera lies on its side (orientation 6).
  const bool turned = std::string(GetParam().from) == "jpg";
  WriteCameraFile(source, turned ? 6 : 1);
  ASSERT_TRUE(Read(source));
  EXPECT_EQ(Width(), turned ? 16 : 24);
  EXPECT_EQ(Height(), turned ? 24 : 16);
  EXPECT_FALSE(opened_.Metadata.Exif.empty());
  EXPECT_FALSE(opened_.Metadata.Xmp.empty());
  EXPECT_FALSE(opened_.Metadata.Iptc.empty());
  EXPECT_EQ(opened_.Metadata.Icc, testing::SmallIccProfile());

  ASSERT_TRUE(WritePictureFile(saved, opened_.Image, 90, {}, &opened_.Metadata));
  const std::string fields = testing::ExifToolFields(saved);
  EXPECT_EQ(testing::MissingCameraFields(fields, Width(), Height()), std::vector<std::string>{})
      << fields;
  EXPECT_EQ(testing::NewWarnings(source, saved), std::vector<std::string>{});
  EXPECT_TRUE(channel_.Boxes().empty());

  // The file still reads as the same picture, and already upright.
  TOpenedPicture again;
  ASSERT_TRUE(ReadPictureFile(saved, {}, again));
  const int difference = MaxPixelDifference(again.Image, opened_.Image);
  FreeDibImage(again.Image);
  EXPECT_GE(difference, 0);
  if (std::string(GetParam().to) == "tif") {
    EXPECT_EQ(difference, 0);
  }
  EXPECT_LE(difference, 16);
  // Only the finished file is left: no temporary beside it.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Formats, MetadataRoundTrip,
                         ::testing::Values(FormatPair{"jpg", "jpg"}, FormatPair{"jpg", "tif"},
                                           FormatPair{"tif", "jpg"}, FormatPair{"tif", "tif"}),
                         [](const auto& info) {
                           return std::string(info.param.from) + "_to_" + info.param.to;
                         });

// A scanner's JPEG-compressed TIFF: its description reaches the saved JPEG,
// the tags of its own storage (the codec's tables) do not.
TEST_F(PictureMetadataTest, StorageTagsOfACompressedTiffStayBehind) {
  TIFF* tiff = TIFFOpen((dir_ / "scan.tif").c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  testing::SetPictureTags(tiff, 16, 16, 3, PHOTOMETRIC_YCBCR);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
  TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16u);
  TIFFSetField(tiff, TIFFTAG_MAKE, "Scanner 9");
  std::vector<std::uint8_t> row(48, 120);
  for (std::uint32_t y = 0; y < 16; ++y) ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
  TIFFClose(tiff);
  ASSERT_TRUE(Read(dir_ / "scan.tif"));
  ASSERT_TRUE(WritePictureFile(dir_ / "scan.jpg", opened_.Image, 90, {}, &opened_.Metadata));
  const std::string fields = testing::ExifToolFields(dir_ / "scan.jpg");
  EXPECT_TRUE(testing::HasField(fields, "IFD0:Make", "\"Scanner 9\"")) << fields;
  for (const char* storage : {"IFD0:JPEGTables", "IFD0:YCbCrSubSampling", "IFD0:Compression"})
    EXPECT_FALSE(testing::HasKey(fields, storage)) << storage << fields;
}

// A TIFF whose IPTC tag is cut short (as some converters write it) but
// whose Photoshop resources hold the whole datasets: they are taken from
// there, and nothing is called damaged.
TEST_F(PictureMetadataTest, IptcCutShortInItsTagIsTakenFromTheResources) {
  const std::vector<std::uint8_t> datasets = {0x1C, 0x02, 0x19, 0x00, 0x05, 'b', 'o', 'a', 't', 's'};
  // One resource: signature, id, empty name, size, the datasets.
  std::vector<std::uint8_t> resources = {'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, 10};
  resources.resize(resources.size() + datasets.size());
  std::copy(datasets.begin(), datasets.end(), resources.end() - 10);
  TIFF* tiff = TIFFOpen((dir_ / "converted.tif").c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  testing::SetPictureTags(tiff, 4, 2, 3, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_RICHTIFFIPTC, std::uint32_t{7}, datasets.data());
  TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, static_cast<std::uint32_t>(resources.size()),
               resources.data());
  std::vector<std::uint8_t> row(12, 90);
  for (std::uint32_t y = 0; y < 2; ++y) ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
  TIFFClose(tiff);
  ASSERT_TRUE(Read(dir_ / "converted.tif"));
  EXPECT_TRUE(opened_.Metadata.Dropped.empty());
  ASSERT_TRUE(WritePictureFile(dir_ / "converted.jpg", opened_.Image, 90, {}, &opened_.Metadata));
  const std::string fields = testing::ExifToolFields(dir_ / "converted.jpg");
  EXPECT_TRUE(testing::HasField(fields, "IPTC:Keywords", "\"boats\"")) << fields;
}

TEST_F(PictureMetadataTest, BmpKeepsNoMetadataAndAPictureWithoutAnyGainsNone) {
  WriteCameraFile(dir_ / "camera.jpg", 1);
  ASSERT_TRUE(Read(dir_ / "camera.jpg"));
  ASSERT_TRUE(WritePictureFile(dir_ / "plain.bmp", opened_.Image, 90, {}, &opened_.Metadata));
  ASSERT_TRUE(Read(dir_ / "plain.bmp"));
  EXPECT_TRUE(opened_.Metadata.Empty());
  ASSERT_TRUE(WritePictureFile(dir_ / "plain.jpg", opened_.Image, 90, {}, &opened_.Metadata));
  const std::string fields = testing::ExifToolFields(dir_ / "plain.jpg");
  EXPECT_FALSE(testing::HasKey(fields, "IFD0:Make")) << fields;
}

// The upright picture for each orientation, built from quarter turns
// clockwise (R) and mirrorings left to right (F) as EXIF defines them.
using Grid = std::vector<std::vector<TRGBPixel>>;

Grid GridOf(const TDibImage& image) {
  Grid grid(image.Header->biHeight, std::vector<TRGBPixel>(image.Header->biWidth));
  for (int y = 0; y < image.Header->biHeight; ++y)
    for (int x = 0; x < image.Header->biWidth; ++x)
      std::memcpy(&grid[y][x], DibRow(image, y) + 3 * x, 3);
  return grid;
}

Grid TurnClockwise(const Grid& g) {
  Grid out(g[0].size(), std::vector<TRGBPixel>(g.size()));
  for (std::size_t y = 0; y < out.size(); ++y)
    for (std::size_t x = 0; x < out[0].size(); ++x) out[y][x] = g[g.size() - 1 - x][y];
  return out;
}

Grid Mirror(Grid g) {
  for (auto& row : g) std::reverse(row.begin(), row.end());
  return g;
}

Grid Upright(const Grid& stored, int orientation) {
  static const std::array<const char*, 9> steps = {"", "", "F", "RR", "RRF", "RF", "R", "FR", "RRR"};
  Grid g = stored;
  for (const char* step = steps[orientation]; *step; ++step)
    g = *step == 'R' ? TurnClockwise(g) : Mirror(g);
  return g;
}

TEST_F(PictureMetadataTest, EveryTiffOrientationOpensUpright) {
  const Grid stored = GridOf(picture_);
  for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
    testing::TiffVariant variant;
    variant.orientation = orientation;
    const fs::path path = dir_ / ("o" + std::to_string(orientation) + ".tif");
    ASSERT_TRUE(testing::WriteTiffVariant(path, picture_, variant));
    ASSERT_TRUE(Read(path)) << orientation;
    EXPECT_TRUE(GridOf(opened_.Image) == Upright(stored, orientation)) << orientation;
    // The resolution axes turn with the pixels (300 and 150 dots per inch).
    const bool swapped = orientation >= 5;
    EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, swapped ? 5906 : 11811) << orientation;
  }
  EXPECT_TRUE(channel_.Boxes().empty());
}

// Four flat quarters survive JPEG compression well enough to tell where
// each went.
TEST_F(PictureMetadataTest, JpegOrientationsSixAndEightOpenUprightAndSaveAsOne) {
  const std::array<TRGBPixel, 4> quarters = {MakeRGB(250, 0, 0), MakeRGB(0, 250, 0),
                                             MakeRGB(0, 0, 250), MakeRGB(250, 250, 250)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      std::memcpy(DibRow(picture_, y) + 3 * x, &quarters[(y >= 8) * 2 + (x >= 12)], 3);
  const Grid stored = GridOf(picture_);
  for (int orientation : {6, 8}) {
    fs::path path = dir_ / ("o" + std::to_string(orientation) + ".jpg");
    WriteCameraFile(path, orientation);
    if (orientation == 8) {
      // Pictures named .jpeg are turned the same way.
      const fs::path longName = fs::path(path).replace_extension(".jpeg");
      fs::rename(path, longName);
      path = longName;
    }
    ASSERT_TRUE(Read(path));
    const Grid expected = Upright(stored, orientation);
    const Grid got = GridOf(opened_.Image);
    ASSERT_EQ(got.size(), 24u);
    ASSERT_EQ(got[0].size(), 16u);
    for (int y : {4, 19})
      for (int x : {4, 11}) {
        const auto* a = reinterpret_cast<const std::uint8_t*>(&got[y][x]);
        const auto* b = reinterpret_cast<const std::uint8_t*>(&expected[y][x]);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(a[c], b[c], 12) << "orientation " << orientation << " at " << x << "," << y;
      }
    const fs::path saved = dir_ / ("saved" + std::to_string(orientation) + ".jpg");
    ASSERT_TRUE(WritePictureFile(saved, opened_.Image, 90, {}, &opened_.Metadata));
    const std::string fields = testing::ExifToolFields(saved);
    EXPECT_TRUE(testing::HasField(fields, "IFD0:Orientation", "1")) << fields;
    EXPECT_TRUE(testing::HasField(fields, "File:ImageWidth", "16")) << fields;
  }
}

}  // namespace
}  // namespace velmora
