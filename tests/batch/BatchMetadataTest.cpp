// A camera photograph through the tool: its metadata reaches every output
// format that can hold it, and a picture the camera held on its side comes
// out upright; damaged metadata is noted, and every page of a scanner's
// TIFF file can be had.

#include "BatchTestSupport.h"
#include "imaging/JpegSegmentFixtures.h"
#include "imaging/MetadataFixtures.h"
#include "imaging/TiffSamples.h"

namespace velmora::testing {
namespace {

TEST(BatchMetadata, CameraMetadataAndOrientationReachEveryOutput) {
  TempDir dir;
  WriteFixture(dir / "camera.jpg", CastPicture(24, 16));
  AddCameraMetadata(dir / "camera.jpg", 6);  // on its side: 16 wide, 24 high upright

  for (const char* name : {"corrected.jpg", "corrected.tif"}) {
    const ToolRun run = RunBatchTool(
        {"--operation", "gray", (dir / "camera.jpg").string(), "-o", (dir / name).string()},
        dir / "log.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    const std::string fields = ExifToolFields(dir / name);
    EXPECT_EQ(MissingCameraFields(fields, 16, 24), std::vector<std::string>{}) << name << fields;
    const DibHolder result = ReadResult(dir / name);
    ASSERT_FALSE(result.Empty());
    EXPECT_EQ(result.Get().Header->biWidth, 16);
    EXPECT_EQ(result.Get().Header->biHeight, 24);
  }

  // From the TIFF result on (which holds no thumbnail, so neither does
  // the JPEG made of it): turned once more, the dimensions follow.
  const ToolRun run = RunBatchTool({"--operation", "rotate90", (dir / "corrected.tif").string(),
                                    "-o", (dir / "turned.jpg").string()},
                                   dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  const std::string fields = ExifToolFields(dir / "turned.jpg");
  EXPECT_EQ(MissingCameraFields(fields, 24, 16, false), std::vector<std::string>{}) << fields;
}

TEST(BatchMetadata, DamagedPartIsNotedAndTheRestKept) {
  TempDir dir;
  WriteFixture(dir / "sound.jpg", CastPicture(24, 16));
  Bytes profile = SmallIccProfile();
  profile[2] = 0x04;  // 164 bytes stated as 1188
  WriteAllBytes(dir / "photo.jpeg", WithSegments(ReadAllBytes(dir / "sound.jpg"),
                                                 SoundXmp() + IccSegment(profile, 1, 1)));
  const ToolRun run = RunBatchTool({"--operation", "rotate180", (dir / "photo.jpeg").string(),
                                    "-d", (dir / "out").string()},
                                   dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  EXPECT_NE(run.Log.find("note: photo.jpeg: damaged ICC profile left out."), std::string::npos)
      << run.Log;
  EXPECT_TRUE(HasField(ExifToolFields(dir / "out" / "photo.jpg"), "XMP-xmp:Rating", "4"));
}

TEST(BatchMetadata, PagesOfATiffFile) {
  TempDir dir;
  // Three pages of a document feeder, each of its own grey.
  ASSERT_TRUE(WriteGrayPages(dir / "scan.tiff", {{8, 4, 50}, {8, 4, 100}, {8, 4, 150}}));
  const std::string scan = (dir / "scan.tiff").string();
  const auto grey = [](const std::filesystem::path& path) {
    const DibHolder result = ReadResult(path);
    return result.Empty() ? -1 : GetPixel(result.Get(), 0, 0).Red;
  };
  ToolRun run = RunBatchTool({"--operation", "rotate180", scan, "-d", (dir / "first").string()},
                             dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  EXPECT_EQ(grey(dir / "first" / "scan.tif"), 50);
  EXPECT_NE(run.Log.find("scan.tiff holds 3 pages; page 1 was read"), std::string::npos) << run.Log;

  run = RunBatchTool({"--operation", "rotate180", "--page", "2", scan, "-o",
                      (dir / "second.tif").string()},
                     dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  EXPECT_EQ(grey(dir / "second.tif"), 100);

  run = RunBatchTool({"--operation", "rotate180", "--page", "all", scan, "-d", (dir / "all").string()},
                     dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  for (int page = 1; page <= 3; ++page)
    EXPECT_EQ(grey(dir / "all" / ("scan-page" + std::to_string(page) + ".tif")), 50 * page) << page;

  run = RunBatchTool({"--operation", "rotate180", "--page", "5", scan, "-d", (dir / "none").string()},
                     dir / "log.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Log.find("scan.tiff holds 3 pages: there is no page 5"), std::string::npos) << run.Log;

  EXPECT_EQ(RunBatchTool({"--version"}, dir / "log.txt").ExitCode, 0);
}

}  // namespace
}  // namespace velmora::testing
