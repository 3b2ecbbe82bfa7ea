#pragma once
// Runs the files of a batch, several at once, each in a child process of
// its own. A job keeps its questions, messages and settings to itself (its
// host and its settings record), so processes are not needed for that:
// they are there so that a file that brings a reader down, or takes all
// memory, fails alone while the other files go on.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "control/Configuration.h"

namespace velmora {

struct TFileTask {
  std::filesystem::path Input;
  std::filesystem::path Output;
};

struct TFileOutcome {
  bool Succeeded = false;
  bool Skipped = false;  // --skip-existing found the output there
  bool Interrupted = false;  // stopped by an interruption, or never started
  std::vector<std::string> Reasons;
  std::vector<std::string> Notes;
  double Seconds = 0;
};

// The tasks of the command line; false (with `error`) when two inputs would
// write the same output file.
bool PlanBatch(const TBatchOptions& options, std::vector<TFileTask>& tasks, std::string& error);

class TReportFile;

// Runs every task, at most `jobs` at a time, reporting on `log` (and in
// `reportFile` when given); a live bar when `terminal`. True when every
// file succeeded (or was skipped) and the report took every line.
bool RunBatch(const TBatchOptions& options, const TProgramConfiguration& config,
              const std::vector<TFileTask>& tasks, int jobs, std::ostream& log, bool terminal,
              TReportFile* reportFile = nullptr);

}  // namespace velmora
