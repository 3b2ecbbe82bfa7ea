#pragma once
// The warning questions of the analysis: Yes goes on, anything else stops.

#include "control/AnalysisMessages.h"
#include "control/OperationContext.h"
#include "platform/UserChannel.h"

namespace velmora {

inline bool AskToContinue(const TOperationContext& context, const char* text) {
  TQuestionScope question(context.Sink);
  return AppMessageBox(text, kCaptionWarning, MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace velmora
