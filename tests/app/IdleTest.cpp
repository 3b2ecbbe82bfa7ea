// A program left alone does no work: over a quiet interval it neither
// repaints its widgets nor spends processor time, in every state a user
// leaves it in.

#include <time.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/ExamplePlayer.h"
#include "app/ExampleRecorder.h"
#include "app/MainWindow.h"
#include "examples/ShowList.h"
#include "examples/ui/MasterDlg.h"

using namespace velmora;

namespace {

// Counts every paint of every widget of the program.
class PaintCounter : public QObject {
 public:
  PaintCounter() { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  int Paints() const { return paints_; }
  void Reset() { paints_ = 0; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Quiet time per state, in two halves: long enough that a loop shows (it
// repaints hundreds of times a second and keeps a core busy in both
// halves), short enough for several states. A single late piece of work
// of a state just entered (a picture's analysis finishing on a busy
// machine) falls into one half only.
constexpr int kQuietHalfMs = 450;
// Settling first: what a state change itself paints is no idling.
constexpr int kSettleMs = 200;
// A blinking text cursor repaints its edit twice a second.
constexpr int kMaxQuietPaints = 4;
// A loop took a third of a core or more. Waiting itself (QTest's wait
// wakes every few milliseconds) takes under a hundredth of a core on a
// quiet machine and about a fiftieth on a loaded one; the bound stays far
// below a loop. Under AddressSanitizer the program's own quiet work (a late
// timer of a state just entered, the sanitizer's memory housekeeping)
// costs several times as much; the paint count, which the sanitizer does
// not change, stays as strict.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMaxCpuShare = 0.10;
#else
constexpr double kMaxCpuShare = 0.05;
#endif

}  // namespace

class IdleTest : public QObject {
  Q_OBJECT

  testing::MainWindowFixture app_;
  ScriptedUserChannel channel_;

  TfrmMDIParent& Main() { return *app_.window; }

  // The share of a core the process takes over `ms` of waiting.
  static double CpuShareWaiting(int ms) {
    const double cpuBefore = ProcessSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(ms);
    return (ProcessSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) * 1e-3);
  }

  // Fails the test when the program did work while left alone: paints at
  // all, or a core kept busy through both halves of the quiet time.
  void ExpectIdle(const char* state) {
    QTest::qWait(kSettleMs);
    PaintCounter counter;
    const double first = CpuShareWaiting(kQuietHalfMs);
    const double second = CpuShareWaiting(kQuietHalfMs);
    const double share = std::min(first, second);
    const QString report = QString("%1: %2 paints, %3 % and %4 % of a core")
                               .arg(state)
                               .arg(counter.Paints())
                               .arg(first * 100.0, 0, 'f', 1)
                               .arg(second * 100.0, 0, 'f', 1);
    QVERIFY2(counter.Paints() <= kMaxQuietPaints && share < kMaxCpuShare, qPrintable(report));
  }

 private slots:
  void init() { QVERIFY(app_.Open(&channel_)); }
  void cleanup() { app_.Close(); }

  void idleWithoutAPictureAndWithADialog() {
    ExpectIdle("no picture");
    Main().Player().ShowPlayerDialog();
    ExpectIdle("the Play Example dialog open");
  }

  void idleUnderTheTechniquesBox() {
    bool measured = false;
    QTimer::singleShot(0, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      ExpectIdle("the techniques box up");
      measured = true;
      box->close();
    });
    Main().ShowTechniquesBox();
    QVERIFY(measured);
  }

  void idleWithPictures() {
    for (int i = 0; i < 2; ++i)
      Main().CreateImageWindow(testing::MakePicture(64, 48).Release(), "New 9", {}, {});
    ExpectIdle("two pictures open");
  }

  void idleAfterAnExampleAndWhileRecording() {
    QSignalSpy finished(&Main().Player(), &TExamplePlayer::PlaybackFinished);
    Main().ShowList().Clear();
    Main().Player().StartPlayback(false);
    QVERIFY(finished.wait(5000));
    ExpectIdle("after an example");

    Main().ShowMakerRequested();
    QVERIFY(QTest::qWaitForWindowExposed(&Main().Recorder().Dialog()));
    Main().Recorder().Dialog().btStart()->click();
    QVERIFY(Main().Recorder().Recording());
    ExpectIdle("while recording");
  }
};

QTEST_MAIN(IdleTest)
#include "IdleTest.moc"
