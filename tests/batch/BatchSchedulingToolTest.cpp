// The tool as one task of many, end to end: work lists with odd names,
// resuming after a killed run, the report and the exit status of an
// interrupted run.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "BatchTestSupport.h"
#include "KilledWriter.h"
#include "batch/BatchTemporaries.h"
#include "platform/SafeFile.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(BatchScheduling, OddNamesComeThroughBothKindsOfList) {
  TempDir dir;
  const std::vector<std::string> names = {"photo one.jpg", "line\nbreak.bmp", "Ärger ß.tif",
                                          "-dash.jpg", " lead.bmp"};
  std::string nulList;
  for (std::size_t i = 0; i < names.size(); ++i) {
    WriteFixture(dir / names[i], CastPicture(20 + static_cast<int>(i), 12));
    nulList += (dir / names[i]).string() + '\0';
  }
  std::ofstream(dir / "nul.list", std::ios::binary) << nulList;
  const ToolRun nul = RunBatchTool({"-q", "-0", "--files-from", "-", "-d", (dir / "nul").string(),
                                    "--report", (dir / "nul.jsonl").string()},
                                   dir / "log.txt", dir / "nul.list");
  ASSERT_EQ(nul.ExitCode, 0) << nul.Log;
  EXPECT_EQ(FileNamesIn(dir / "nul"), std::set<std::string>(names.begin(), names.end()));
  for (const std::string& name : names)
    EXPECT_FALSE(ReadResult(dir / "nul" / name).Empty()) << name;
  const std::string report = ReadText(dir / "nul.jsonl");
  EXPECT_NE(report.find("line\\nbreak.bmp\",\"output\""), std::string::npos) << report;
  EXPECT_NE(report.find("Ärger ß.tif"), std::string::npos) << report;
  EXPECT_EQ(ReportLines(dir / "nul.jsonl").size(), names.size());

  // A list written on Windows, beside a name on the command line; the name
  // with a line end cannot be in a line list.
  std::ofstream(dir / "crlf.list", std::ios::binary) << (dir / names[0]).string() << "\r\n\r\n"
                                                     << (dir / names[2]).string() << "\r\n";
  const ToolRun lines = RunBatchTool({"-q", (dir / names[3]).string(), "--files-from",
                                      (dir / "crlf.list").string(), "-d", (dir / "lines").string()},
                                     dir / "log.txt");
  ASSERT_EQ(lines.ExitCode, 0) << lines.Log;
  EXPECT_EQ(FileNamesIn(dir / "lines"), (std::set<std::string>{names[0], names[2], names[3]}));
}

TEST(BatchScheduling, ARunKilledMidwayIsCompletedByARerunWithNoDebrisLeft) {
  FixTheClock();
  TempDir dir;
  std::string list;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "p" + std::to_string(10 + i) + ".jpg";
    WriteFixture(dir / name, CastPicture(300 + 8 * i, 220));
    list += (dir / name).string() + "\n";
  }
  std::ofstream(dir / "all.list") << list;
  const std::vector<std::string> base = {"-q", "-j", "1", "--files-from",
                                         (dir / "all.list").string()};
  auto with = [&base](std::vector<std::string> more) {
    more.insert(more.begin(), base.begin(), base.end());
    return more;
  };
  ASSERT_EQ(RunBatchTool(with({"-d", (dir / "ref").string()}), dir / "log.txt").ExitCode, 0);

  // Killed as a scheduler kills a task: the whole process group, at once.
  const fs::path out = dir / "out";
  const pid_t run = StartBatchTool(with({"-d", out.string()}), dir / "killed.txt");
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!fs::exists(out / "p10.jpg") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ::kill(-run, SIGKILL);
  WaitBatchTool(run);
  ASSERT_TRUE(fs::exists(out / "p10.jpg"));

  // What killed writers leave: the safe writer's file of a result's
  // temporary, a result's temporary, both in the names of older versions;
  // and a file that a live writer is writing.
  KilledWriter safe([&] {
    auto* writer = new SafeFileWriter(TemporaryResultPath(out / "p13.jpg"));
    writer->Stream() << "half a picture" << std::flush;
  });
  KilledWriter result([&] { std::ofstream(TemporaryResultPath(out / "p14.jpg")) << "half"; });
  KilledWriter live([&] { std::ofstream(TemporaryResultPath(out / "p15.jpg")) << "half"; });
  ASSERT_TRUE(safe.Started() && result.Started() && live.Started());
  safe.Kill(true);
  result.Kill(true);
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  std::ofstream(out / (".p16.velmora-batch-" + std::to_string(gone) + ".jpg")) << "half";
  std::ofstream(out / ("p17.jpg.tmp-" + std::to_string(gone) + "-4")) << "half";

  std::set<std::string> done;
  for (const std::string& name : FileNamesIn(out))
    if (name[0] == 'p' && name.size() == 7) done.insert(name);
  const std::string tag = OwnerTagOfThisProcess();
  const std::string liveFile =
      ".p15.velmora-batch-" + std::to_string(live.Pid()) + tag.substr(tag.find('@')) + ".jpg";
  ASSERT_TRUE(fs::exists(out / liveFile));

  const ToolRun rerun = RunBatchTool(
      with({"-d", out.string(), "--skip-existing", "--report", (dir / "report.jsonl").string()}),
      dir / "log.txt");
  ASSERT_EQ(rerun.ExitCode, 0) << rerun.Log;
  std::set<std::string> expected = FileNamesIn(dir / "ref");
  EXPECT_EQ(expected.size(), 12u);
  expected.insert(liveFile);
  EXPECT_EQ(FileNamesIn(out), expected) << "stale temporaries removed, the live writer's kept";
  for (const std::string& name : FileNamesIn(dir / "ref"))
    EXPECT_EQ(ReadAllBytes(out / name), ReadAllBytes(dir / "ref" / name)) << name;

  const std::map<std::string, std::string> statuses = ReportStatuses(dir / "report.jsonl");
  EXPECT_EQ(statuses.size(), 12u);
  for (const auto& [name, status] : statuses)
    EXPECT_EQ(status, done.count(name) ? "skipped" : "ok") << name;

  const ToolRun again =
      RunBatchTool(with({"-d", out.string(), "--skip-existing"}), dir / "log.txt");
  EXPECT_EQ(again.ExitCode, 0) << again.Log;
  EXPECT_EQ(FileNamesIn(out), expected);
}

