/*
 * Runs a planned list of files, each in its own forked process, with at most the given number at
 * once. The parent keeps each child by the read end of its pipe; the child runs the job and sends
 * text lines: P with progress in thousandths, N notes, R reasons and a final S with its success.
 * The parent polls those pipes, parses the lines into the child's outcome, and when a pipe ends
 * reaps the child and passes the outcome to TBatchReport. On interruption no new files start,
 * running children get SIGTERM and later SIGKILL, and the unstarted files are reported.
 */
#include "batch/BatchRunner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <unordered_set>

#include "batch/BatchInterrupt.h"
#include "batch/BatchHost.h"
#include "batch/BatchJob.h"
#include "batch/BatchReport.h"
#include "batch/BatchScheduling.h"

namespace velmora {
namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* kMsgInterrupted = "interrupted";
constexpr std::chrono::seconds kStopGrace{10};

// Progress of a child, sent to the parent as "P <permille>" lines. Most
// files pass through three stages (reading, the operation, writing), so
// each stage counts for a third; more stages only hold the bar short of
// the end, and it never moves back.
class TPipeHost : public TBatchHost {
 public:
  TPipeHost(const TBatchOptions& options, int fd) : TBatchHost(options), fd_(fd) {}
  void BeginProgress(const std::string&, bool) override { ++stage_; }
  void EndProgress() override {}
  bool Progress(float fraction) override {
    // Stages count from one; the fraction of the current stage is added to the stages already
    // done. Example: in stage 2 at fraction 0.5, done is (1 + 0.5) / 3 = 0.5, sent as P 500.
    const float done = (static_cast<float>(std::max(stage_, 1) - 1) +
                        std::clamp(fraction, 0.0f, 1.0f)) / kStages;
    // The cap keeps a running file from ever showing as complete; it counts as a whole only once
    // the parent has finished it.
    const int permille = std::min(kAlmostDone, static_cast<int>(done * 1000));
    if (permille > last_) {
      last_ = permille;
      Send(fd_, 'P', std::to_string(permille));
    }
    return !Interrupted();
  }

  static void Send(int fd, char kind, std::string text) {
    // Line ends are replaced so that each message stays one protocol line; a failed write drops
    // the rest of that message.
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string line = std::string(1, kind) + " " + text + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
      const ssize_t n = ::write(fd, line.data() + sent, line.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

 private:
  static constexpr float kStages = 3;
  static constexpr int kAlmostDone = 990;
  int fd_;
  int stage_ = 0;
  int last_ = -1;
};

[[noreturn]] void RunChild(const TBatchOptions& options, const TProgramConfiguration& config,
                           const TFileTask& task, int fd) {
  TPipeHost host(options, fd);
  TJobReport report = RunBatchJob(options, config, task.Input, task.Output, host);
  // A failure during an interruption is reported only as interrupted, replacing the job's own
  // reasons.
  if (!report.Succeeded && Interrupted()) report.Reasons = {kMsgInterrupted};
  for (const std::string& note : report.Notes) TPipeHost::Send(fd, 'N', note);
  for (const std::string& reason : report.Reasons) TPipeHost::Send(fd, 'R', reason);
  // S is sent last, after every note and reason.
  TPipeHost::Send(fd, 'S', report.Succeeded ? "1" : "0");
  ::close(fd);
  std::exit(report.Succeeded ? 0 : 1);
}

struct TChild {
  pid_t Pid = -1;
  std::size_t Task = 0;
  TClock::time_point Start;
  std::string Buffer;
  double Fraction = 0;
  bool Reported = false;
  TFileOutcome Outcome;
};

void TakeLine(const std::string& line, TChild& child) {
  // Each line is a kind letter, a space and the text; anything shorter is ignored.
  if (line.size() < 2) return;
  const std::string text = line.substr(2);
  switch (line[0]) {
    case 'P': child.Fraction = std::atoi(text.c_str()) / 1000.0; break;
    case 'N': child.Outcome.Notes.push_back(text); break;
    case 'R': child.Outcome.Reasons.push_back(text); break;
    case 'S':
      child.Reported = true;
      child.Outcome.Succeeded = text == "1";
      break;
    default: break;
  }
}

// Reads what is there; false at the end of the child's output.
bool ReadChild(int fd, TChild& child) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  child.Buffer.append(buffer, static_cast<std::size_t>(n));
  // A read may end mid-line; the incomplete tail stays in Buffer until a later read completes it.
  for (auto end = child.Buffer.find('\n'); end != std::string::npos;
       end = child.Buffer.find('\n')) {
    TakeLine(child.Buffer.substr(0, end), child);
    child.Buffer.erase(0, end + 1);
  }
  return true;
}

// The outcome of a finished child, also when it never said how it ended.
TFileOutcome Collect(TChild& child) {
  int status = 0;
  ::waitpid(child.Pid, &status, 0);
  TFileOutcome outcome = std::move(child.Outcome);
  outcome.Seconds = std::chrono::duration<double>(TClock::now() - child.Start).count();
  // Exit code 0 must go with S 1 and exit code 1 with S 0, as RunChild pairs them.
  const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == (outcome.Succeeded ? 0 : 1);
  // A child that never sent S, crashed or was killed is a failure, with a reason naming the signal
  // when there was one.
  if (!child.Reported || !exitedCleanly) {
    outcome.Succeeded = false;
    outcome.Reasons.push_back(WIFSIGNALED(status)
                                  ? "ended by signal " + std::to_string(WTERMSIG(status))
                                  : "ended unexpectedly");
  }
  return outcome;
}

class TBatchScheduler {
 public:
  TBatchScheduler(const TBatchOptions& options, const TProgramConfiguration& config,
                  const std::vector<TFileTask>& tasks, TBatchReport& report)
      : options_(options), config_(config), tasks_(tasks), report_(report) {}

