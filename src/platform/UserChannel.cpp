/*
 * Sends the lower layers' message boxes and beeps to the channel installed for the calling thread,
 * or else to a shared channel that prints to standard error. SetUserChannel swaps a thread-local
 * pointer and hands back the old one, so nested installs must be undone in reverse order. The Show
 * and Ask helpers only fix the caption and flags before going through AppMessageBox.
 */
#include "platform/UserChannel.h"

#include <cstdio>

namespace velmora {
namespace {

class StandardErrorChannel : public UserChannel {
 public:
  int MessageBox(const std::string& text, const std::string& caption,
                 unsigned flags) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(flags);
  }
};

StandardErrorChannel& DefaultChannel() {
  static StandardErrorChannel channel;
  return channel;
}

// One per thread: a job run on a thread of its own keeps its messages to
// itself.
UserChannel*& InstalledChannel() {
  thread_local UserChannel* channel = nullptr;
  return channel;
}

}  // namespace

int DefaultAnswer(unsigned flags) {
  // Only the low four button bits count, so icon and default-button flags never change the answer:
  // MB_YESNO | MB_ICONQUESTION is 4 | 32 = 36, which masks to 4 and yields IDNO.
  switch (flags & kMessageBoxButtonMask) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

UserChannel* SetUserChannel(UserChannel* channel) {
  UserChannel* previous = InstalledChannel();
  InstalledChannel() = channel;
  return previous;
}

UserChannel& CurrentUserChannel() {
  UserChannel* channel = InstalledChannel();
  return channel ? *channel : DefaultChannel();
}

int AppMessageBox(const std::string& text, const std::string& caption,
                  unsigned flags) {
  return CurrentUserChannel().MessageBox(text, caption, flags);
}

void SystemBeep() { CurrentUserChannel().Beep(); }

void ShowError(const std::string& text) {
  AppMessageBox(text, kCaptionError, MB_OK | MB_ICONERROR);
}

void ShowInformation(const std::string& text) {
  AppMessageBox(text, kCaptionInformation, MB_OK | MB_ICONINFORMATION);
}

void ShowWarning(const std::string& text) {
  AppMessageBox(text, kCaptionWarning, MB_OK | MB_ICONWARNING);
}

int AskConfirmation(const std::string& text) {
  return AppMessageBox(text, kCaptionConfirmation, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace velmora