TEST(BatchScheduling, AnInterruptedRunSaysSoInItsStatusAndReport) {
  // A picture that arrives slowly (a pipe): the run waits for it when the
  // signal comes (as Ctrl+C or a scheduler's cancel reaches every process
  // of the job). Then either the picture arrives, or the read goes on
  // waiting and a second interruption stops it at once.
  for (const bool arrives : {true, false}) {
    SCOPED_TRACE(arrives ? "the picture arrives" : "interrupted twice");
    TempDir dir;
    WriteFixture(dir / "a.jpg", CastPicture());
    WriteFixture(dir / "c.jpg", CastPicture());
    ASSERT_EQ(::mkfifo((dir / "b.jpg").c_str(), 0600), 0);
    const pid_t run = StartBatchTool(
        {"-j", "1", (dir / "a.jpg").string(), (dir / "b.jpg").string(), (dir / "c.jpg").string(),
         "-d", (dir / "out").string(), "--report", (dir / "report.jsonl").string()},
        dir / "log.txt");
    int fifo = -1;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (fifo < 0 && std::chrono::steady_clock::now() < deadline) {
      fifo = ::open((dir / "b.jpg").c_str(), O_WRONLY | O_NONBLOCK);
      if (fifo < 0) std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(fifo, 0) << "the run never opened b.jpg";
    ::kill(-run, SIGTERM);
    if (arrives) {
      const std::vector<unsigned char> picture = ReadAllBytes(dir / "a.jpg");
      ::signal(SIGPIPE, SIG_IGN);  // the reader may have given up already
      [[maybe_unused]] const ssize_t written = ::write(fifo, picture.data(), picture.size());
      ::signal(SIGPIPE, SIG_DFL);
      ::close(fifo);  // the end of the picture
      fifo = -1;
    } else {
      ::kill(-run, SIGINT);  // another signal, so that the two do not merge into one
    }
    const int status = WaitBatchTool(run);
    if (fifo >= 0) ::close(fifo);
    // Signals pending together are taken lowest first: SIGINT may be first.
    EXPECT_TRUE(status == 128 + SIGTERM || (!arrives && status == 128 + SIGINT))
        << status << " " << ReadText(dir / "log.txt");
    const std::vector<std::string> lines = ReportLines(dir / "report.jsonl");
    ASSERT_EQ(lines.size(), 3u) << ReadText(dir / "report.jsonl");
    EXPECT_EQ(ReportField(lines[0], "status"), "ok");
    EXPECT_EQ(ReportField(lines[1], "status"), "interrupted");
    EXPECT_EQ(ReportField(lines[2], "status"), "interrupted");
    EXPECT_EQ(ReportField(lines[2], "message"), "not started");
    EXPECT_EQ(FileNamesIn(dir / "out"), (std::set<std::string>{"a.jpg"}));
    const std::string log = ReadText(dir / "log.txt");
    EXPECT_NE(log.find("2 of 3 files not done: interrupted"), std::string::npos) << log;
    EXPECT_EQ(log.find("failed"), std::string::npos) << "an interruption is no failure: " << log;
  }
}

TEST(BatchScheduling, FailedFilesAndUsageErrorsKeepTheirExitStatus) {
  TempDir dir;
  WriteFixture(dir / "a.bmp", CastPicture());
  WriteAllBytes(dir / "b.bmp", {'B', 'M', 1, 2});
  const ToolRun failed =
      RunBatchTool({(dir / "a.bmp").string(), (dir / "b.bmp").string(), "-d",
                    (dir / "out").string(), "--report", (dir / "report.jsonl").string()},
                   dir / "log.txt");
  EXPECT_EQ(failed.ExitCode, 1) << failed.Log;
  std::map<std::string, std::string> lines;  // in the order the files ended
  for (const std::string& line : ReportLines(dir / "report.jsonl"))
    lines[fs::path(ReportField(line, "input")).filename().string()] = line;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ReportField(lines["a.bmp"], "status"), "ok");
  EXPECT_EQ(ReportField(lines["b.bmp"], "status"), "failed");
  EXPECT_FALSE(ReportField(lines["b.bmp"], "message").empty());

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--report", (dir / "no" / "r.jsonl").string()},
        std::vector<std::string>{"--shard", "2/2"}}) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {(dir / "a.bmp").string(), "-d", (dir / "usage").string()});
    const ToolRun usage = RunBatchTool(all, dir / "log.txt");
    EXPECT_EQ(usage.ExitCode, 2) << usage.Log;
  }
  EXPECT_FALSE(fs::exists(dir / "usage"));
}

}  // namespace
}  // namespace velmora::testing
