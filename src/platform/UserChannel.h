#pragma once
// How the layers below the processing control (file reading and writing,
// collections, the configuration file) talk to the user: messages and
// questions go through the UserChannel installed for the running thread.
// Operations do not use it: they ask their host (control/OperationHost.h).
// The desktop program installs its host, which shows message boxes; the
// batch tool installs each job's host; the tests install their own.

#include <string>

namespace velmora {

// Button and icon flags, and the buttons a box returns, with the values of
// the platform message box the program was designed for.
enum MessageBoxFlags : unsigned {
  MB_OK = 0,
  MB_OKCANCEL = 1,
  MB_YESNOCANCEL = 3,
  MB_YESNO = 4,
  MB_ICONERROR = 16,
  MB_ICONQUESTION = 32,
  MB_ICONWARNING = 48,
  MB_ICONINFORMATION = 64,
  // The second button is the default (Enter answers No, or Cancel): for
  // questions whose Yes cannot be taken back.
  MB_DEFBUTTON2 = 0x100,
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

inline constexpr unsigned kMessageBoxButtonMask = 0x0F;
inline constexpr unsigned kMessageBoxIconMask = 0xF0;
inline constexpr unsigned kMessageBoxDefaultMask = 0xF00;

class UserChannel {
 public:
  virtual ~UserChannel() = default;
  // A modal message box: text, caption and flags; returns the button chosen.
  virtual int MessageBox(const std::string& text, const std::string& caption,
                         unsigned flags) = 0;
  // The default system beep that answers invalid input.
  virtual void Beep() {}
};

// Installs a channel for the calling thread (nullptr restores the default)
// and returns the previous one. The default writes to standard error and answers with the safe
// button: No for yes/no questions, Cancel where there is one.
UserChannel* SetUserChannel(UserChannel* channel);
UserChannel& CurrentUserChannel();

// The safe answer to a box with these flags (the default channel's answer).
int DefaultAnswer(unsigned flags);

// Installs a channel for the lifetime of this object.
class ScopedUserChannel {
 public:
  explicit ScopedUserChannel(UserChannel& channel)
      : previous_(SetUserChannel(&channel)) {}
  ~ScopedUserChannel() { SetUserChannel(previous_); }
  ScopedUserChannel(const ScopedUserChannel&) = delete;
  ScopedUserChannel& operator=(const ScopedUserChannel&) = delete;

 private:
  UserChannel* previous_;
};

// The captions of the four standard boxes.
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kCaptionInformation = "Information";
inline constexpr const char* kCaptionWarning = "Warning";
inline constexpr const char* kCaptionConfirmation = "Velmora";

void ShowError(const std::string& text);
void ShowInformation(const std::string& text);
void ShowWarning(const std::string& text);
// Yes/No question; returns IDYES (6) or IDNO (7).
int AskConfirmation(const std::string& text);
// The system beep, through the installed channel.
void SystemBeep();
// Any other box, through the same channel.
int AppMessageBox(const std::string& text, const std::string& caption,
                  unsigned flags);

}  // namespace velmora
