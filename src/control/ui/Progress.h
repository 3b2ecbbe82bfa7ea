#pragma once
// The one progress window of the program: percentage, bar, elapsed and
// estimated time, shown only after a configurable delay, with Cancel where
// the caller allows stopping.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/Procs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

// "hh:mm:ss" of a duration in milliseconds.
std::string FormatDuration(std::int64_t milliseconds);
// The whole expected duration of work that reached `fraction` (> 0) after
// `elapsed` milliseconds, rounded to the nearest millisecond.
std::int64_t EstimatedTotalTime(float fraction, std::int64_t elapsed);

class TProgressForm : public QDialog {
  Q_OBJECT

 public:
  // Milliseconds of a monotonic clock.
  using TClock = std::function<std::int64_t()>;

  explicit TProgressForm(QWidget* parent = nullptr);
  ~TProgressForm() override;

  // Windows disabled while an operation runs (the main window and the
  // parameters window). The progress window must not be a child of any of
  // them: a disabled window disables its child windows, Cancel included.
  void SetOwnerWindows(std::vector<QWidget*> windows);
  void SetClock(TClock clock) { clock_ = std::move(clock); }

  void BeginProgress(const QString& caption, bool cancelEnabled);
  void EndProgress();
  // Updates the window, lets pending events run (repaints, Cancel) and
  // tells whether the work may go on.
  bool ProgressCallback(float fraction);
  // ProgressCallback as the callback handed to kernels and codecs.
  TProgressCallback Callback();
  void UpdateProgress(float fraction);
  bool Cancelled() const { return cancelled_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void btCancelClick();
  void ResetLabels();
  void ShowTimes(std::int64_t now, float fraction);
  void EnableOwners(bool enabled);

  QLabel* lbEstimatedTime_;
  QLabel* lbElapsedTime_;
  QLabel* lbPercent_;
  QProgressBar* ProgressBar_;
  QPushButton* btCancel_;

  std::int64_t StartTime_ = 0;
  std::int64_t TickTime_ = 0;
  float LastFraction_ = 0;
  bool cancelled_ = false;
  std::int64_t ShowDelay_ = 0;

  std::vector<QPointer<QWidget>> owners_;
  TClock clock_;
};

}  // namespace velmora
