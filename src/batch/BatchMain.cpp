// velmora-batch: the corrections of the desktop program on many files, from
// the command line and without a display.

#include <sched.h>
#include <unistd.h>

#include <iostream>
#include <system_error>

#include "batch/BatchInterrupt.h"
#include "batch/BatchOptions.h"
#include "batch/BatchReportFile.h"
#include "batch/BatchRunner.h"
#include "batch/BatchScheduling.h"
#include "batch/BatchTemporaries.h"

namespace {

constexpr int kExitFailures = 1;
constexpr int kExitUsage = 2;
// An interrupted run ends as a shell reports a process that a signal ended.
constexpr int kExitSignalBase = 128;

int UsageError(const std::string& message) {
  std::cerr << "velmora-batch: " << message << "\n"
            << "Try 'velmora-batch --help' for more information.\n";
  return kExitUsage;
}

// The cores this process may run on: a scheduler's task, or a container,
// is often given fewer than the machine has.
int DefaultJobs() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return CPU_COUNT(&allowed);
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  TBatchOptions options;
  const TParseResult parsed =
      ParseBatchArguments(std::vector<std::string>(argv + 1, argv + argc), options);
  if (parsed.Status == TParseStatus::Help) {
    std::cout << BatchUsageText();
    return 0;
  }
  if (parsed.Status == TParseStatus::UsageError) return UsageError(parsed.Error);

  TProgramConfiguration config;
  std::string error;
  if (!BuildJobConfiguration(options, config, error)) return UsageError(error);
  std::vector<TFileTask> tasks;
  if (!PlanBatch(options, tasks, error)) return UsageError(error);
  options.Inputs = {};  // planned: a long list is held once, in the tasks
  const TBatchScheduling& scheduling = options.Scheduling;
  TReportFile report;
  if (scheduling.ReportFile && !report.Open(*scheduling.ReportFile, error))
    return UsageError(error);
  if (options.OutputFolder) {
    std::error_code ec;
    std::filesystem::create_directories(*options.OutputFolder, ec);
    if (ec) return UsageError("cannot create " + options.OutputFolder->string() + ": " + ec.message());
    const std::size_t removed = ClearOutputFolder(*options.OutputFolder);
    if (removed > 0 && !options.Quiet)
      std::cerr << "removed " << removed << " temporary files that an interrupted run left in "
                << options.OutputFolder->string() << "\n";
  }
  const int jobs = options.Jobs > 0 ? options.Jobs : DefaultJobs();
  const bool ok = RunBatch(options, config, tasks, jobs, std::cerr, ::isatty(2) == 1,
                           report.IsOpen() ? &report : nullptr);
  if (!ok && Interrupted()) return kExitSignalBase + InterruptSignal();
  return ok ? 0 : kExitFailures;
}
