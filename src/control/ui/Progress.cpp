/*
 * Drives one progress window for a long operation: BeginProgress disables the owner windows and
 * resets the display, then each ProgressCallback or UpdateProgress call updates percent, bar and
 * times, and EndProgress hides the window and re-enables the owners. The window appears only after
 * the configured delay has passed since the first report, and the elapsed and estimated times
 * refresh at most once a second. Cancel, closing the window and Escape all end in btCancelClick,
 * which sets a flag that the next ProgressCallback returns as false, so the work stops at its next
 * report.
 */
#include "control/ui/Progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "control/Configuration.h"
#include "control/SettingsTable.h"

namespace velmora {
namespace {

TProgressForm::TClock MonotonicClock() {
  // The timer is held by a shared pointer so that every copy of the returned std::function reads
  // the same timer, which starts when the form is built.
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return static_cast<std::int64_t>(timer->elapsed()); };
}

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// Whole percent, cut toward zero as the fraction is computed in extended
// precision; anything outside 0..1 is shown at the nearest end.
int TruncPercent(float fraction) {
  // Written as a negated test so that NaN also gives 0; for example 0.999 gives 99, not 100.
  if (!(fraction > 0)) return 0;
  if (fraction >= 1) return 100;
  return static_cast<int>(static_cast<long double>(fraction) * 100);
}

}  // namespace

std::string FormatDuration(std::int64_t milliseconds) {
  // Negative durations show as 00:00:00; 3,725,000 ms gives 01:02:05, and 100 hours or more print
  // three or more hour digits.
  milliseconds = std::max<std::int64_t>(milliseconds, 0);
  const long long hours = milliseconds / 3'600'000;
  const long long minutes = milliseconds % 3'600'000 / 60'000;
  const long long seconds = milliseconds % 60'000 / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", hours, minutes, seconds);
  return text;
}

