#pragma once
// What the JPEG compressor and decompressor share: the progress event and
// the abort that may be called from it.

#include <functional>

namespace velmora {

class TJPEGComponent {
 public:
  // Percentage done (0..100), raised when it changes while ProgressEnabled
  // is set.
  using TProgressEvent = std::function<void(int percentDone)>;
  TProgressEvent OnProgress;
  bool ProgressEnabled = false;

  // Stops the running compression or decompression at the next progress
  // step, which then fails. Meant to be called from OnProgress.
  void Abort() { abortRequested_ = true; }
  bool Aborted() const { return abortRequested_; }

  // Called by the library's progress monitor; false once Abort was called.
  // Nothing thrown by the event gets past this point (the caller is C).
  bool ReportPercent(int percent) noexcept;

 protected:
  TJPEGComponent() = default;
  ~TJPEGComponent() = default;
  void BeginRun() {
    abortRequested_ = false;
    lastPercent_ = -1;
  }

 private:
  bool abortRequested_ = false;
  int lastPercent_ = -1;
};

}  // namespace velmora
