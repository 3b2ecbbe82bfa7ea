#pragma once
// What an operation tells the user interface while it runs: the stages of
// the progress display, the fraction done, the busy flag and the waiting
// cursor. The desktop program implements it with its progress window and
// main window; command-line tools and tests implement it as they like, or
// pass no sink at all.

#include <string>

namespace velmora {

class TProgressSink {
 public:
  virtual ~TProgressSink() = default;

  // Starts a stage with a caption; Cancel is offered only when
  // cancelEnabled. A stage may follow another without EndProgress.
  virtual void BeginProgress(const std::string& caption, bool cancelEnabled) = 0;
  virtual void EndProgress() = 0;
  // The fraction done (0..1); false when the user asked to stop.
  virtual bool Progress(float fraction) = 0;

  // The busy flag: on while an operation runs, off again while one of its
  // questions waits for the user (so a playing example can answer it).
  virtual void SetBusy(bool /*busy*/) {}
  // The application-starting cursor while an operation runs.
  virtual void SetWaitCursor(bool /*waiting*/) {}
};

// Turns the busy flag off while a question is open and on again after it.
class TQuestionScope {
 public:
  explicit TQuestionScope(TProgressSink* sink) : sink_(sink) {
    if (sink_) sink_->SetBusy(false);
  }
  ~TQuestionScope() {
    if (sink_) sink_->SetBusy(true);
  }
  TQuestionScope(const TQuestionScope&) = delete;
  TQuestionScope& operator=(const TQuestionScope&) = delete;

 private:
  TProgressSink* sink_;
};

}  // namespace velmora
