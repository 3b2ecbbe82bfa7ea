/*
 * Adapts libjpeg's C callbacks to the component. The error manager's exit and data-losing warnings
 * longjmp back to the jmp_buf in ErrorManager. The progress monitor forwards a percentage to the
 * component and jumps back when the component asks to abort or a progressive file passes the scan
 * limit. InstallErrorManager and InstallProgressMonitor must run on the libjpeg object before
 * decoding, so that libjpeg calls these callbacks.
 */
#include "imaging/JpegSupport.h"

#include <algorithm>

namespace velmora {

// Reports only when the percentage changes. An exception from the callback must not cross into
// libjpeg, so it becomes an abort that lasts, and every later call returns false.
bool TJPEGComponent::ReportPercent(int percent) noexcept {
  if (ProgressEnabled && OnProgress && percent != lastPercent_) {
    lastPercent_ = percent;
    try {
      OnProgress(percent);
    } catch (...) {
      abortRequested_ = true;
    }
  }
  return !abortRequested_;
}

namespace jpeg {
namespace {

// A corrupt progressive file can hold thousands of tiny scans, each of
// which costs a pass over the whole picture; real files have a dozen.
constexpr int kMaxScans = 500;

// The cast holds because pub is the first member of ErrorManager.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void ExitWithError(j_common_ptr cinfo) { JumpBack(cinfo); }

bool LosesData(int messageCode) {
  switch (messageCode) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_ARITH_BAD_CODE:
      return true;
    default:
      return false;
  }
}

// Warnings that mean damaged pixels end the run at once; trace messages
// and harmless warnings (stray bytes between markers) are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; trace messages (level zero and above) are ignored.
  if (level >= 0) return;
  if (LosesData(cinfo->err->msg_code)) {
    reinterpret_cast<ErrorManager*>(cinfo->err)->dataLost = true;
    JumpBack(cinfo);
  }
}

void OutputNothing(j_common_ptr) {}

int PercentDone(const jpeg_progress_mgr& progress) {
  if (progress.total_passes <= 0 || progress.pass_limit <= 0) return 0;
  const double pass = std::clamp(static_cast<double>(progress.pass_counter) /
                                     static_cast<double>(progress.pass_limit),
                                 0.0, 1.0);
  // For example, with one of three passes done and the current pass at 50 of 100, (1 + 0.5) / 3
  // gives 50.
  const double done = (progress.completed_passes + pass) / progress.total_passes;
  return std::clamp(static_cast<int>(done * 100.0), 0, 100);
}

bool TooManyScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return false;
  const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  return dinfo->progressive_mode && dinfo->input_scan_number > kMaxScans;
}

void MonitorProgress(j_common_ptr cinfo) {
  auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
  // A jump for the scan limit or for an abort leaves dataLost false, unlike a warning that loses
  // pixels.
  if (TooManyScans(cinfo)) JumpBack(cinfo);
  if (!monitor->component->ReportPercent(PercentDone(monitor->pub))) JumpBack(cinfo);
}

}  // namespace

jpeg_error_mgr* InstallErrorManager(ErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = ExitWithError;
  manager.pub.emit_message = EmitMessage;
  manager.pub.output_message = OutputNothing;
  manager.dataLost = false;
  return &manager.pub;
}

void InstallProgressMonitor(ProgressMonitor& monitor, TJPEGComponent& component,
                            j_common_ptr cinfo) {
  monitor.pub = jpeg_progress_mgr{};
  monitor.pub.progress_monitor = MonitorProgress;
  monitor.component = &component;
  cinfo->progress = &monitor.pub;
}

}  // namespace jpeg
}  // namespace velmora
