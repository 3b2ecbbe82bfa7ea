// The tool end to end: questions, damaged inputs, existing outputs,
// formats and usage errors.

#include "BatchTestSupport.h"
#include "FileFaults.h"
#include "batch/BatchHost.h"
#include "batch/BatchJob.h"

namespace velmora::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Reference white (200, 200, 200) beside a black whose blue lies above 90 %
// of it: the program asks whether to go on.
DibHolder CongruentPicture() {
  // The picture splits at x = 6, matching the regions 0,0,6,6 and 6,0,12,6 used below. The black's
  // blue, 190, is 95 % of the white's 200.
  DibHolder picture = MakePicture(12, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      SetPixel(picture.Get(), x, y, x < 6 ? MakeRGB(200, 200, 200) : MakeRGB(20, 20, 190));
  return picture;
}

// The text of the question; a file refused by answering no must carry it into the log.
const char* const kCongruent = "Brightnesses of reference white and reference black are practically congruent.";

TEST(BatchTool, QuestionAnsweredNoFailsTheFileWithItsTextAndYesGoesOn) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CongruentPicture());
  const std::vector<std::string> marks = {"--white", "0,0,6,6", "--black", "6,0,12,6"};
  std::vector<std::string> no = marks;
  no.insert(no.end(), {(dir / "in.bmp").string(), "-o", (dir / "no.bmp").string()});
  // No --on-question is given, so the question gets the tool's default answer, which this test
  // expects to be no. The 2> redirection truncates log.txt, so each run's Log holds only that run.
  const ToolRun refused = RunBatchTool(no, dir / "log.txt");
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_TRUE(Contains(refused.Log, kCongruent)) << refused.Log;
  // A refused file leaves no output behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "no.bmp"));

  std::vector<std::string> yes = marks;
  yes.insert(yes.end(), {"--on-question", "yes", (dir / "in.bmp").string(), "-o",
                         (dir / "yes.bmp").string()});
  const ToolRun accepted = RunBatchTool(yes, dir / "log.txt");
  EXPECT_EQ(accepted.ExitCode, 0) << accepted.Log;
  EXPECT_FALSE(ReadResult(dir / "yes.bmp").Empty());
}

TEST(BatchTool, BackgroundAnswers) {
  TempDir dir;
  // White (250, 240, 100) and black (10, 10, 10) in blue, green, red order:
  // red spreads far less than the others. Mid tones beside them show the
  // difference between the answers.
  DibHolder picture = MakePicture(18, 6);
  // The white's channels spread 90, 230 and 240 above the black's 10, so red spreads least. The
  // mid tones at x 12 to 17 run from 160 to 235, with red at half, which lets the answers give
  // different pixels.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 18; ++x) {
      const auto mid = static_cast<std::uint8_t>(40 + 10 * x + 5 * y);
      SetPixel(picture.Get(), x, y,
               x < 6 ? MakeRGB(100, 240, 250)
                     : x < 12 ? MakeRGB(10, 10, 10) : MakeRGB(mid / 2, mid, mid));
    }
  WriteFixture(dir / "in.bmp", picture);
  // --overwrite is needed because every run below writes the same out/in.bmp, named after the
  // input.
  const std::vector<std::string> marks = {"--white", "0,0,6,6", "--black", "6,0,12,6",
                                          (dir / "in.bmp").string(), "-d",
                                          (dir / "out").string(), "--overwrite"};
  std::vector<std::string> cancel = marks;
  cancel.insert(cancel.end(), {"--on-background", "cancel"});
  const ToolRun cancelled = RunBatchTool(cancel, dir / "log.txt");
  EXPECT_EQ(cancelled.ExitCode, 1);
  // Cancelling the background question fails the file and exits 1.
  EXPECT_TRUE(Contains(cancelled.Log, kMsgBackgroundCancelled)) << cancelled.Log;

  std::vector<std::string> special = marks;
  special.insert(special.end(), {"--on-background", "special"});
  EXPECT_EQ(RunBatchTool(special, dir / "log.txt").ExitCode, 0);
  // The special result is read into memory before the next run overwrites the same file. That run
  // gives no --on-background, so it takes the default answer.
  const DibHolder specialResult = ReadResult(dir / "out" / "in.bmp");
  EXPECT_EQ(RunBatchTool(marks, dir / "log.txt").ExitCode, 0);
  const DibHolder usualResult = ReadResult(dir / "out" / "in.bmp");
  ASSERT_FALSE(specialResult.Empty());
  ASSERT_FALSE(usualResult.Empty());
  EXPECT_NE(AllPixels(specialResult.Get()), AllPixels(usualResult.Get()));
}

