/*
 * Exercises the options dialog TOptionsForm and ShowOptionsDialog, which show check boxes bound to
 * boolean fields of TProgramConfiguration and an edit with up-down arrows for the progress delay.
 * The kChecks table pairs each box's object name and caption with a pointer to its field, so one
 * loop can check every box. The delay is written into the configuration on every change of the
 * edit and kept within 0..59, while box states reach the record only on OK; Cancel therefore
 * undoes box changes but not a typed delay. Unreadable delay text beeps and keeps the old value,
 * and the edit text is rewritten only when edtProgressDelayExit runs.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "control/ui/Options.h"
#include "widgets/UpDownArrows.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The pointer to member lets a loop read or set the matching field as config.*check.field.
struct CheckBinding {
  const char* name;
  const char* caption;
  bool TProgramConfiguration::*field;
};

// Each of these fields is true in DefaultConfiguration, since one click followed by OK is expected
// to leave it false.
const CheckBinding kChecks[] = {
    {"chbPromtToSave", "Promt to save processed images before closing",
     &TProgramConfiguration::PromptToSave},
    {"chbSaveCollection", "Save collection under current name when closing the application",
     &TProgramConfiguration::SaveCollectionOnExit},
    {"chbAdjustSize", "Adjust window size after zooming",
     &TProgramConfiguration::AdjustSizeAfterZoom},
    {"chbDisplayTips", "Display the Techniques dialog box at startup",
     &TProgramConfiguration::ShowTechniquesAtStartup},
};

QLineEdit* Edit(const TOptionsForm& form) { return Control<QLineEdit>(form, "edtProgressDelay"); }
TUpDownArrows* Arrows(const TOptionsForm& form) {
  return Control<TUpDownArrows>(form, "udProgressDelay");
}

}  // namespace

class OptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheRecordItIsGiven() {
    TProgramConfiguration config = DefaultConfiguration();
    config.SaveCollectionOnExit = false;
    config.ProgressDelay = 12;
    TOptionsForm form(nullptr, config);
    QCOMPARE(form.windowTitle(), QString("Program Options"));
    // The form's help topic is 3, the topic its Help button and F1 open.
    QCOMPARE(form.HelpContext(), 3);
    for (const CheckBinding& check : kChecks) {
      auto* box = Control<QCheckBox>(form, check.name);
      QCOMPARE(box->text(), QString(check.caption));
      QCOMPARE(box->isChecked(), config.*check.field);
    }
    QCOMPARE(Edit(form)->text(), QString("12"));
    QCOMPARE(Edit(form)->maxLength(), 3);
    QCOMPARE(Edit(form)->toolTip(), QString("0..59"));
    QCOMPARE(Arrows(form)->Position(), 12);
    QCOMPARE(Arrows(form)->Max(), 59);
    QCOMPARE(Control<QLabel>(form, "lbProgressDelay")->text(),
             QString("Delay time of the progress dialog box appearance, sec"));
  }

  void typedDelaysAreStoredWithinTheLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("beeps");
    // Out-of-range numbers are clamped, not rejected: 75 stores 59 and -5 stores 0, both without a
    // beep. A leading plus is accepted; text that is not a whole number beeps and keeps the
    // previous 4.
    QTest::newRow("above the limit") << "75" << 59 << 0;
    QTest::newRow("inside") << "30" << 30 << 0;
    QTest::newRow("negative") << "-5" << 0 << 0;
    QTest::newRow("plus sign") << "+7" << 7 << 0;
    QTest::newRow("letters") << "abc" << 4 << 1;
    QTest::newRow("decimal") << "1.5" << 4 << 1;
    QTest::newRow("empty") << "" << 4 << 1;
    QTest::newRow("sign only") << "-" << 4 << 1;
  }

  void typedDelaysAreStoredWithinTheLimits() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(int, beeps);
    DialogHooksProbe hooks;
    TProgramConfiguration config = DefaultConfiguration();
    config.ProgressDelay = 4;
    TOptionsForm form(nullptr, config);
    // The edit keeps the typed text until the exit handler replaces it with the stored value, so
    // 75 becomes 59 and abc becomes 4.
    Edit(form)->setText(typed);
    QCOMPARE(config.ProgressDelay, stored);
    QCOMPARE(hooks.Beeps(), beeps);
    QCOMPARE(Edit(form)->text(), typed);
    form.edtProgressDelayExit();
    QCOMPARE(Edit(form)->text(), QString::number(stored));
  }

  void theEditTakesAtMostThreeCharacters() {
    TProgramConfiguration config = DefaultConfiguration();
    TOptionsForm form(nullptr, config);
    form.show();
    Edit(form)->setFocus();
    Edit(form)->selectAll();
    // The maximum length of 3 drops the fourth key, and 123 is clamped to 59.
    QTest::keyClicks(Edit(form), "1234");
    QCOMPARE(Edit(form)->text(), QString("123"));
    QCOMPARE(config.ProgressDelay, 59);
  }

  void aDelayTypedStaysAfterCancel() {
    TProgramConfiguration config = DefaultConfiguration();
    WhenModal([](QWidget* dialog) {
      Control<QLineEdit>(*dialog, "edtProgressDelay")->setText("75");
      // The delay is still 59 after Cancel because the edit stored the clamped value while the
      // dialog was open.
      QTest::mouseClick(Control<QPushButton>(*dialog, "btCancel"), Qt::LeftButton);
    });
    QVERIFY(!ShowOptionsDialog(nullptr, config));
    QCOMPARE(config.ProgressDelay, 59);
  }

  void cancelKeepsTheCheckBoxFields() {
    TProgramConfiguration config = DefaultConfiguration();
    WhenModal([](QWidget* dialog) {
      for (const CheckBinding& check : kChecks)
        QTest::mouseClick(Control<QCheckBox>(*dialog, check.name), Qt::LeftButton);
      QTest::mouseClick(Control<QPushButton>(*dialog, "btCancel"), Qt::LeftButton);
    });
    QVERIFY(!ShowOptionsDialog(nullptr, config));
    // Compares the whole record, so any field changed by the dialog would fail this.
    QVERIFY(config == DefaultConfiguration());
  }

  void okWritesEachCheckBoxIntoItsField() {
    for (const CheckBinding& check : kChecks) {
      TProgramConfiguration config = DefaultConfiguration();
      const char* name = check.name;
      // The name is captured by value because the callback runs later, when ShowOptionsDialog
      // opens the dialog.
      WhenModal([name](QWidget* dialog) {
        QTest::mouseClick(Control<QCheckBox>(*dialog, name), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(*dialog, "btOK"), Qt::LeftButton);
      });
      QVERIFY(ShowOptionsDialog(nullptr, config));
      TProgramConfiguration expected = DefaultConfiguration();
      expected.*check.field = false;
      QVERIFY2(config == expected, name);
    }
  }

  void returnIsOk() {
    TProgramConfiguration config = DefaultConfiguration();
    WhenModal([](QWidget* dialog) {
      QTest::mouseClick(Control<QCheckBox>(*dialog, "chbAdjustSize"), Qt::LeftButton);
      // Return triggers the default button, OK, so the cleared box reaches the record.
      QTest::keyClick(dialog, Qt::Key_Return);
    });
    QVERIFY(ShowOptionsDialog(nullptr, config));
    QVERIFY(!config.AdjustSizeAfterZoom);
  }

  void arrowsWriteTheEditWhichStoresTheDelay() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ProgressDelay = 58;
    TOptionsForm form(nullptr, config);
    // From 58 one step reaches 59 and a second step stays at the maximum; each step writes the
    // edit, which stores the delay.
    Arrows(form)->StepUp();
    QCOMPARE(Edit(form)->text(), QString("59"));
    QCOMPARE(config.ProgressDelay, 59);
    Arrows(form)->StepUp();
    QCOMPARE(config.ProgressDelay, 59);

    // The arrows go on from what was typed, not from where they were.
    Edit(form)->setText("20");
    Arrows(form)->StepDown();
    QCOMPARE(Edit(form)->text(), QString("19"));
    QCOMPARE(config.ProgressDelay, 19);
  }

  void upAndDownKeysInTheEditMoveTheDelay() {
    TProgramConfiguration config = DefaultConfiguration();
    TOptionsForm form(nullptr, config);
    form.show();
    // The Up and Down keys in the edit step the value like the arrows, and each step is stored at
    // once.
    QTest::keyClick(Edit(form), Qt::Key_Up);
    QTest::keyClick(Edit(form), Qt::Key_Up);
    QCOMPARE(Edit(form)->text(), QString("2"));
    QCOMPARE(config.ProgressDelay, 2);
    QTest::keyClick(Edit(form), Qt::Key_Down);
    QCOMPARE(config.ProgressDelay, 1);
  }

  void aDamagedDelayIsBroughtIntoRange() {
    TProgramConfiguration config = DefaultConfiguration();
    // A stored value outside 0..59 is clamped when the form is built, in both the edit and the
    // record.
    config.ProgressDelay = -40;
    TOptionsForm form(nullptr, config);
    QCOMPARE(Edit(form)->text(), QString("0"));
    QCOMPARE(config.ProgressDelay, 0);
  }

  void helpOpensTopicThree() {
    DialogHooksProbe hooks;
    TProgramConfiguration config = DefaultConfiguration();
    TOptionsForm form(nullptr, config);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The Help button and F1 each call the help hook with topic 3, recorded in hooks.help, and
    // neither closes the form.
    QTest::mouseClick(Control<QPushButton>(form, "btHelp"), Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(hooks.help, (std::vector<int>{3, 3}));
    QVERIFY(form.isVisible());
  }

  void rendersReadably() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ProgressDelay = 5;
    TOptionsForm form(nullptr, config);
    SaveFormPicture(form, "OptionsForm.png");
  }
};

QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