  bool Run(int jobs) {
    // Loops while files remain to start or children remain to reap; after an interruption
    // StartMore is false, so the loop only drains the running children.
    while (StartMore() || !children_.empty()) {
      while (StartMore() && static_cast<int>(children_.size()) < jobs) Start(next_++);
      Wait();
      report_.Progress(Fraction());
    }
    // Unstarted files mean the batch was interrupted, so the result is false whatever the finished
    // files did.
    if (next_ < tasks_.size()) {
      report_.NotStarted(std::vector<TFileTask>(tasks_.begin() + static_cast<std::ptrdiff_t>(next_),
                                                tasks_.end()));
      return false;
    }
    return allSucceeded_;
  }

 private:
  bool StartMore() const { return next_ < tasks_.size() && !Interrupted(); }

  void Start(std::size_t task) {
    // A skipped file finishes at once, without a process, and counts as a success.
    if (options_.Scheduling.SkipExisting && OutputExists(tasks_[task].Output)) {
      TFileOutcome skipped;
      skipped.Succeeded = skipped.Skipped = true;
      return Finish(task, skipped);
    }
    int fds[2];
    if (::pipe(fds) != 0) return Refuse(task, "cannot create a pipe");
    // Buffered output is flushed before fork so that the child does not write the parent's pending
    // text a second time.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return Refuse(task, "cannot start a process");
    }
    if (pid == 0) {
      ::close(fds[0]);
      // The child needs none of the read ends the parent holds for other children.
      for (const auto& [fd, child] : children_) ::close(fd);
      RunChild(options_, config_, tasks_[task], fds[1]);
    }
    ::close(fds[1]);
    // The child is keyed by its pipe's read end, which is what poll reports back.
    TChild& child = children_[fds[0]];
    child.Pid = pid;
    child.Task = task;
    child.Start = TClock::now();
  }

  void Refuse(std::size_t task, const std::string& reason) {
    TFileOutcome outcome;
    outcome.Reasons.push_back(reason);
    Finish(task, outcome);
  }

  // A signal sent to this process alone reaches the files being run too.
  // A file that does not stop (its read waits for ever on a stalled file
  // system or a pipe) is killed when the interruption comes again, or
  // after a grace period.
  void ForwardInterrupt() {
    if (!Interrupted()) return;
    if (!forwarded_) {
      forwarded_ = true;
      forwardedAt_ = TClock::now();
      for (const auto& [fd, child] : children_) ::kill(child.Pid, SIGTERM);
    }
    // A second interruption, or the grace period after forwarding, escalates to SIGKILL, and only
    // once.
    if (!killed_ && (InterruptCount() > 1 || TClock::now() - forwardedAt_ > kStopGrace)) {
      killed_ = true;
      for (const auto& [fd, child] : children_) ::kill(child.Pid, SIGKILL);
    }
  }