TEST(BatchTool, DamagedInputIsReportedWhileTheRestSucceeds) {
  TempDir dir;
  WriteFixture(dir / "a.bmp", CastPicture());
  WriteFixture(dir / "c.jpg", CastPicture(40, 30));
  WriteFixture(dir / "d.tif", CastPicture(17, 9));
  // A nine-byte file that cannot be read as a picture.
  WriteAllBytes(dir / "b.bmp", {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  // Five inputs go to two jobs; b.bmp and missing.bmp fail, so the run exits 1 and reports 2 of 5.
  // The other three keep their names and formats in out.
  const ToolRun run = RunBatchTool(
      {"-j", "2", (dir / "a.bmp").string(), (dir / "b.bmp").string(), (dir / "c.jpg").string(),
       (dir / "missing.bmp").string(), (dir / "d.tif").string(), "-d", (dir / "out").string()},
      dir / "log.txt");
  EXPECT_EQ(run.ExitCode, 1) << run.Log;
  EXPECT_TRUE(Contains(run.Log, "b.bmp: failed: ")) << run.Log;
  EXPECT_TRUE(Contains(run.Log, "missing.bmp not found.")) << run.Log;
  EXPECT_TRUE(Contains(run.Log, "2 of 5 files failed")) << run.Log;
  EXPECT_FALSE(ReadResult(dir / "out" / "a.bmp").Empty());
  EXPECT_FALSE(ReadResult(dir / "out" / "c.jpg").Empty());
  EXPECT_FALSE(ReadResult(dir / "out" / "d.tif").Empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "b.bmp"));
  // Nothing half-written is left behind.
  int files = 0;
  // Exactly three entries means neither failing input left a partial or temporary file in out.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    ++files;
  EXPECT_EQ(files, 3);
}

TEST(BatchTool, ExistingOutputIsReplacedOnlyWithOverwrite) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CastPicture());
  WriteAllBytes(dir / "out.bmp", {'o', 'l', 'd'});
  const std::vector<std::string> base = {"--operation", "gray", (dir / "in.bmp").string(), "-o",
                                         (dir / "out.bmp").string()};
  // Without --overwrite the existing file is refused, the log points to the option, and the three
  // old bytes stay untouched.
  const ToolRun refused = RunBatchTool(base, dir / "log.txt");
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_TRUE(Contains(refused.Log, "--overwrite")) << refused.Log;
  EXPECT_EQ(ReadAllBytes(dir / "out.bmp"), (std::vector<unsigned char>{'o', 'l', 'd'}));

  std::vector<std::string> overwrite = base;
  overwrite.push_back("--overwrite");
  EXPECT_EQ(RunBatchTool(overwrite, dir / "log.txt").ExitCode, 0);
  EXPECT_FALSE(ReadResult(dir / "out.bmp").Empty());
}

TEST(BatchTool, FormatChoosesTheResultsCodecAndProgressNamesEachFile) {
  TempDir dir;
  WriteFixture(dir / "one.bmp", CastPicture());
  WriteFixture(dir / "two.bmp", CastPicture(9, 9));
  for (const char* format : {"jpg", "tif", "bmp"}) {
    SCOPED_TRACE(format);
    const auto folder = dir / format;
    // Each format gets its own folder, and results take its extension: one.bmp becomes
    // jpg/one.jpg. Progress lines name each output, followed by the operation.
    const ToolRun run =
        RunBatchTool({"--format", format, "--jpeg-quality", "95", (dir / "one.bmp").string(),
                      (dir / "two.bmp").string(), "-d", folder.string()},
                     dir / "log.txt");
    EXPECT_EQ(run.ExitCode, 0) << run.Log;
    for (const char* name : {"one.", "two."}) {
      const auto result = folder / (std::string(name) + format);
      EXPECT_FALSE(ReadResult(result).Empty()) << result;
      EXPECT_TRUE(Contains(run.Log, result.string() + ": correct-image, ")) << run.Log;
    }
  }
  // bmp/one.bmp already exists from the loop, so --overwrite is needed. --quiet must leave
  // standard error empty.
  const ToolRun quiet = RunBatchTool({"--quiet", "--overwrite", (dir / "one.bmp").string(), "-d",
                                      (dir / "bmp").string()},
                                     dir / "log.txt");
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_EQ(quiet.Log, "");
}

