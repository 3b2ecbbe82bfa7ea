// The resolution a file states is the one its saved copies state: in the
// same unit and value (300 dpi stays 300 dpi, in JFIF, EXIF and TIFF tags
// alike), after a resize too, and after a change of resolution the new
// value in the same unit. Read back by exiftool.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "JpegSegmentFixtures.h"
#include "MetadataFixtures.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "TiffSamples.h"
#include "imaging/JpegFile.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace velmora::testing;

enum class Change { None, Resize, Turn, NewResolution };

struct Stated {
  int unit;  // as exiftool numbers it: JFIF 0 none, 1 inch, 2 cm; TIFF/EXIF 1, 2, 3
  double x;
  double y;
};

struct ResolutionCase {
  const char* source;
  Change change;
  Stated jpeg;        // what the saved JPEG's JFIF states
  Stated tiff;        // what the saved TIFF's tags state
  bool exif = false;  // the JPEG's EXIF states it too (in TIFF units)
};

// A JPEG with the JFIF density given, or (unit -1) none but an EXIF
// statement of 300 dots per inch.
void WriteJpeg(const fs::path& path, const TDibImage& picture, int unit, int x, int y) {
  if (unit >= 0) {
    const TJpegFileMetadata file{
        {unit, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}, {}};
    ASSERT_TRUE(WriteJpegPicture(path, picture, 95, {}, &file));
    return;
  }
  ASSERT_TRUE(WriteJpegPicture(path, picture, 95, {}));
  Bytes bytes = ReadAllBytes(path);
  const std::size_t app0 = 4 + (bytes[4] << 8 | bytes[5]);  // without the JFIF segment
  bytes.erase(bytes.begin() + 2, bytes.begin() + static_cast<long>(app0));
  const std::uint32_t tail = TailOffset(4);
  const Bytes exif = TiffBlock({{0x010F, 2, 4, 0x006D6143},
                                {0x011A, 5, 1, tail},
                                {0x011B, 5, 1, tail + 8},
                                {0x0128, 3, 1, 2}},
                               0, Literal("\x2C\x01\0\0\x01\0\0\0\x2C\x01\0\0\x01\0\0\0"));
  WriteAllBytes(path, WithSegments(bytes, ExifSegment(exif)));
}

void WriteTiff(const fs::path& path, const TDibImage& picture, std::uint16_t unit, float x,
               float y) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  const int width = picture.Header->biWidth, height = picture.Header->biHeight;
  SetPictureTags(tiff, width, height, 3, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, unit);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, x);
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, y);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 128);
  for (int i = 0; i < height; ++i) ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), i, 0), 1);
  TIFFClose(tiff);
}

void MakeSource(const fs::path& path, const std::string& name, const TDibImage& picture) {
  if (name == "jpeg_dpi") WriteJpeg(path, picture, 1, 300, 300);
  if (name == "jpeg_dpcm") WriteJpeg(path, picture, 2, 118, 118);
  if (name == "jpeg_none") WriteJpeg(path, picture, 0, 1, 1);
  if (name == "jpeg_exif_only") WriteJpeg(path, picture, -1, 0, 0);
  if (name == "tiff_dpi") WriteTiff(path, picture, RESUNIT_INCH, 300, 150);
  if (name == "tiff_dpcm") WriteTiff(path, picture, RESUNIT_CENTIMETER, 118.11f, 118.11f);
  if (name == "tiff_none") WriteTiff(path, picture, RESUNIT_NONE, 1, 1);
}

bool States(const std::string& fields, const std::string& group, const Stated& stated) {
  const auto number = [&](const std::string& key) {
    const auto at = fields.find("\"" + group + ":" + key + "\": ");
    return at == std::string::npos
               ? -1.0
               : std::strtod(fields.c_str() + at + group.size() + key.size() + 5, nullptr);
  };
  return number("ResolutionUnit") == stated.unit &&
         std::abs(number("XResolution") - stated.x) < 0.006 &&
         std::abs(number("YResolution") - stated.y) < 0.006;
}

std::string CaseName(const ::testing::TestParamInfo<ResolutionCase>& info) {
  static const char* const kChanges[] = {"as_read", "resized", "turned", "new_resolution"};
  return std::string(info.param.source) + "_" + kChanges[static_cast<int>(info.param.change)];
}

class PictureResolutionTest : public ::testing::TestWithParam<ResolutionCase> {
 protected:
  TempDir dir_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scope_{channel_};
};

