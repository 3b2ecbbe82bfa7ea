#pragma once
// Everything an operation asks of the user, in one object: messages and
// questions, the background question, the stages of the progress display
// with Cancel, the waiting cursor, and the busy flag that others (a playing
// example) watch. The desktop program, the batch tool and the tests each
// provide one; the base class is a quiet host for runs without a user:
// messages go to standard error, every question gets its safe answer and
// nothing can be cancelled.

#include <functional>
#include <map>
#include <string>

#include "control/Configuration.h"

namespace velmora {

class TOperationHost {
 public:
  using TBusyObserver = std::function<void(bool busy)>;

  TOperationHost() = default;
  virtual ~TOperationHost() = default;
  TOperationHost(const TOperationHost&) = delete;
  TOperationHost& operator=(const TOperationHost&) = delete;

  // A modal box with the flags of UserChannel.h; returns the button chosen.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
  void ShowError(const std::string& text);
  void ShowWarning(const std::string& text);
  void ShowInformation(const std::string& text);
  // A warning with Yes and No: true for Yes.
  bool AskToContinue(const std::string& text);

  // The picture has a strong colour cast: IDYES (special correction), IDNO
  // (usual correction) or IDCANCEL (stop). The coefficient the user typed
  // is in config.BackgroundLevel, whatever the answer.
  int AskBackground(TProgramConfiguration& config);

  // The operation would leave the picture exactly as it is (nothing marked
  // or ticked gives it anything to correct by); `hint` tells what to mark.
  // True runs it anyway. A user is told and the run stops; the quiet host,
  // which has nobody to tell, goes on, so a batch still writes its result.
  virtual bool RunUnchanged(const std::string& /*hint*/) { return true; }

  // Starts a stage with a caption; Cancel is offered only when
  // cancelEnabled. A stage may follow another without EndProgress.
  virtual void BeginProgress(const std::string& /*caption*/, bool /*cancelEnabled*/) {}
  virtual void EndProgress() {}
  // The fraction done (0..1); false when the user asked to stop.
  virtual bool Progress(float /*fraction*/) { return true; }
  // The application-starting cursor while an operation runs.
  virtual void SetWaitCursor(bool /*waiting*/) {}

  // On while an operation runs, off again while one of its questions waits
  // for the user (so that a playing example can answer it).
  bool Busy() const { return busy_; }
  // Observers are told of every change, not of a repeated value.
  void SetBusy(bool busy);
  // Returns a number for UnsubscribeBusy.
  int SubscribeBusy(TBusyObserver observer);
  void UnsubscribeBusy(int subscription);

 protected:
  // What AskBackground shows; the quiet host stops.
  virtual int BackgroundDialog(TProgramConfiguration& config);

 private:
  bool busy_ = false;
  std::map<int, TBusyObserver> observers_;
  int nextSubscription_ = 1;
};

// The busy flag on for the life of this object and off again after it,
// also when the work ends with an exception.
class TBusyScope {
 public:
  explicit TBusyScope(TOperationHost& host) : host_(host) { host_.SetBusy(true); }
  ~TBusyScope() { host_.SetBusy(false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TOperationHost& host_;
};

// The busy flag off while a question is open, and as it was after it.
class TQuestionScope {
 public:
  explicit TQuestionScope(TOperationHost& host) : host_(host), wasBusy_(host.Busy()) {
    host_.SetBusy(false);
  }
  ~TQuestionScope() { host_.SetBusy(wasBusy_); }
  TQuestionScope(const TQuestionScope&) = delete;
  TQuestionScope& operator=(const TQuestionScope&) = delete;

 private:
  TOperationHost& host_;
  bool wasBusy_;
};

// The waiting cursor for the life of this object.
class TWaitCursorScope {
 public:
  explicit TWaitCursorScope(TOperationHost& host) : host_(host) { host_.SetWaitCursor(true); }
  ~TWaitCursorScope() { host_.SetWaitCursor(false); }
  TWaitCursorScope(const TWaitCursorScope&) = delete;
  TWaitCursorScope& operator=(const TWaitCursorScope&) = delete;

 private:
  TOperationHost& host_;
};

}  // namespace velmora