TEST(BatchTool, RegionOutsideThePictureFailsThatFile) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CastPicture());
  // The default cast picture is 24 by 16, so this region lies wholly outside it.
  const ToolRun run = RunBatchTool(
      {"--white", "100,100,120,120", (dir / "in.bmp").string(), "-o", (dir / "o.bmp").string()},
      dir / "log.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(Contains(run.Log, "100,100,120,120 lies outside the picture")) << run.Log;
}

TEST(BatchTool, LayerOperationWithoutRegionsGivesTheProgramsWarning) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CastPicture());
  // fill-layer is given no --white or --black region.
  const ToolRun run = RunBatchTool({"--operation", "fill-layer", (dir / "in.bmp").string(), "-o",
                                    (dir / "o.bmp").string()},
                                   dir / "log.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(Contains(run.Log, "No reference region has been selected. Process is stopped."))
      << run.Log;
}

// A result that cannot be written names the output file and the reason:
// the tool itself for a missing folder; one job each for a folder the user
// may not write and a full disk, with the file system told to fail.
TEST(BatchTool, FailedWritesNameTheOutputAndTheReason) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CastPicture());
  // The folder "no" is never created, so the tool itself reports the write error and names the
  // missing folder.
  const ToolRun run = RunBatchTool({"--operation", "gray", (dir / "in.bmp").string(), "-o",
                                    (dir / "no" / "out.jpg").string()},
                                   dir / "log.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(Contains(run.Log, "File out.jpg write error: the folder " + (dir / "no").string() +
                                    " does not exist."))
      << run.Log;

  TBatchOptions options;
  options.Operation = TBatchOperation::Gray;
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  std::filesystem::create_directories(dir / "out");
  // The other two failures run the job in-process: two fault kinds times three formats make six
  // jobs, each with a fresh host and its own FileFaults on out. The reason text depends on the
  // kind, and out must stay empty after every job.
  for (const auto kind : {FileFaults::Kind::ReadOnlyFolder, FileFaults::Kind::FullDisk})
    for (const char* name : {"out.bmp", "out.jpg", "out.tif"}) {
      TBatchHost host(options);
      FileFaults faults(dir / "out", kind);
      const TJobReport report =
          RunBatchJob(options, config, dir / "in.bmp", dir / "out" / name, host);
      EXPECT_FALSE(report.Succeeded);
      const std::string reason = kind == FileFaults::Kind::FullDisk ? "No space left on device."
                                                                   : "Permission denied.";
      EXPECT_EQ(report.Reasons,
                std::vector<std::string>{"File " + std::string(name) + " write error: " + reason});
      EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << name;
    }
}

TEST(BatchTool, UsageErrorsExitWithTwoAndWriteNothing) {
  TempDir dir;
  WriteFixture(dir / "in.bmp", CastPicture());
  std::filesystem::create_directories(dir / "sub");
  WriteFixture(dir / "sub" / "in.bmp", CastPicture());
  const std::string in = (dir / "in.bmp").string();
  const std::string out = (dir / "out").string();
  // Cases: no arguments, an input with no output, an unknown option, a region of three numbers, a
  // resize to zero width, two inputs named in.bmp that would both land on out/in.bmp, and a
  // picture given as --config. Each must exit 2 with the tool's name in its message.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {in},
      {"--frobnicate", in, "-d", out},
      {"--white", "1,2,3", in, "-d", out},
      {"--operation", "resize=0x3", in, "-d", out},
      {in, (dir / "sub" / "in.bmp").string(), "-d", out},
      {"--config", (dir / "in.bmp").string(), in, "-d", out},
  };
  for (const auto& arguments : cases) {
    const ToolRun run = RunBatchTool(arguments, dir / "log.txt");
    EXPECT_EQ(run.ExitCode, 2) << run.Log;
    EXPECT_TRUE(Contains(run.Log, "velmora-batch: ")) << run.Log;
  }
  // No usage error may create the output folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  const ToolRun help = RunBatchTool({"--help"}, dir / "log.txt");
  EXPECT_EQ(help.ExitCode, 0);
}

}  // namespace
}  // namespace velmora::testing
