// Today's pictures through the tool: a phone's HEIC comes out as an upright
// JPEG with its camera's metadata, and a PNG as a lossless WebP holding
// exactly the pixels of the PNG result.

#include <exiv2/exiv2.hpp>

#include "BatchTestSupport.h"
#include "imaging/HeifSamples.h"
#include "imaging/MetadataFixtures.h"

namespace velmora::testing {
namespace {

std::vector<std::uint8_t> CameraExif(int orientation) {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Velmora Test Camera";
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
  return {blob.begin(), blob.end()};
}

TEST(BatchFormats, PhoneHeicBecomesAnUprightJpeg) {
  TempDir dir;
  HeifVariant phone;
  phone.orientation = 6;       // the container turns it a quarter clockwise
  phone.exif = CameraExif(8);  // and the EXIF says otherwise
  ASSERT_TRUE(WriteHeifVariant(dir / "IMG_0002.HEIC", 32, 24, phone));
  const ToolRun run = RunBatchTool(
      {"--operation", "gray", (dir / "IMG_0002.HEIC").string(), "-d", (dir / "out").string()},
      dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  const DibHolder result = ReadResult(dir / "out" / "IMG_0002.jpg");
  ASSERT_FALSE(result.Empty());
  EXPECT_EQ(result.Get().Header->biWidth, 24);
  EXPECT_EQ(result.Get().Header->biHeight, 32);
  const std::string fields = ExifToolFields(dir / "out" / "IMG_0002.jpg");
  EXPECT_TRUE(HasField(fields, "IFD0:Make", "\"Velmora Test Camera\"")) << fields;
  EXPECT_TRUE(HasField(fields, "IFD0:Orientation", "1")) << fields;
}

TEST(BatchFormats, LosslessWebpHoldsThePngResultExactly) {
  TempDir dir;
  WriteFixture(dir / "cast.png", CastPicture(24, 16));
  for (const std::vector<std::string>& output :
       {std::vector<std::string>{"-o", (dir / "a.png").string()},
        std::vector<std::string>{"--format", "webp-lossless", "-o", (dir / "a.webp").string()}}) {
    std::vector<std::string> arguments = {(dir / "cast.png").string()};
    arguments.insert(arguments.end(), output.begin(), output.end());
    const ToolRun run = RunBatchTool(arguments, dir / "log.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
  }
  const DibHolder png = ReadResult(dir / "a.png"), webp = ReadResult(dir / "a.webp");
  ASSERT_FALSE(png.Empty());
  ASSERT_FALSE(webp.Empty());
  EXPECT_EQ(MaxPixelDifference(png.Get(), webp.Get()), 0);
}

}  // namespace
}  // namespace velmora::testing
