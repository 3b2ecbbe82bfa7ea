/*
 * Implements the quiet base host. Every message goes to standard error and is answered by
 * DefaultAnswer for its flags. The background question yields IDCANCEL unless a subclass overrides
 * BackgroundDialog. The busy flag reports its changes to observers kept by subscription number.
 * Questions run inside TQuestionScope, so observers see the flag drop while the user is asked and
 * come back to its old value afterwards.
 */
#include "control/OperationHost.h"

#include <cstdio>
#include <vector>

#include "platform/UserChannel.h"

namespace velmora {

int TOperationHost::MessageBox(const std::string& text, const std::string& caption,
                               unsigned flags) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  // No user is asked; the returned button depends only on the flags.
  return DefaultAnswer(flags);
}

void TOperationHost::ShowError(const std::string& text) {
  MessageBox(text, kCaptionError, MB_OK | MB_ICONERROR);
}

void TOperationHost::ShowWarning(const std::string& text) {
  MessageBox(text, kCaptionWarning, MB_OK | MB_ICONWARNING);
}

void TOperationHost::ShowInformation(const std::string& text) {
  MessageBox(text, kCaptionInformation, MB_OK | MB_ICONINFORMATION);
}

bool TOperationHost::AskToContinue(const std::string& text) {
  TQuestionScope question(*this);
  return MessageBox(text, kCaptionWarning, MB_YESNO | MB_ICONWARNING) == IDYES;
}

int TOperationHost::AskBackground(TProgramConfiguration& config) {
  TQuestionScope question(*this);
  const int answer = BackgroundDialog(config);
  // Any other answer, such as a closed dialog, becomes IDCANCEL.
  return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

int TOperationHost::BackgroundDialog(TProgramConfiguration& /*config*/) { return IDCANCEL; }

void TOperationHost::SetBusy(bool busy) {
  // Setting the same value again tells no observer.
  if (busy == busy_) return;
  busy_ = busy;
  // A copy: an observer may subscribe or unsubscribe while it is told.
  std::vector<TBusyObserver> current;
  for (const auto& [number, observer] : observers_) current.push_back(observer);
  for (const TBusyObserver& observer : current) observer(busy);
}

int TOperationHost::SubscribeBusy(TBusyObserver observer) {
  // Numbers start at 1 and are never reused, so unsubscribing an old number cannot remove a later
  // observer.
  const int number = nextSubscription_++;
  observers_.emplace(number, std::move(observer));
  return number;
}

// An unknown number erases nothing.
void TOperationHost::UnsubscribeBusy(int subscription) { observers_.erase(subscription); }

}  // namespace velmora
