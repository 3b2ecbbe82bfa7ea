// A camera photograph through the tool: its metadata reaches every output
// format that can hold it, and a picture the camera held on its side comes
// out upright.

#include "BatchTestSupport.h"
#include "imaging/MetadataFixtures.h"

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

  // From the TIFF result on: turned once more, the dimensions follow.
  const ToolRun run = RunBatchTool({"--operation", "rotate90", (dir / "corrected.tif").string(),
                                    "-o", (dir / "turned.jpg").string()},
                                   dir / "log.txt");
  ASSERT_EQ(run.ExitCode, 0) << run.Log;
  const std::string fields = ExifToolFields(dir / "turned.jpg");
  EXPECT_EQ(MissingCameraFields(fields, 24, 16), std::vector<std::string>{}) << fields;
}

}  // namespace
}  // namespace velmora::testing
