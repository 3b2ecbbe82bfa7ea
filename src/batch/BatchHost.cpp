/*
 * Gives the same answers as the channel, but inside the host of an operation. MessageBox files
 * each text as a note or a reason, and BackgroundDialog returns the command line's fixed answer.
 */
#include "batch/BatchHost.h"

namespace velmora {

int TBatchHost::MessageBox(const std::string& text, const std::string& /*caption*/,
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
  return buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
}

int TBatchHost::BackgroundDialog(TProgramConfiguration& /*config*/) {
  switch (background_) {
    case TBackgroundAnswer::Special:
      return IDYES;
    case TBackgroundAnswer::Usual:
      return IDNO;
    case TBackgroundAnswer::Cancel:
      break;
  }
  // Only Cancel reaches here, and the recorded reason says why the file stopped.
  AddReason(kMsgBackgroundCancelled);
  return IDCANCEL;
}

}  // namespace velmora
