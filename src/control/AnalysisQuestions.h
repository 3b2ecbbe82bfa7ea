#pragma once
// The warning questions of the analysis: Yes goes on, anything else stops.

#include "control/AnalysisMessages.h"
#include "control/OperationContext.h"

namespace velmora {

inline bool AskToContinue(const TOperationContext& context, const char* text) {
  return context.Host.AskToContinue(text);
}

}  // namespace velmora
