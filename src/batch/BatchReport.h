#pragma once
// What the batch tells the user on standard error: one line per finished
// file, and while standard error is a terminal a bar that is redrawn in
// place; with --report also one JSON line per file in the report file.

#include <chrono>
#include <ostream>
#include <string>

#include "batch/BatchOptions.h"
#include "batch/BatchReportFile.h"
#include "batch/BatchRunner.h"

namespace velmora {

class TBatchReport {
 public:
  // `reportFile` (may be null) receives the JSON lines.
  TBatchReport(std::ostream& log, const TBatchOptions& options, std::size_t total, bool terminal,
               TReportFile* reportFile = nullptr);

  void FileDone(const TFileTask& task, const TFileOutcome& outcome);
  // Redraws the bar with `fraction` of the whole batch done.
  void Progress(double fraction);
  // Files left out after an interruption.
  void NotStarted(const std::vector<TFileTask>& tasks);
  // Removes the bar and prints the summary of failures.
  void Finish();
  // True when a line could not be added to the report file.
  bool ReportFailed() const { return reportFailed_; }

 private:
  void ClearBar();
  void WriteReportLine(const TFileTask& task, const TFileOutcome& outcome);

  std::ostream& log_;
  const TBatchOptions& options_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  std::size_t interrupted_ = 0;
  bool bar_;
  bool barShown_ = false;
  int lastPermille_ = -1;
  TReportFile* reportFile_;
  bool reportFailed_ = false;
};

}  // namespace velmora
