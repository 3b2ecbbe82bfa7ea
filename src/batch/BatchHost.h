#pragma once
// The host of one batch job: questions are answered as the command line
// says, the background question too, and whatever the program would have
// shown is kept, so that a failed file can be reported with the program's
// own words. It is also the user channel of the file readers and writers
// while the job runs.

#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "control/OperationHost.h"
#include "platform/UserChannel.h"

namespace velmora {

inline constexpr const char* kMsgBackgroundCancelled =
    "The picture has a strong colour cast and --on-background is cancel.";

class TBatchHost : public TOperationHost, public UserChannel {
 public:
  // `answerYes`: questions are answered Yes (else No, which stops the file).
  TBatchHost(bool answerYes, TBackgroundAnswer background)
      : answerYes_(answerYes), background_(background) {}
  // The answers the command line chose.
  explicit TBatchHost(const TBatchOptions& options)
      : TBatchHost(options.AnswerYes, options.Background) {}

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;

  // Errors, warnings and declined questions: why a file failed.
  const std::vector<std::string>& Reasons() const { return reasons_; }
  // Information that did not stop the run, and questions answered Yes.
  const std::vector<std::string>& Notes() const { return notes_; }
  void AddReason(const std::string& text) { reasons_.push_back(text); }
  void AddNote(const std::string& text) { notes_.push_back(text); }

 protected:
  int BackgroundDialog(TProgramConfiguration& config) override;

 private:
  bool answerYes_;
  TBackgroundAnswer background_;
  std::vector<std::string> reasons_;
  std::vector<std::string> notes_;
};

}  // namespace velmora
