// What a photograph carries through opening and saving: camera metadata in
// every pair of formats that can hold it, camera orientation turned into
// upright pixels, and metadata damaged in every way a file can damage it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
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

// Metadata segments that a hostile or broken file carries, put in front of
// a sound JPEG.
std::vector<std::uint8_t> Segment(std::uint8_t marker, const std::vector<std::uint8_t>& payload) {
  const std::size_t length = payload.size() + 2;
  std::vector<std::uint8_t> bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                                     static_cast<std::uint8_t>(length)};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// All bytes of a literal that holds zero bytes, without its terminator.
template <std::size_t N>
std::vector<std::uint8_t> Literal(const char (&text)[N]) {
  return Bytes(std::string(text, N - 1));
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A little-endian TIFF header and one directory of `entries` (tag, type,
// count, 4-byte value), followed by the offset of the next directory.
std::vector<std::uint8_t> ExifBlock(
    const std::vector<std::array<std::uint32_t, 4>>& entries, std::uint32_t next) {
  std::vector<std::uint8_t> b = Literal("Exif\0\0II*\0\x08\0\0\0");
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(entries.size()), 2);
  for (const auto& e : entries) {
    put(e[0], 2);
    put(e[1], 2);
    put(e[2], 4);
    put(e[3], 4);
  }
  put(next, 4);
  return b;
}

std::vector<std::uint8_t> IccSegment(std::vector<std::uint8_t> profile, int part, int parts) {
  return Segment(0xE2, Literal("ICC_PROFILE\0") +
                           std::vector<std::uint8_t>{static_cast<std::uint8_t>(part),
                                                     static_cast<std::uint8_t>(parts)} +
                           profile);
}

struct Damage {
  const char* name;
  std::function<std::vector<std::uint8_t>()> segments;
};

std::vector<Damage> Damages() {
  const std::vector<std::uint8_t> profile = testing::SmallIccProfile();
  std::vector<std::uint8_t> liar = profile;
  liar[0] = 0x7F;  // claims almost 2 GB
  std::vector<std::uint8_t> shortLiar = profile;
  shortLiar[3] = 100;  // claims less than it holds
  return {
      {"looping_directories",
       [] { return Segment(0xE1, ExifBlock({{0x0112, 3, 1, 6}, {0x8769, 4, 1, 8}}, 8)); }},
      {"oversized_count",
       [] { return Segment(0xE1, ExifBlock({{0x010F, 2, 0x7FFFFFFF, 26}}, 0)); }},
      {"directory_beyond_the_end",
       [] { return Segment(0xE1, ExifBlock({{0x0112, 3, 1, 3}}, 0x7FFFFFF0)); }},
      {"truncated_exif",
       [] {
         std::vector<std::uint8_t> block = ExifBlock({{0x0112, 3, 1, 3}}, 0);
         block.resize(16);
         return Segment(0xE1, block);
       }},
      {"profile_lying_about_its_size", [liar] { return IccSegment(liar, 1, 1); }},
      {"profile_shorter_than_it_says", [shortLiar] { return IccSegment(shortLiar, 1, 1); }},
      {"profile_parts_out_of_order",
       [profile] {
         const std::vector<std::uint8_t> head(profile.begin(), profile.begin() + 80);
         const std::vector<std::uint8_t> tail(profile.begin() + 80, profile.end());
         return IccSegment(tail, 2, 2) + IccSegment(head, 7, 2);
       }},
      {"unfinished_xmp",
       [] {
         return Segment(0xE1, Literal("http://ns.adobe.com/xap/1.0/\0") +
                                  Bytes("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF"));
       }},
      {"truncated_iptc",
       [] {
         return Segment(0xED, Literal("Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\xFF\xFF\x1C\x02"));
       }},
  };
}

class DamagedMetadata : public PictureMetadataTest,
                        public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedMetadata, PictureStillOpensWithoutTheBrokenPartAndSaves) {
  ASSERT_TRUE(WritePictureFile(dir_ / "sound.jpg", picture_, 95, {}));
  std::vector<std::uint8_t> bytes = testing::ReadAllBytes(dir_ / "sound.jpg");
  const std::vector<std::uint8_t> segments = GetParam().segments();
  bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
  testing::WriteAllBytes(dir_ / "damaged.jpg", bytes);

  ASSERT_TRUE(Read(dir_ / "damaged.jpg"));
  EXPECT_TRUE(channel_.Boxes().empty());
  // Whichever way it stands, all pixels are there.
  EXPECT_EQ(Width() * Height(), 24 * 16);
  // A profile is carried only when it is exactly what it says.
  EXPECT_TRUE(opened_.Metadata.Icc.empty() || opened_.Metadata.Icc == testing::SmallIccProfile());
  ASSERT_TRUE(WritePictureFile(dir_ / "saved.jpg", opened_.Image, 90, {}, &opened_.Metadata));
  ASSERT_TRUE(Read(dir_ / "saved.jpg"));
  EXPECT_EQ(Width() * Height(), 24 * 16);
}

INSTANTIATE_TEST_SUITE_P(Metadata, DamagedMetadata, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
