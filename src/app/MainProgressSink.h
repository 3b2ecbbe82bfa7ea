#pragma once
// Progress of an operation shown in the program's progress window, with the
// main window's busy flag and waiting cursor.

#include <functional>

#include "control/ProgressSink.h"

namespace velmora {

class TProgressForm;

class TMainProgressSink : public TProgressSink {
 public:
  TMainProgressSink(TProgressForm& form, std::function<void(bool)> setBusy)
      : form_(form), setBusy_(std::move(setBusy)) {}
  ~TMainProgressSink() override;

  void BeginProgress(const std::string& caption, bool cancelEnabled) override;
  void EndProgress() override;
  bool Progress(float fraction) override;
  void SetBusy(bool busy) override { setBusy_(busy); }
  void SetWaitCursor(bool waiting) override;

 private:
  TProgressForm& form_;
  std::function<void(bool)> setBusy_;
  int cursorDepth_ = 0;
};

}  // namespace velmora