std::int64_t EstimatedTotalTime(float fraction, std::int64_t elapsed) {
  const long double f = fraction;
  // The factor equals 1 / f: at f = 0.25 after 3000 ms the estimate is 12000 ms. A zero fraction
  // divides by zero, which is why ShowTimes calls this only for fraction > 0.
  return static_cast<std::int64_t>(
      std::nearbyint(((1.0L - f) / f + 1.0L) * static_cast<long double>(elapsed)));
}

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent), clock_(MonotonicClock()) {
  setObjectName("ProgressForm");
  setWindowTitle("ProgressForm");
  // The close button is left out here; BeginProgress adds it only when Cancel is enabled.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setCursor(Qt::BusyCursor);
  setModal(false);

  lbEstimatedTime_ = NamedLabel("lbEstimatedTime", "00:00:00", this);
  lbElapsedTime_ = NamedLabel("lbElapsedTime", "00:00:00", this);
  lbPercent_ = NamedLabel("lbPercent", "", this);
  lbPercent_->setAlignment(Qt::AlignCenter);
  ProgressBar_ = new QProgressBar(this);
  ProgressBar_->setObjectName("ProgressBar");
  ProgressBar_->setRange(0, 100);
  ProgressBar_->setTextVisible(false);
  btCancel_ = new QPushButton("Cancel", this);
  btCancel_->setObjectName("btCancel");
  // The button must not take Return from the user while the work runs.
  btCancel_->setAutoDefault(false);
  connect(btCancel_, &QPushButton::clicked, this, [this] { btCancelClick(); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(NamedLabel("lblEstimated", "Estimated time:", this), 0, 0);
  grid->addWidget(lbEstimatedTime_, 0, 1);
  grid->addWidget(NamedLabel("lblElapsed", "Elapsed time:", this), 1, 0);
  grid->addWidget(lbElapsedTime_, 1, 1);
  grid->addWidget(lbPercent_, 2, 0, 1, 2);
  grid->addWidget(ProgressBar_, 3, 0, 1, 2);
  grid->addWidget(btCancel_, 4, 0, 1, 2, Qt::AlignHCenter);
  setMinimumWidth(300);
}

TProgressForm::~TProgressForm() = default;

void TProgressForm::SetOwnerWindows(std::vector<QWidget*> windows) {
  owners_.assign(windows.begin(), windows.end());
}

void TProgressForm::EnableOwners(bool enabled) {
  // QPointer turns null when an owner is destroyed, so such owners are skipped.
  for (const QPointer<QWidget>& owner : owners_)
    if (owner) owner->setEnabled(enabled);
}

void TProgressForm::BeginProgress(const QString& caption, bool cancelEnabled) {
  EnableOwners(false);
  setWindowTitle(caption);
  btCancel_->setEnabled(cancelEnabled);
  // Without Cancel there is no other way to stop the work either.
  const bool hasCloseButton = windowFlags().testFlag(Qt::WindowCloseButtonHint);
  if (hasCloseButton != cancelEnabled) {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, cancelEnabled);
    // Changing window flags hides a visible window, so it is shown again.
    if (wasVisible) show();
  }
  // The setting is in seconds; the delay is kept in milliseconds.
  ShowDelay_ = static_cast<std::int64_t>(ClampedSetting(SettingOf(&TProgramConfiguration::ProgressDelay),
                                                                ProgramConfig.ProgressDelay)) * 1000;
  ResetLabels();
}

void TProgressForm::ResetLabels() {
  lbElapsedTime_->setText("00:00:00");
  lbEstimatedTime_->setText("00:00:00");
  lbPercent_->clear();
  ProgressBar_->setValue(0);
  // A zero last fraction makes the next UpdateProgress start the clock again.
  LastFraction_ = 0;
  cancelled_ = false;
}

void TProgressForm::EndProgress() {
  hide();
  EnableOwners(true);
}

bool TProgressForm::ProgressCallback(float fraction) {
  UpdateProgress(fraction);
  // Lets the Cancel click and repaints run inside the caller's loop.
  QCoreApplication::processEvents();
  return !cancelled_;
}

TProgressCallback TProgressForm::Callback() {
  return [this](float fraction) { return ProgressCallback(fraction); };
}

void TProgressForm::UpdateProgress(float fraction) {
  const int percent = TruncPercent(fraction);
  lbPercent_->setText(QString("%1%").arg(percent));
  ProgressBar_->setValue(percent);
  const std::int64_t now = clock_();
  // As long as the reported fraction is 0, every call restarts the timing, so the delay counts
  // from the first nonzero report.
  if (LastFraction_ == 0) {
    StartTime_ = TickTime_ = now;
    if (ShowDelay_ == 0) show();
  } else {
    if (now - StartTime_ >= ShowDelay_ && !isVisible()) show();
    const std::int64_t sinceTick = now - TickTime_;
    // At fraction 1 the times are always written, so the final figures are shown even when less
    // than a second has passed since the last refresh.
    if (sinceTick >= 1000 || fraction == 1.0f) ShowTimes(now, fraction);
    if (sinceTick >= 1000) TickTime_ = now;
  }
  LastFraction_ = fraction;
}

void TProgressForm::ShowTimes(std::int64_t now, float fraction) {
  const std::int64_t elapsed = now - StartTime_;
  lbElapsedTime_->setText(QString::fromStdString(FormatDuration(elapsed)));
  if (fraction > 0)
    lbEstimatedTime_->setText(
        QString::fromStdString(FormatDuration(EstimatedTotalTime(fraction, elapsed))));
}

void TProgressForm::btCancelClick() {
  hide();
  // Hiding alone does not stop the work; the caller sees the flag at its next ProgressCallback.
  cancelled_ = true;
}

void TProgressForm::closeEvent(QCloseEvent* event) {
  if (btCancel_->isEnabled()) {
    btCancelClick();
    event->accept();
  } else {
    // Without Cancel the window cannot be closed.
    event->ignore();
  }
}

void TProgressForm::reject() {
  // Escape does not close the dialog through QDialog::reject; it cancels only when Cancel is
  // enabled and is otherwise ignored.
  if (btCancel_->isEnabled()) btCancelClick();
}

}  // namespace velmora
