#pragma once
// The desktop program's operation host: message boxes with the program's
// captions and icons over the main window, the background dialog, the
// progress window with Cancel, the waiting cursor, and the busy flag the
// main window reports. It is also the user channel of the layers below
// (file reading and writing, collections), so that every box of the
// program looks and behaves the same.

#include <QPointer>
#include <QWidget>

#include "control/OperationHost.h"
#include "platform/UserChannel.h"

namespace velmora {

class TProgressForm;

class TDesktopHost : public TOperationHost, public UserChannel {
 public:
  // Boxes and dialogs open over `owner`; progress shows in `progress`.
  TDesktopHost(QWidget* owner, TProgressForm& progress);
  ~TDesktopHost() override;

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep() override;

  // The busy flag is on for as long as the progress window runs a stage.
  void BeginProgress(const std::string& caption, bool cancelEnabled) override;
  void EndProgress() override;
  bool Progress(float fraction) override;
  void SetWaitCursor(bool waiting) override;
  // Tells the user what to mark instead, and stops.
  bool RunUnchanged(const std::string& hint) override;

 protected:
  int BackgroundDialog(TProgramConfiguration& config) override;

 private:
  QPointer<QWidget> owner_;
  TProgressForm& progress_;
  int cursorDepth_ = 0;
};

}  // namespace velmora
