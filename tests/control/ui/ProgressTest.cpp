/*
 * Exercises the progress window TProgressForm, its helpers FormatDuration and EstimatedTotalTime,
 * and the TDesktopHost that drives it. ClockedForm replaces the form's clock with a millisecond
 * counter, so timing rules are tested without waiting. The window stays hidden until an update
 * arrives ProgramConfig.ProgressDelay seconds or more after BeginProgress; once shown, the time
 * labels refresh at most once a second while the percent follows every report. Cancel makes
 * ProgressCallback return false until the next BeginProgress, and the host disables its owner
 * windows for as long as the work runs.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "control/Configuration.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/Progress.h"

using namespace velmora;

namespace {

// A progress window on a clock the test moves by hand.
struct ClockedForm {
  // Milliseconds, as the durations and elapsed-time checks below show.
  std::int64_t now = 5'000'000;
  TProgressForm form;
  // The clock lambda captures this, so a copied or moved ClockedForm would leave its form reading
  // the original object's counter.
  ClockedForm() { form.SetClock([this] { return now; }); }
};

QString Text(const TProgressForm& form, const char* name) {
  return form.findChild<QLabel*>(name)->text();
}

}  // namespace

class ProgressTest : public QObject {
  Q_OBJECT

 private slots:
  // ProgramConfig is global and some tests raise the delay, so it is reset to 0 before each test.
  void init() { ProgramConfig.ProgressDelay = 0; }

  void formatsDurationsAndEstimates() {
    QCOMPARE(FormatDuration(0), std::string("00:00:00"));
    // 3,723,999 ms is 1 h 2 min 3.999 s, cut to 01:02:03; hours are not capped at two digits.
    QCOMPARE(FormatDuration(3'723'999), std::string("01:02:03"));
    QCOMPARE(FormatDuration(100 * 3'600'000LL), std::string("100:00:00"));
    // The total estimate is elapsed time divided by the fraction done: 10,000 / 0.25 = 40,000 ms.
    QCOMPARE(EstimatedTotalTime(0.25f, 10'000), std::int64_t{40'000});
    QCOMPARE(EstimatedTotalTime(1.0f, 1'234), std::int64_t{1'234});
  }

  void componentsCarryTheirNames() {
    TProgressForm form;
    for (const char* name : {"lbEstimatedTime", "lbElapsedTime", "lbPercent"})
      QVERIFY2(form.findChild<QLabel*>(name) != nullptr, name);
    QVERIFY(form.findChild<QProgressBar*>("ProgressBar") != nullptr);
    QCOMPARE(form.findChild<QPushButton*>("btCancel")->text(), QString("Cancel"));
    QCOMPARE(form.objectName(), QString("ProgressForm"));
  }

  void neverShowsWithinTheDelay() {
    ClockedForm clock;
    TProgressForm& form = clock.form;
    ProgramConfig.ProgressDelay = 3;
    form.BeginProgress("Processing", true);
    for (int step = 0; step <= 20; ++step) {
      QVERIFY(form.ProgressCallback(step / 20.0f));
      QVERIFY(!form.isVisible());
      // 21 reports span 2,000 ms in all, under the 3 s delay, so the window never appears.
      clock.now += 100;  // two seconds in all
    }
    form.EndProgress();
    QVERIFY(!form.isVisible());
  }

  void showsOnceTheDelayHasPassed() {
    ClockedForm clock;
    TProgressForm& form = clock.form;
    ProgramConfig.ProgressDelay = 3;
    form.BeginProgress("Processing", true);
    form.UpdateProgress(0.1f);
    // 2,999 ms is still under the 3 s delay; one more millisecond reaches it and the next update
    // shows the window.
    clock.now += 2'999;
    form.UpdateProgress(0.2f);
    QVERIFY(!form.isVisible());
    clock.now += 1;
    form.UpdateProgress(0.3f);
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), QString("Processing"));
  }

  void showsAtOnceWithoutDelay() {
    ClockedForm clock;
    TProgressForm& form = clock.form;
    // Even with no delay BeginProgress does not show the window; the first update does.
    form.BeginProgress("Reading", false);
    QVERIFY(!form.isVisible());
    form.UpdateProgress(0.5f);
    QVERIFY(form.isVisible());
    QCOMPARE(Text(form, "lbPercent"), QString("50%"));
  }

  void elapsedAndEstimatedTime() {
    ClockedForm clock;
    TProgressForm& form = clock.form;
    form.BeginProgress("Processing", true);
    form.UpdateProgress(0.01f);
    clock.now += 10'000;
    // After 10 s at 25% the estimate is 10,000 / 0.25 = 40 s.
    form.UpdateProgress(0.25f);
    QCOMPARE(Text(form, "lbElapsedTime"), QString("00:00:10"));
    QCOMPARE(Text(form, "lbEstimatedTime"), QString("00:00:40"));
    QCOMPARE(Text(form, "lbPercent"), QString("25%"));
    QCOMPARE(form.findChild<QProgressBar*>("ProgressBar")->value(), 25);
    // Within a second of the last update the labels stay...
    clock.now += 500;
    form.UpdateProgress(0.3f);
    QCOMPARE(Text(form, "lbElapsedTime"), QString("00:00:10"));
    QCOMPARE(Text(form, "lbPercent"), QString("30%"));
    // ...except for the last report.
    clock.now += 1'000;
    form.UpdateProgress(1.0f);
    // 11,500 ms elapsed is cut to 11 s, and at 100% the estimate equals the elapsed time.
    QCOMPARE(Text(form, "lbElapsedTime"), QString("00:00:11"));
    QCOMPARE(Text(form, "lbEstimatedTime"), QString("00:00:11"));
  }

  void percentIsCutTowardZero() {
    TProgressForm form;
    form.BeginProgress("x", false);
    form.UpdateProgress(0.29f);  // 28.99999... in extended precision
    QCOMPARE(Text(form, "lbPercent"), QString("28%"));
    // 99.9 is cut to 99, so 100% appears only for a full report.
    form.UpdateProgress(0.999f);
    QCOMPARE(Text(form, "lbPercent"), QString("99%"));
  }

  void secondBeginResetsButKeepsVisibility() {
    ClockedForm clock;
    TProgressForm& form = clock.form;
    form.BeginProgress("First", true);
    form.UpdateProgress(0.1f);
    clock.now += 2'000;
    form.UpdateProgress(0.5f);
    QVERIFY(form.isVisible());
    // A second BeginProgress clears the labels and retitles the window but does not hide it.
    form.BeginProgress("Second", true);
    QVERIFY(form.isVisible());
    QCOMPARE(Text(form, "lbElapsedTime"), QString("00:00:00"));
    QCOMPARE(Text(form, "lbEstimatedTime"), QString("00:00:00"));
    QCOMPARE(Text(form, "lbPercent"), QString());
    QCOMPARE(form.windowTitle(), QString("Second"));
  }

  void cancelStopsTheWork() {
    TProgressForm form;
    form.BeginProgress("Processing", true);
    // A cancellable run gives the window a close button alongside the enabled Cancel.
    QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(form.ProgressCallback(0.1f));
    auto* cancel = form.findChild<QPushButton*>("btCancel");
    QVERIFY(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // After Cancel the callback returns false and Cancelled reports true until BeginProgress
    // starts a new run.
    QVERIFY(!form.ProgressCallback(0.2f));
    QVERIFY(form.Cancelled());
    form.BeginProgress("Again", true);
    QVERIFY(form.ProgressCallback(0.1f));
  }

  void withoutCancelNothingStopsTheWork() {
    TProgressForm form;
    form.BeginProgress("Saving", false);
    QVERIFY(!form.findChild<QPushButton*>("btCancel")->isEnabled());
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(form.ProgressCallback(0.5f));
    // Without Cancel, close is refused and Escape is ignored, so the work cannot be stopped from
    // the window.
    QVERIFY(!form.close());
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QVERIFY(form.ProgressCallback(0.6f));
  }

  void ownersAreDisabledWhileBusy() {
    QWidget main;
    QWidget params;
    std::vector<bool> busy;
    TProgressForm form;
    // The host's run disables both owner windows while leaving the progress window itself enabled.
    form.SetOwnerWindows({&main, &params});
    // The desktop host runs its stages in the window and is busy meanwhile.
    TDesktopHost host(nullptr, form);
    // Busy subscribers see true when the run begins and false when it ends.
    host.SubscribeBusy([&busy](bool value) { busy.push_back(value); });
    host.BeginProgress("Processing", true);
    QCOMPARE(form.windowTitle(), QString("Processing"));
    QVERIFY(!main.isEnabled());
    QVERIFY(!params.isEnabled());
    QVERIFY(form.isEnabled());
    QVERIFY(host.Progress(0.5f));
    host.EndProgress();
    QVERIFY(main.isEnabled());
    QVERIFY(params.isEnabled());
    QVERIFY(!form.isVisible());
    QCOMPARE(busy, (std::vector<bool>{true, false}));
    // The callable from Callback still returns true after EndProgress, since nothing cancelled
    // this run.
    TProgressCallback callback = form.Callback();
    QVERIFY(callback(0.3f));
  }
};

QTEST_MAIN(ProgressTest)
#include "ProgressTest.moc"