  void Wait() {
    ForwardInterrupt();
    std::vector<pollfd> fds;
    for (const auto& [fd, child] : children_) fds.push_back({fd, POLLIN, 0});
    // The 200 ms timeout lets the loop check for interruptions and redraw progress even when no
    // child writes.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 200) <= 0) return;
    for (const pollfd& entry : fds) {
      if (!(entry.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      TChild& child = children_[entry.fd];
      // End of the pipe, or a read error, means the child's output is over, so it is reaped now.
      if (ReadChild(entry.fd, child)) continue;
      ::close(entry.fd);
      TFileOutcome outcome = Collect(child);
      // A failure while interrupted is counted as interrupted rather than as failed.
      outcome.Interrupted = !outcome.Succeeded && Interrupted();
      const std::size_t task = child.Task;
      children_.erase(entry.fd);
      Finish(task, outcome);
    }
  }

  void Finish(std::size_t task, const TFileOutcome& outcome) {
    ++finished_;
    allSucceeded_ = allSucceeded_ && outcome.Succeeded;
    report_.FileDone(tasks_[task], outcome);
  }

  double Fraction() const {
    double done = static_cast<double>(finished_);
    for (const auto& [fd, child] : children_) done += child.Fraction;
    // Running children add their partial fractions. Example: 10 tasks, 3 finished and two children
    // at 0.5 give (3 + 1) / 10 = 0.4; an empty list counts as done.
    return tasks_.empty() ? 1.0 : done / static_cast<double>(tasks_.size());
  }

  const TBatchOptions& options_;
  const TProgramConfiguration& config_;
  const std::vector<TFileTask>& tasks_;
  TBatchReport& report_;
  std::map<int, TChild> children_;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  bool allSucceeded_ = true;
  bool forwarded_ = false;
  TClock::time_point forwardedAt_;
  bool killed_ = false;
};

std::filesystem::path ComparableName(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, ec);
  // weakly_canonical resolves the existing part of the path, so two spellings of one file compare
  // equal; on error the lexical form is used.
  return ec ? path.lexically_normal() : absolute;
}

}  // namespace

bool PlanBatch(const TBatchOptions& options, std::vector<TFileTask>& tasks, std::string& error) {
  // Every output of the whole list is checked, also by a task that does
  // only its part: two parts must not write one file either.
  std::unordered_set<std::string> outputs;
  outputs.reserve(options.Inputs.size());
  for (const std::filesystem::path& input : options.Inputs) {
    const std::filesystem::path output = OutputPathFor(options, input);
    // With -d every output lies in the one folder: names tell them apart
    // (and a list of a million files is planned in a moment).
    const std::filesystem::path compared =
        options.OutputFolder ? output.filename() : ComparableName(output);
    // Duplicate outputs are rejected before any task is made, so the plan is all or nothing.
    if (!outputs.insert(compared.native()).second) {
      error = "two inputs would write the same output file " + output.string();
      return false;
    }
  }
  const TBatchScheduling& scheduling = options.Scheduling;
  if (!scheduling.Sharded) {
    for (const std::filesystem::path& input : options.Inputs)
      tasks.push_back({input, OutputPathFor(options, input)});
    return true;
  }
  // A task of a long list keeps only its own part in memory.
  for (const std::size_t position :
       ShardPositions(options.Inputs, scheduling.ShardIndex, scheduling.ShardCount)) {
    const std::filesystem::path& input = options.Inputs[position];
    tasks.push_back({input, OutputPathFor(options, input)});
  }
  return true;
}

bool RunBatch(const TBatchOptions& options, const TProgramConfiguration& config,
              const std::vector<TFileTask>& tasks, int jobs, std::ostream& log, bool terminal,
              TReportFile* reportFile) {
  TBatchReport report(log, options, tasks.size(), terminal, reportFile);
  InstallInterruptHandlers();
  TBatchScheduler scheduler(options, config, tasks, report);
  // At least one process runs, even when jobs is 0 or negative.
  const bool ok = scheduler.Run(std::max(1, jobs));
  report.Finish();
  // A report file that could not be written makes the run fail even when every file succeeded.
  return ok && !report.ReportFailed();
}

}  // namespace velmora
