#pragma once
// The question the reference analysis asks when a picture has a strong
// colour cast: special or usual correction, or stop. The desktop program
// installs its background dialog here; without one the answer is Cancel, so
// a run without a user stops instead of guessing.

#include <functional>
#include <utility>

#include "control/Configuration.h"
#include "platform/UserChannel.h"

namespace velmora {

// Returns IDYES (special correction), IDNO (usual correction) or IDCANCEL.
// The coefficient the user typed is already in BackgroundLevel, whatever
// the answer.
using TBackgroundQuestion = std::function<int(TProgramConfiguration&)>;

inline TBackgroundQuestion& BackgroundQuestionHook() {
  static TBackgroundQuestion hook;
  return hook;
}

// Installs a question (empty: none) and returns the previous one.
inline TBackgroundQuestion SetBackgroundQuestion(TBackgroundQuestion question) {
  return std::exchange(BackgroundQuestionHook(), std::move(question));
}

inline int AskBackgroundQuestion(TProgramConfiguration& config = ProgramConfig) {
  const TBackgroundQuestion& hook = BackgroundQuestionHook();
  const int answer = hook ? hook(config) : IDCANCEL;
  return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

}  // namespace velmora
