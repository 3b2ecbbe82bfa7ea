// velmora-batch: the corrections of the desktop program on many files, from
// the command line and without a display.

#include <unistd.h>

#include <iostream>
#include <system_error>

#include "batch/BatchOptions.h"
#include "batch/BatchRunner.h"

namespace {

constexpr int kExitFailures = 1;
constexpr int kExitUsage = 2;

int UsageError(const std::string& message) {
  std::cerr << "velmora-batch: " << message << "\n"
            << "Try 'velmora-batch --help' for more information.\n";
  return kExitUsage;
}

int DefaultJobs() {
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  TBatchOptions options;
  const TParseResult parsed =
      ParseBatchArguments(std::vector<std::string>(argv + 1, argv + argc), options);
  if (parsed.Status == TParseStatus::Help || parsed.Status == TParseStatus::Version) {
    std::cout << (parsed.Status == TParseStatus::Help ? BatchUsageText() : BatchVersionText());
    return 0;
  }
  if (parsed.Status == TParseStatus::UsageError) return UsageError(parsed.Error);

  TProgramConfiguration config;
  std::string error;
  if (!BuildJobConfiguration(options, config, error)) return UsageError(error);
  std::vector<TFileTask> tasks;
  if (!PlanBatch(options, tasks, error)) return UsageError(error);
  if (options.OutputFolder) {
    std::error_code ec;
    std::filesystem::create_directories(*options.OutputFolder, ec);
    if (ec) return UsageError("cannot create " + options.OutputFolder->string() + ": " + ec.message());
  }
  const int jobs = options.Jobs > 0 ? options.Jobs : DefaultJobs();
  const bool ok = RunBatch(options, config, tasks, jobs, std::cerr, ::isatty(2) == 1);
  return ok ? 0 : kExitFailures;
}
