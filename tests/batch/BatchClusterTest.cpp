// The recipes for many machines, run for real: the shipped Slurm job-array
// script on a single-node Slurm cluster that the test brings up, and GNU
// parallel on this machine. Results must be byte for byte those of one
// process. Under CI both must run; elsewhere they skip when Slurm or
// parallel (scripts/setup.sh installs them) or root is missing.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "BatchTestSupport.h"
#include "CiRun.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

#define SKIP_OR_FAIL_UNDER_CI(why)  \
  do {                              \
    if (UnderCi()) FAIL() << (why); \
    GTEST_SKIP() << (why);          \
  } while (false)

// Runs a shell command; its exit status, and its standard output in `output`.
int Shell(const std::string& command, std::string* output = nullptr) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::string text;
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = ::pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasCommand(const std::string& name) {
  return Shell("command -v " + name + " >/dev/null 2>&1") == 0;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

void ExpectSameFiles(const fs::path& folder, const fs::path& reference) {
  ASSERT_EQ(FileNamesIn(folder), FileNamesIn(reference));
  for (const std::string& name : FileNamesIn(reference))
    EXPECT_EQ(ReadAllBytes(folder / name), ReadAllBytes(reference / name)) << name;
}

// Real photographs (the examples' pictures), as JPEG and as TIFF, under
// names with spaces and letters beyond ASCII; a list of them, one a line.
std::vector<fs::path> MakePhotographs(const fs::path& folder, std::size_t count) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(VELMORA_EXAMPLE_PICTURES))
    if (entry.path().extension() == ".jpg") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<fs::path> photos;
  std::string list;
  for (std::size_t i = 0; i < count && !sources.empty(); ++i) {
    const fs::path& source = sources[i % sources.size()];
    char number[8];
    std::snprintf(number, sizeof number, "%02zu ", i);
    if (i < sources.size()) {
      photos.push_back(folder / (number + source.filename().string()));
      fs::copy_file(source, photos.back());
    } else {
      photos.push_back(folder / (number + source.stem().string() + " Große Ansicht.tif"));
      WriteFixture(photos.back(), ReadResult(source));
    }
    list += photos.back().string() + "\n";
  }
  std::ofstream(folder / "photos.list") << list;
  return photos;
}

// One single-node cluster at a time on this machine: held under a lock for
// the test's whole life, stopped at its end.
class SlurmCluster {
 public:
  SlurmCluster() {
    lock_ = ::open("/tmp/velmora-slurm-test.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    if (::geteuid() != 0 && Shell("sudo -n true 2>/dev/null") != 0) {
      problem_ = "starting munged and Slurm needs root, or sudo without a password";
      return;
    }
    tried_ = true;
    std::string output;
    const std::string command =
        Runner() + ShellQuoted(VELMORA_SLURM_CLUSTER) + " up " + ShellQuoted(kFolder) + " 2>&1";
    up_ = Shell(command, &output) == 0;
    output = Trimmed(output);
    const auto at = output.rfind("SLURM_CONF=");
    if (up_ && at != std::string::npos)
      ::setenv("SLURM_CONF", output.substr(at + 11).c_str(), 1);
    else
      problem_ = "a single-node Slurm cluster could not be brought up: " + output;
    up_ = up_ && at != std::string::npos;
  }
  ~SlurmCluster() {
    if (tried_)
      Shell(Runner() + ShellQuoted(VELMORA_SLURM_CLUSTER) + " down " + ShellQuoted(kFolder));
    if (lock_ >= 0) ::close(lock_);
  }
  bool Up() const { return up_; }
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr const char* kFolder = "/tmp/velmora-slurm-test";
  // The daemons start as root: through sudo when it asks no password.
  static std::string Runner() { return ::geteuid() == 0 ? "bash " : "sudo -n bash "; }
  int lock_ = -1;
  bool tried_ = false;
  bool up_ = false;
  std::string problem_;
};

// Submits the shipped script as an array of 4 tasks; the job's id.
std::string SubmitArray(const fs::path& dir, const std::string& report) {
  std::string id;
  const std::string command = "cd " + ShellQuoted(dir.string()) +
                              " && VELMORA_REPORT=" + ShellQuoted((dir / report).string()) +
                              " sbatch --parsable --array=0-3 -o " +
                              ShellQuoted((dir / "logs" / "%A_%a.log").string()) + " " +
                              ShellQuoted(VELMORA_SLURM_SCRIPT) + " photos.list out -q";
  EXPECT_EQ(Shell(command, &id), 0) << command;
  return Trimmed(id);
}

// Waits until no task of the job is pending or running; then the state and
// exit code of each task ("COMPLETED 0:0") by task index.
std::map<int, std::string> WaitForJob(const std::string& id) {
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  std::string queued = "?";
  while (!queued.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    if (Shell("squeue -h -j " + id + " 2>/dev/null", &queued) != 0) queued = "?";
  }
  std::string shown;
  Shell("scontrol -o show job " + id, &shown);
  std::map<int, std::string> tasks;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    const auto value = [&line](const std::string& key) {
      const auto at = line.find(" " + key + "=");
      if (at == std::string::npos) return std::string();
      const auto start = at + key.size() + 2;
      return line.substr(start, line.find(' ', start) - start);
    };
    if (!value("ArrayTaskId").empty())
      tasks[std::stoi(value("ArrayTaskId"))] = value("JobState") + " " + value("ExitCode");
  }
  return tasks;
}