TEST_P(PictureResolutionTest, SavedFilesStateItInTheSameUnit) {
  const ResolutionCase& c = GetParam();
  const std::string source(c.source);
  DibHolder original(MakeGradientPicture(24, 16));
  const fs::path input = dir_ / (source + (source.rfind("jpeg", 0) == 0 ? ".jpg" : ".tif"));
  MakeSource(input, source, original.Get());
  TOpenedPicture opened;
  ASSERT_TRUE(ReadPictureFile(input, {}, opened));
  DibHolder picture(opened.Image);
  TBitmapInfoHeader& header = *picture.Get().Header;
  if (c.change == Change::Resize) {
    // A smaller picture of the same resolution, as the resize command makes.
    DibHolder smaller(MakeGradientPicture(12, 8));
    smaller.Get().Header->biXPelsPerMeter = header.biXPelsPerMeter;
    smaller.Get().Header->biYPelsPerMeter = header.biYPelsPerMeter;
    picture = std::move(smaller);
  }
  if (c.change == Change::Turn)
    std::swap(picture.Get().Header->biXPelsPerMeter, picture.Get().Header->biYPelsPerMeter);
  if (c.change == Change::NewResolution) {
    picture.Get().Header->biXPelsPerMeter = 5906;  // 150 dpi, as the resolution command stores it
    picture.Get().Header->biYPelsPerMeter = 5906;
  }
  const TBitmapInfoHeader written = *picture.Get().Header;
  const std::vector<fs::path> saved = {dir_ / "saved.jpg", dir_ / "saved.tif"};
  for (const fs::path& path : saved)
    ASSERT_TRUE(WritePictureFile(path, picture.Get(), 90, {}, &opened.Metadata));
  const std::vector<std::string> allFields = ExifToolFieldsOf(saved);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const fs::path& name = saved[i];
    const std::string& fields = allFields[i];
    const bool jpeg = i == 0;
    EXPECT_TRUE(States(fields, jpeg ? "JFIF" : "IFD0", jpeg ? c.jpeg : c.tiff)) << name << fields;
    if (jpeg && c.exif) {
      EXPECT_TRUE(States(fields, "IFD0", c.tiff)) << fields;
    }
    // Read again, the picture has the resolution it was saved with.
    TOpenedPicture again;
    ASSERT_TRUE(ReadPictureFile(name, {}, again));
    DibHolder reread(again.Image);
    EXPECT_EQ(reread.Get().Header->biXPelsPerMeter, written.biXPelsPerMeter) << name;
    EXPECT_EQ(reread.Get().Header->biYPelsPerMeter, written.biYPelsPerMeter) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PictureResolutionTest,
    ::testing::Values(
        ResolutionCase{"jpeg_dpi", Change::None, {1, 300, 300}, {2, 300, 300}},
        ResolutionCase{"jpeg_dpi", Change::Resize, {1, 300, 300}, {2, 300, 300}},
        ResolutionCase{"jpeg_dpi", Change::NewResolution, {1, 150, 150}, {2, 150, 150}},
        ResolutionCase{"jpeg_dpcm", Change::None, {2, 118, 118}, {3, 118, 118}},
        ResolutionCase{"jpeg_dpcm", Change::Resize, {2, 118, 118}, {3, 118, 118}},
        // 59.06 per centimetre has no whole JFIF density: JFIF says it in
        // inches, the TIFF tags in centimetres as before.
        ResolutionCase{"jpeg_dpcm", Change::NewResolution, {1, 150, 150}, {3, 59.06, 59.06}},
        ResolutionCase{"jpeg_none", Change::None, {0, 1, 1}, {1, 1, 1}},
        ResolutionCase{"jpeg_none", Change::NewResolution, {1, 150, 150}, {2, 150, 150}},
        ResolutionCase{"jpeg_exif_only", Change::None, {1, 300, 300}, {2, 300, 300}, true},
        ResolutionCase{"jpeg_exif_only", Change::Resize, {1, 300, 300}, {2, 300, 300}, true},
        ResolutionCase{"tiff_dpi", Change::None, {1, 300, 150}, {2, 300, 150}},
        ResolutionCase{"tiff_dpi", Change::Turn, {1, 150, 300}, {2, 150, 300}},
        ResolutionCase{"tiff_dpi", Change::NewResolution, {1, 150, 150}, {2, 150, 150}},
        ResolutionCase{"tiff_dpcm", Change::None, {1, 300, 300}, {3, 118.11, 118.11}},
        ResolutionCase{"tiff_dpcm", Change::Resize, {1, 300, 300}, {3, 118.11, 118.11}},
        ResolutionCase{"tiff_none", Change::None, {0, 1, 1}, {1, 1, 1}}),
    CaseName);

}  // namespace
}  // namespace velmora
