/*
 * Tests the background-suppression dialog against a settings record that it edits in place. The
 * form takes BackgroundLevel from the record when it is built and shows it in the edit and on the
 * arrows. Typing stores a value clamped to 0.01..9.99 at once, but the edit's text is rewritten
 * only when the edit is left. The buttons close the dialog with a result code, and three hosts
 * pass the question on: the quiet one, a scripted one and the desktop one. WhenModal has to be
 * queued before any blocking ShowBackgroundDialog or AskBackground call, because its action runs
 * inside that call's modal loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "ScriptedHost.h"
#include "control/ui/Background.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/Progress.h"
#include "imaging/Procs.h"
#include "widgets/UpDownArrows.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// A default record with only the coefficient changed, so each test starts from the same record
// apart from the level it is about.
TProgramConfiguration WithLevel(long double level) {
  TProgramConfiguration config = DefaultConfiguration();
  config.BackgroundLevel = level;
  return config;
}

QLineEdit* Edit(const TBackgroundForm& form) { return Control<QLineEdit>(form, "edtBackground"); }
TUpDownArrows* Arrows(const TBackgroundForm& form) {
  return Control<TUpDownArrows>(form, "udBackground");
}

}  // namespace

class BackgroundTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextsAndTheLevel() {
    TProgramConfiguration config = WithLevel(1.0L);
    TBackgroundForm form(nullptr, config);
    QCOMPARE(form.windowTitle(), QString("Velmora"));
    QCOMPARE(Control<QLabel>(form, "lbGreatBackground")->text(),
             QString("Image has a great background."));
    QCOMPARE(Control<QLabel>(form, "lbRecommended")->text(),
             QString("It is recommended to realize special color correction "));
    QCOMPARE(Control<QLabel>(form, "lbCoefficient")->text(),
             QString("Coefficient of background suppression"));
    QCOMPARE(Edit(form)->text(), QString("1.00"));
    // The arrow position is the level in whole tenths, with the hundredths dropped: 1.00 gives 10,
    // and the range 0..99 covers 0.0 to 9.9.
    QCOMPARE(Arrows(form)->Position(), 10);
    QCOMPARE(Arrows(form)->Min(), 0);
    QCOMPARE(Arrows(form)->Max(), 99);
  }

  void typedLevelsAreStoredWithinTheLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("beeps");
    // Each row gives the typed text, the level then stored, the arrow position and the beeps.
    // In-range text is stored as typed, and 2.57 puts the arrows at 25. Text beyond the limits is
    // clamped without a beep. Text that does not parse, including a comma decimal, empty text and
    // an overflowing exponent, leaves the previous 1.25 in place and beeps once.
    QTest::newRow("above the limit") << "20" << 9.99 << 99 << 0;
    QTest::newRow("zero") << "0" << 0.01 << 0 << 0;
    QTest::newRow("negative") << "-3" << 0.01 << 0 << 0;
    QTest::newRow("hundredths") << "2.57" << 2.57 << 25 << 0;
    QTest::newRow("exponent") << "5e-1" << 0.5 << 5 << 0;
    QTest::newRow("letters") << "abc" << 1.25 << 12 << 1;
    QTest::newRow("comma") << "1,5" << 1.25 << 12 << 1;
    QTest::newRow("empty") << "" << 1.25 << 12 << 1;
    QTest::newRow("infinite") << "1e99999" << 1.25 << 12 << 1;
  }

  void typedLevelsAreStoredWithinTheLimits() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(int, position);
    QFETCH(int, beeps);
    DialogHooksProbe hooks;
    TProgramConfiguration config = WithLevel(1.25L);
    TBackgroundForm form(nullptr, config);
    // setText fires the change handler at once, so the record already holds the value on the next
    // line, before any exit.
    Edit(form)->setText(typed);
    QCOMPARE(static_cast<double>(config.BackgroundLevel), stored);
    QCOMPARE(Arrows(form)->Position(), position);
    QCOMPARE(hooks.Beeps(), beeps);
    QCOMPARE(Edit(form)->text(), typed);  // rewritten only on exit

    form.edtBackgroundExit();
    // On exit the edit shows the stored level with two decimals and a dot, so "20" becomes "9.99"
    // and "abc" goes back to "1.25".
    QCOMPARE(Edit(form)->text(), QString::fromStdString(FloatToDotStr(stored, 2)));
  }

  void leavingTheEditShowsTheStoredLevel() {
    TProgramConfiguration config = WithLevel(1.0L);
    TBackgroundForm form(nullptr, config);
    auto* other = Control<QPushButton>(form, "btUsual");
    // Gives the button a focus policy that accepts focus, so that moving focus to it really takes
    // focus away from the edit and runs the exit handler.
    other->setFocusPolicy(Qt::StrongFocus);
    form.show();
    // Focus-change events reach only a window that is active, so the test waits for that before
    // typing.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Edit(form)->setFocus();
    Edit(form)->selectAll();
    QTest::keyClicks(Edit(form), "20");
    QCOMPARE(Edit(form)->text(), QString("20"));
    other->setFocus();
    QCOMPARE(Edit(form)->text(), QString("9.99"));
  }

  void arrowsChangeTheTenthsAndKeepTheHundredths_data() {
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");
    // A step adds or takes away one tenth and keeps the hundredths, so 1.25 goes up to 1.35. A
    // step that would cross a limit is refused and the level stays as it was. From 0.05 down would
    // give -0.05, which is below 0.01, so 0.05 stays; from 9.95 up would give 10.05, which is
    // above 9.99.
    QTest::newRow("one up from 1.25") << 1.25 << 1 << "1.35";
    QTest::newRow("one down from 1.25") << 1.25 << -1 << "1.15";
    QTest::newRow("up from the lowest") << 0.01 << 1 << "0.11";
    QTest::newRow("down to the lowest") << 0.05 << -1 << "0.05";
    QTest::newRow("down from 0.15") << 0.15 << -1 << "0.05";
    QTest::newRow("up at the top") << 9.95 << 1 << "9.95";
    QTest::newRow("three up from 0.30") << 0.30 << 3 << "0.60";
  }

  void arrowsChangeTheTenthsAndKeepTheHundredths() {
    QFETCH(double, level);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    TProgramConfiguration config = WithLevel(level);
    TBackgroundForm form(nullptr, config);
    for (int i = 0; i < std::abs(steps); ++i)
      steps > 0 ? Arrows(form)->StepUp() : Arrows(form)->StepDown();
    QCOMPARE(Edit(form)->text(), shown);
    // Checks the record as well as the edit, so the arrows are shown to write the level back and
    // not only the displayed text.
    QCOMPARE(QString::fromStdString(FloatToDotStr(config.BackgroundLevel, 2)), shown);
  }

  void eachButtonClosesWithItsResult_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // 6, 7 and 2 are the Yes, No and Cancel codes; btSpecial's 6 matches the IDYES expected from
    // the desktop host further down.
    QTest::newRow("special") << "btSpecial" << 6;
    QTest::newRow("usual") << "btUsual" << 7;
    QTest::newRow("cancel") << "btCancel" << 2;
  }

  void eachButtonClosesWithItsResult() {
    QFETCH(QString, button);
    QFETCH(int, result);
    TProgramConfiguration config = WithLevel(1.0L);
    WhenModal([button](QWidget* dialog) {
      auto* edit = Control<QLineEdit>(*dialog, "edtBackground");
      edit->setText("3.5");
      QTest::mouseClick(Control<QPushButton>(*dialog, qPrintable(button)), Qt::LeftButton);
    });
    // ShowBackgroundDialog blocks until the queued action clicks a button, and it returns that
    // button's code.
    QCOMPARE(ShowBackgroundDialog(nullptr, config), result);
    // The coefficient stays whichever button closed the dialog.
    QCOMPARE(static_cast<double>(config.BackgroundLevel), 3.5);
  }

  void closingOrEscapeIsCancel() {
    TProgramConfiguration config = WithLevel(1.0L);
    WhenModal([](QWidget* dialog) { dialog->close(); });
    // Both the close box and Esc end the dialog with IDCANCEL, not with the code of any of its
    // buttons.
    QCOMPARE(ShowBackgroundDialog(nullptr, config), IDCANCEL);
    WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(ShowBackgroundDialog(nullptr, config), IDCANCEL);
  }

  void returnInTheEditChoosesNothing() {
    TProgramConfiguration config = WithLevel(1.0L);
    TBackgroundForm form(nullptr, config);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Edit(form)->setFocus();
    QTest::keyClick(Edit(form), Qt::Key_Return);
    QVERIFY(form.isVisible());
    // A result of 0 means the dialog has not been finished: Return in the edit presses no default
    // button.
    QCOMPARE(form.result(), 0);
  }

  void theQuietHostStops() {
    TOperationHost quiet;
    TProgramConfiguration config = WithLevel(1.0L);
    // A host with no user interface answers IDCANCEL, so an operation that asks stops there.
    QCOMPARE(quiet.AskBackground(config), IDCANCEL);
  }

  void theQuestionPassesOnlyTheThreeAnswers() {
    TProgramConfiguration config = WithLevel(1.0L);
    for (int answer : {int{IDYES}, int{IDNO}, int{IDCANCEL}, int{IDOK}, 0, -1}) {
      ScriptedHost host;
      host.BackgroundAnswer = answer;
      // Only IDYES and IDNO pass through as given; IDOK, 0, -1 and IDCANCEL itself all come back
      // as IDCANCEL.
      const int expected = answer == IDYES || answer == IDNO ? answer : IDCANCEL;
      QCOMPARE(host.AskBackground(config), expected);
    }
  }

  // The desktop host asks with the dialog; the busy flag is off while it is
  // open, so that a playing example can answer it.
  void theDesktopHostShowsTheDialog() {
    TProgressForm progress;
    TDesktopHost host(nullptr, progress);
    // Busy is set before the question so the test can see that the host clears it while the dialog
    // is open and sets it again afterwards.
    host.SetBusy(true);
    TProgramConfiguration config = WithLevel(1.0L);
    bool busyWhileShown = true;
    WhenModal([&](QWidget* shown) {
      busyWhileShown = host.Busy();
      QCOMPARE(shown->objectName(), QString("BackgroundForm"));
      Control<QLineEdit>(*shown, "edtBackground")->setText("0.4");
      QTest::mouseClick(Control<QPushButton>(*shown, "btSpecial"), Qt::LeftButton);
    });
    QCOMPARE(host.AskBackground(config), IDYES);
    QCOMPARE(static_cast<double>(config.BackgroundLevel), 0.4);
    QVERIFY(!busyWhileShown);
    QVERIFY(host.Busy());
  }

  void aDamagedLevelBecomesTheLowerLimit() {
    DialogHooksProbe hooks;
    // A NaN level is replaced by the lower limit 0.01 already in the constructor, not first when
    // the edit is left.
    TProgramConfiguration config = WithLevel(std::numeric_limits<long double>::quiet_NaN());
    TBackgroundForm form(nullptr, config);
    QCOMPARE(static_cast<double>(config.BackgroundLevel), 0.01);
    form.edtBackgroundExit();
    QCOMPARE(Edit(form)->text(), QString("0.01"));
  }

  void rendersReadably() {
    TProgramConfiguration config = WithLevel(1.0L);
    TBackgroundForm form(nullptr, config);
    // Fails if any visible label, check box, button or combo is smaller than its size hint, and
    // saves the picture in the working folder.
    SaveFormPicture(form, "BackgroundForm.png");
  }
};

// Creates the application and runs each private slot as a test; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BackgroundTest)
#include "BackgroundTest.moc"
