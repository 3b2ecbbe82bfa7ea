/*
 * Ends every reader's attempt: the picture is kept only on Done, otherwise it is freed and the
 * user is told why.
 */
#include "imaging/ReadOutcome.h"

#include "imaging/FileMessages.h"
#include "imaging/FileProgress.h"
#include "platform/UserChannel.h"

namespace velmora {

bool FinishRead(TReadOutcome outcome, const std::filesystem::path& fileName, TDibImage& image) {
  if (outcome == TReadOutcome::Done) return true;
  FreeDibImage(image);
  // TooLarge and NoMemory share one message, and Cancelled shows none.
  if (outcome == TReadOutcome::TooLarge || outcome == TReadOutcome::NoMemory)
    ShowError(kMsgOutOfMemory);
  else if (outcome == TReadOutcome::Damaged)
    ShowError(FormatMessage(kMsgFileReadError, ShortFileName(fileName)));
  return false;
}

}  // namespace velmora
