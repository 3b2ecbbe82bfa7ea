/*
 * Answers the program's message boxes and its background question without a display, and keeps
 * every shown text for the job's report. MessageBox sorts each text into reasons or notes by the
 * button and icon bits of its flags. BatchBackgroundQuestion builds a callback that gives a fixed
 * answer and records a cancel on the channel. TScopedBatchAnswers installs that callback and
 * restores the one it replaced when it is destroyed.
 */
#include "batch/BatchChannel.h"

namespace velmora {

int TBatchChannel::MessageBox(const std::string& text, const std::string& /*caption*/,
                              unsigned flags) {
  const unsigned buttons = flags & kMessageBoxButtonMask;
  const bool question = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
  if (question) {
    if (answerYes_) {
      notes_.push_back(text);
      return IDYES;
    }
    reasons_.push_back(text);
    return IDNO;
  }
  if ((flags & kMessageBoxIconMask) == MB_ICONINFORMATION) notes_.push_back(text);
  else reasons_.push_back(text);
  // An OK/Cancel box is answered Cancel, so the program stops that step; any other button set is
  // answered OK.
  return buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
}

TBackgroundQuestion BatchBackgroundQuestion(TBackgroundAnswer answer, TBatchChannel& channel) {
  return [answer, &channel](TProgramConfiguration&) {
    switch (answer) {
      case TBackgroundAnswer::Special:
        return static_cast<int>(IDYES);
      case TBackgroundAnswer::Usual:
        return static_cast<int>(IDNO);
      case TBackgroundAnswer::Cancel:
        break;
    }
    channel.AddReason(kMsgBackgroundCancelled);
    return static_cast<int>(IDCANCEL);
  };
}

TScopedBatchAnswers::TScopedBatchAnswers(TBatchChannel& channel, TBackgroundAnswer background)
    : channel_(channel),
      previous_(SetBackgroundQuestion(BatchBackgroundQuestion(background, channel))) {}

TScopedBatchAnswers::~TScopedBatchAnswers() { SetBackgroundQuestion(std::move(previous_)); }

}  // namespace velmora
