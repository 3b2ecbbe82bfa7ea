#pragma once
// The user channel of one batch job: questions are answered as the command
// line says, and whatever the program would have shown is kept, so that a
// failed file can be reported with the program's own words.

#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "control/BackgroundQuestion.h"
#include "platform/UserChannel.h"

namespace velmora {

class TBatchChannel : public UserChannel {
 public:
  explicit TBatchChannel(bool answerYes) : answerYes_(answerYes) {}

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

  // Errors, warnings and declined questions: why a file failed.
  const std::vector<std::string>& Reasons() const { return reasons_; }
  // Information that did not stop the run.
  const std::vector<std::string>& Notes() const { return notes_; }
  void AddReason(const std::string& text) { reasons_.push_back(text); }

 private:
  bool answerYes_;
  std::vector<std::string> reasons_;
  std::vector<std::string> notes_;
};

inline constexpr const char* kMsgBackgroundCancelled =
    "The picture has a strong colour cast and --on-background is cancel.";

// The answer to the background question for the whole run; a Cancel is
// recorded as the reason on `channel`.
TBackgroundQuestion BatchBackgroundQuestion(TBackgroundAnswer answer, TBatchChannel& channel);

// Installs the channel and the background answer for the lifetime of this
// object; both are process-wide, so one job at a time per process.
class TScopedBatchAnswers {
 public:
  TScopedBatchAnswers(TBatchChannel& channel, TBackgroundAnswer background);
  ~TScopedBatchAnswers();
  TScopedBatchAnswers(const TScopedBatchAnswers&) = delete;
  TScopedBatchAnswers& operator=(const TScopedBatchAnswers&) = delete;

 private:
  ScopedUserChannel channel_;
  TBackgroundQuestion previous_;
};

}  // namespace velmora
