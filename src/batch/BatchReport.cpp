/*
 * Turns each finished file into a counted log line and, when a report file is given, a JSON line,
 * and keeps a progress bar on a terminal unless quiet. The bar is drawn without a line end, so
 * every text line first calls ClearBar to erase it, and the next Progress call redraws it.
 * Failures and interruptions are counted as files finish or are left unstarted, and Finish prints
 * those totals after erasing the bar.
 */
#include "batch/BatchReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {
namespace {

constexpr int kBarWidth = 30;

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += " ";
    joined += text;
  }
  // Line ends inside a message are flattened so that each file stays on one log line.
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  return joined;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

}  // namespace

TBatchReport::TBatchReport(std::ostream& log, const TBatchOptions& options, std::size_t total,
                           bool terminal, TReportFile* reportFile)
    : log_(log),
      options_(options),
      total_(total),
      bar_(terminal && !options.Quiet),
      reportFile_(reportFile) {}

void TBatchReport::ClearBar() {
  if (!barShown_) return;
  // A carriage return and the erase-to-end-of-line sequence wipe the bar in place; resetting
  // lastPermille_ makes the next Progress redraw even at an unchanged value.
  log_ << "\r\033[K";
  barShown_ = false;
  lastPermille_ = -1;
}

void TBatchReport::FileDone(const TFileTask& task, const TFileOutcome& outcome) {
  ++done_;
  // An unsucceeded outcome is counted once, as interrupted or as failed; successes, skips
  // included, are counted only in done_.
  if (!outcome.Succeeded) ++(outcome.Interrupted ? interrupted_ : failed_);
  ClearBar();
  const std::string counter =
      "[" + std::to_string(done_) + "/" + std::to_string(total_) + "] ";
  if (!outcome.Succeeded && outcome.Interrupted) {
    log_ << counter << task.Input.string() << ": interrupted, left for a rerun\n";
  } else if (!outcome.Succeeded) {
    log_ << counter << task.Input.string() << ": failed: " << Joined(outcome.Reasons) << "\n";
  } else if (outcome.Skipped) {
    if (!options_.Quiet)
      log_ << counter << task.Input.string() << ": skipped, " << task.Output.string()
           << " exists\n";
  } else if (!options_.Quiet) {
    log_ << counter << task.Input.string() << " -> " << task.Output.string() << ": "
         << BatchOperationName(options_.Operation) << ", " << Seconds(outcome.Seconds) << "\n";
  }
  if (!options_.Quiet)
    for (const std::string& note : outcome.Notes)
      log_ << "    note: " << Joined({note}) << "\n";
  WriteReportLine(task, outcome);
  log_.flush();
}

void TBatchReport::WriteReportLine(const TFileTask& task, const TFileOutcome& outcome) {
  // After the first failed append no further lines are tried, so the error is printed once and
  // ReportFailed stays true.
  if (!reportFile_ || reportFailed_) return;
  TReportLine line{task.Input.string(), task.Output.string(), "ok", "", outcome.Seconds};
  if (outcome.Skipped) {
    line.Status = "skipped";
    line.Message = "output exists";
  } else if (outcome.Succeeded) {
    line.Message = Joined(outcome.Notes);
  } else {
    line.Status = outcome.Interrupted ? "interrupted" : "failed";
    line.Message = Joined(outcome.Reasons);
  }
  if (reportFile_->Append(JsonLine(line))) return;
  reportFailed_ = true;
  ClearBar();
  log_ << "velmora-batch: cannot write the report " << reportFile_->Path().string() << ": "
       << std::strerror(errno) << "\n";
}

void TBatchReport::Progress(double fraction) {
  if (!bar_) return;
  // The fraction is clamped and cut to thousandths, and the bar is redrawn only when that changes.
  // Example: 0.4567 gives permille 456, filled 456 * 30 / 1000 = 13 hashes and 17 dots, shown as
  // 45%.
  const int permille = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000);
  if (permille == lastPermille_) return;
  lastPermille_ = permille;
  const int filled = permille * kBarWidth / 1000;
  log_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] "
       << permille / 10 << "% " << done_ << "/" << total_ << " files" << std::flush;
  barShown_ = true;
}

void TBatchReport::NotStarted(const std::vector<TFileTask>& tasks) {
  ClearBar();
  interrupted_ += tasks.size();
  log_ << "interrupted: " << tasks.size() << " files not started\n";
  TFileOutcome notStarted;
  notStarted.Interrupted = true;
  notStarted.Reasons = {"not started"};
  for (const TFileTask& task : tasks) WriteReportLine(task, notStarted);
}

void TBatchReport::Finish() {
  ClearBar();
  if (failed_ > 0) log_ << failed_ << " of " << total_ << " files failed\n";
  if (interrupted_ > 0)
    log_ << interrupted_ << " of " << total_ << " files not done: interrupted\n";
  log_.flush();
}

}  // namespace velmora