const std::map<int, std::string> kAllCompleted = {
    {0, "COMPLETED 0:0"}, {1, "COMPLETED 0:0"}, {2, "COMPLETED 0:0"}, {3, "COMPLETED 0:0"}};

TEST(BatchCluster, SlurmArrayEqualsOneProcessResumesAfterAKilledTaskAndThenSkipsAll) {
  SlurmCluster cluster;
  if (!cluster.Up()) SKIP_OR_FAIL_UNDER_CI(cluster.Problem());
  FixTheClock();
  ::setenv("VELMORA_BATCH", BatchToolPath().c_str(), 1);
  TempDir dir;
  fs::create_directories(dir / "logs");
  std::vector<fs::path> photos = MakePhotographs(dir.Path(), 40);
  ASSERT_EQ(photos.size(), 40u);
  ASSERT_EQ(RunBatchTool({"-q", "--files-from", (dir / "photos.list").string(), "-d",
                          (dir / "reference").string()},
                         dir / "log.txt")
                .ExitCode,
            0);

  // Task 2 stops at its third photograph, which is not there yet (a pipe
  // that nobody writes), and is cancelled there.
  std::sort(photos.begin(), photos.end());
  const fs::path stuck = photos[2 + 2 * 4];
  fs::rename(stuck, dir / "stuck.keep");
  ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
  const std::string first = SubmitArray(dir.Path(), "report-1.jsonl");
  int fifo = -1;
  for (const auto deadline = std::chrono::steady_clock::now() + 60s;
       fifo < 0 && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(2ms))
    fifo = ::open(stuck.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fifo, 0) << "task 2 never reached " << stuck;
  EXPECT_EQ(Shell("scancel " + first + "_2"), 0);
  const std::map<int, std::string> cancelled = WaitForJob(first);
  ::close(fifo);
  EXPECT_EQ(cancelled.at(0), "COMPLETED 0:0");
  EXPECT_EQ(cancelled.at(2).rfind("CANCELLED", 0), 0u) << cancelled.at(2);
  const std::set<std::string> done = FileNamesIn(dir / "out");
  EXPECT_GE(done.size(), 30u);
  EXPECT_LT(done.size(), 40u);
  fs::remove(stuck);
  fs::rename(dir / "stuck.keep", stuck);

  const std::string second = SubmitArray(dir.Path(), "report-2.jsonl");
  EXPECT_EQ(WaitForJob(second), kAllCompleted) << ReadText(dir / "log.txt");
  ExpectSameFiles(dir / "out", dir / "reference");
  const std::map<std::string, std::string> resumed = ReportStatuses(dir / "report-2.jsonl");
  EXPECT_EQ(resumed.size(), 40u);
  for (const auto& [name, status] : resumed)
    EXPECT_EQ(status, done.count(name) ? "skipped" : "ok") << name;

  std::map<std::string, std::pair<ino_t, long>> before;
  for (const std::string& name : FileNamesIn(dir / "out")) {
    struct stat info;
    ::stat((dir / "out" / name).c_str(), &info);
    before[name] = {info.st_ino, info.st_mtim.tv_nsec + 1000000000L * (info.st_mtim.tv_sec % 1000)};
  }
  const std::string third = SubmitArray(dir.Path(), "report-3.jsonl");
  EXPECT_EQ(WaitForJob(third), kAllCompleted);
  const std::map<std::string, std::string> nothing = ReportStatuses(dir / "report-3.jsonl");
  EXPECT_EQ(nothing.size(), 40u);
  for (const auto& [name, status] : nothing) EXPECT_EQ(status, "skipped") << name;
  for (const auto& [name, identity] : before) {
    struct stat info;
    ::stat((dir / "out" / name).c_str(), &info);
    EXPECT_EQ(identity, std::make_pair(info.st_ino, info.st_mtim.tv_nsec +
                                                        1000000000L * (info.st_mtim.tv_sec % 1000)))
        << name << " was written again";
  }
}

TEST(BatchCluster, GnuParallelRecipeEqualsOneProcess) {
  if (!HasCommand("parallel")) SKIP_OR_FAIL_UNDER_CI("GNU parallel is not installed");
  FixTheClock();
  TempDir dir;
  MakePhotographs(dir.Path(), 12);
  ASSERT_EQ(RunBatchTool({"-q", "--files-from", (dir / "photos.list").string(), "-d",
                          (dir / "reference").string()},
                         dir / "log.txt")
                .ExitCode,
            0);
  // The recipe of the README, with the tool of this build.
  const std::string command =
      "cd " + ShellQuoted(dir.Path().string()) + " && parallel --will-cite -j 4 " +
      ShellQuoted(BatchToolPath().string()) +
      " -q -j 1 --files-from photos.list --shard {}/4 --skip-existing --report report.jsonl"
      " -d out ::: 0 1 2 3 2>parallel.log";
  ASSERT_EQ(Shell(command), 0) << ReadText(dir / "parallel.log");
  ExpectSameFiles(dir / "out", dir / "reference");
  const std::map<std::string, std::string> statuses = ReportStatuses(dir / "report.jsonl");
  EXPECT_EQ(statuses.size(), 12u);
  for (const auto& [name, status] : statuses) EXPECT_EQ(status, "ok") << name;
}

}  // namespace
}  // namespace velmora::testing
