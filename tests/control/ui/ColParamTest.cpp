/*
 * Tests the colour-correction parameters window, which writes each change straight into the record
 * it is bound to. Each combo index from 0 to 4 is a level from "none" to "deep", and a level of
 * "none" disables its own pair of check boxes while their values stay. The white pair is
 * cb_WhiteHues and cb_WhiteSheet, and the black pair is cb_BlackHues and cb_BlackPaint. The Photo
 * button calls its handler first and then resets the six parameters to their defaults. Bound to
 * ProgramConfig, the window goes through ChangeSetting and follows changes made elsewhere.
 * ApplyWindowSettings and CaptureWindowSettings move the placement between the record and the
 * window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "control/SettingChange.h"
#include "control/ui/ColParam.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The four check box names, each matched to a record field by CheckField.
const char* const kChecks[] = {"cb_WhiteHues", "cb_BlackHues", "cb_WhiteSheet", "cb_BlackPaint"};

// Maps a check box name to the field it edits. Any name that is not one of the first three falls
// through to BlackPaint, so it is only called with names from kChecks.
bool& CheckField(TProgramConfiguration& config, const QString& name) {
  if (name == "cb_WhiteHues") return config.ContrastWhite;
  if (name == "cb_BlackHues") return config.ContrastBlack;
  if (name == "cb_WhiteSheet") return config.WhiteSheet;
  return config.BlackPaint;
}

}  // namespace

class ColParamTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheRecordItIsGiven() {
    TProgramConfiguration config = DefaultConfiguration();
    // Level 3 is "mean" and level 0 is "none", the fourth and the first combo items.
    config.WhiteLevel = 3;
    config.BlackLevel = 0;
    config.ContrastWhite = false;
    config.BlackPaint = false;
    TColCorParam form(nullptr, config);

    QCOMPARE(form.windowTitle(), QString("Color correction parameters"));
    QCOMPARE(Control<QComboBox>(form, "cmb_White")->currentText(), QString("mean"));
    QCOMPARE(Control<QComboBox>(form, "cmb_Black")->currentText(), QString("none"));
    QVERIFY(!Control<QCheckBox>(form, "cb_WhiteHues")->isChecked());
    QVERIFY(Control<QCheckBox>(form, "cb_WhiteSheet")->isChecked());
    QVERIFY(!Control<QCheckBox>(form, "cb_BlackPaint")->isChecked());
    // Black level "none": its two check boxes are off limits.
    QVERIFY(Control<QCheckBox>(form, "cb_WhiteHues")->isEnabled());
    QVERIFY(!Control<QCheckBox>(form, "cb_BlackHues")->isEnabled());
    QVERIFY(!Control<QCheckBox>(form, "cb_BlackPaint")->isEnabled());
  }

  void offersTheFiveLevelsInOrder() {
    TProgramConfiguration config = DefaultConfiguration();
    TColCorParam form(nullptr, config);
    for (const char* name : {"cmb_White", "cmb_Black"}) {
      auto* combo = Control<QComboBox>(form, name);
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      // The item order is what makes a stored level an index: level 0 is "none" and level 4 is
      // "deep".
      QCOMPARE(items, (QStringList{"none", "supersoft", "soft", "mean", "deep"}));
      QCOMPARE(combo->maxVisibleItems(), 5);
      QVERIFY(!combo->isEditable());
    }
  }

  void levelNoneDisablesButKeepsTheChecks() {
    TProgramConfiguration config = DefaultConfiguration();
    TColCorParam form(nullptr, config);
    auto* white = Control<QComboBox>(form, "cmb_White");

    // Index 0 stores level 0 and disables the white pair. The white flags stay true, so choosing
    // index 4 later shows them checked again.
    white->setCurrentIndex(0);
    QCOMPARE(config.WhiteLevel, std::uint8_t{0});
    QVERIFY(!Control<QCheckBox>(form, "cb_WhiteHues")->isEnabled());
    QVERIFY(!Control<QCheckBox>(form, "cb_WhiteSheet")->isEnabled());
    QVERIFY(config.ContrastWhite && config.WhiteSheet);
    QVERIFY(Control<QCheckBox>(form, "cb_BlackHues")->isEnabled());

    white->setCurrentIndex(4);
    QCOMPARE(config.WhiteLevel, std::uint8_t{4});
    QVERIFY(Control<QCheckBox>(form, "cb_WhiteHues")->isEnabled());
    QVERIFY(Control<QCheckBox>(form, "cb_WhiteHues")->isChecked());
  }

  void eachCheckBoxWritesItsOwnFieldAtOnce() {
    for (const char* name : kChecks) {
      TProgramConfiguration config = DefaultConfiguration();
      TColCorParam form(nullptr, config);
      form.show();
      QTest::mouseClick(Control<QCheckBox>(form, name), Qt::LeftButton);
      TProgramConfiguration expected = DefaultConfiguration();
      // The defaults have every check box on, so a single click turns exactly one field off.
      // Comparing the whole record shows that no other field changed.
      CheckField(expected, name) = false;
      QVERIFY2(config == expected, name);
    }
  }

  void photoResetsTheSixParametersAfterTellingTheMainWindow() {
    TProgramConfiguration config = DefaultConfiguration();
    config.WhiteLevel = 0;
    config.BlackLevel = 4;
    config.ContrastWhite = config.ContrastBlack = config.WhiteSheet = config.BlackPaint = false;
    TColCorParam form(nullptr, config);
    int photoCalls = 0;
    form.SetOnPhoto([&] {
      ++photoCalls;
      // The handler still sees BlackLevel 4, which proves it runs before the reset.
      QCOMPARE(config.BlackLevel, std::uint8_t{4});  // told before the reset
    });

    form.show();
    auto* photo = Control<QPushButton>(form, "btPhoto");
    QCOMPARE(photo->toolTip(), QString("Set parameters for photos"));
    QTest::mouseClick(photo, Qt::LeftButton);

    QCOMPARE(photoCalls, 1);
    // After the reset the whole record equals the defaults, so the defaults are two "soft" levels
    // and all four flags on.
    QVERIFY(config == DefaultConfiguration());
    QCOMPARE(Control<QComboBox>(form, "cmb_White")->currentText(), QString("soft"));
    QCOMPARE(Control<QComboBox>(form, "cmb_Black")->currentText(), QString("soft"));
    for (const char* name : kChecks) {
      QVERIFY2(Control<QCheckBox>(form, name)->isChecked(), name);
      QVERIFY2(Control<QCheckBox>(form, name)->isEnabled(), name);
    }
  }

  // On the program's record the window goes through the one setter: its
  // changes are told to the subscribers, and changes made elsewhere (an
  // example's settings) show in its controls without being written back.
  void onTheProgramsRecordChangesAreToldAndFollowed() {
    const TProgramConfiguration saved = ProgramConfig;
    ProgramConfig = DefaultConfiguration();
    {
      TColCorParam form(nullptr, ProgramConfig);
      form.show();
      int told = 0;
      const int subscription = SubscribeSettingChanges([&told] { ++told; });
      QTest::mouseClick(Control<QCheckBox>(form, "cb_BlackPaint"), Qt::LeftButton);
      QVERIFY(!ProgramConfig.BlackPaint);
      QCOMPARE(told, 1);

      ChangeSetting(&TProgramConfiguration::WhiteLevel, 0);
      ChangeSetting(&TProgramConfiguration::BlackPaint, true);
      UnsubscribeSettingChanges(subscription);
      QCOMPARE(Control<QComboBox>(form, "cmb_White")->currentText(), QString("none"));
      QVERIFY(!Control<QCheckBox>(form, "cb_WhiteHues")->isEnabled());
      QVERIFY(Control<QCheckBox>(form, "cb_BlackPaint")->isChecked());
      // Three notices: the click and the two ChangeSetting calls. The form refreshing its controls
      // adds none.
      QCOMPARE(told, 3);
    }
    ProgramConfig = saved;
  }

  void photoWorksWithoutAHandler() {
    TProgramConfiguration config = DefaultConfiguration();
    config.WhiteLevel = 1;
    TColCorParam form(nullptr, config);
    form.btPhotoClick();
    // The Photo button also works with no handler set and still resets the record: WhiteLevel 1
    // becomes the default 2.
    QCOMPARE(config.WhiteLevel, std::uint8_t{2});
  }

  void helpOpensTopicTwo() {
    DialogHooksProbe hooks;
    TProgramConfiguration config = DefaultConfiguration();
    TColCorParam form(nullptr, config);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(Control<QPushButton>(form, "btHelp"), Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_F1);
    // The Help button and F1 each ask for help topic 2, so two requests are recorded.
    QCOMPARE(hooks.help, (std::vector<int>{2, 2}));
    QCOMPARE(form.HelpContext(), 2);
  }

  void aDamagedLevelStillSelectsAnItem() {
    TProgramConfiguration config = DefaultConfiguration();
    // An out-of-range level selects the last item, "deep", and the record is corrected to 4 as
    // well.
    config.WhiteLevel = 200;
    TColCorParam form(nullptr, config);
    QCOMPARE(Control<QComboBox>(form, "cmb_White")->currentText(), QString("deep"));
    QCOMPARE(config.WhiteLevel, std::uint8_t{4});
  }

  void isAToolWindowAboveTheOthers() {
    TProgramConfiguration config = DefaultConfiguration();
    TColCorParam form(nullptr, config);
    QCOMPARE(form.windowType(), Qt::Tool);
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }

  void placementGoesThroughTheRecord() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ParamsWindowLeft = 40;
    config.ParamsWindowTop = 30;
    config.ParamsWindowVisible = true;
    TColCorParam form(nullptr, config);
    form.ApplyWindowSettings();
    QVERIFY(form.isVisible());
    QCOMPARE(form.pos(), QPoint(40, 30));

    form.move(60, 50);
    // Closing only hides the tool window, so CaptureWindowSettings still finds the window and
    // records it as not visible.
    form.close();  // the close button only hides the tool window
    TProgramConfiguration captured;
    form.CaptureWindowSettings(captured);
    QCOMPARE(captured.ParamsWindowLeft, 60);
    QCOMPARE(captured.ParamsWindowTop, 50);
    QVERIFY(!captured.ParamsWindowVisible);
  }

  void aPositionOffEveryScreenIsNotApplied() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ParamsWindowLeft = -100000;
    config.ParamsWindowTop = 100000;
    TColCorParam form(nullptr, config);
    const QPoint before = form.pos();
    // A position at -100000, 100000 is not applied: the form keeps its earlier position and stays
    // hidden.
    form.ApplyWindowSettings();
    QCOMPARE(form.pos(), before);
    QVERIFY(!form.isVisible());
  }

  void rendersReadably() {
    TProgramConfiguration config = DefaultConfiguration();
    // Level "none" for black, so the picture also shows the disabled black pair.
    config.BlackLevel = 0;
    TColCorParam form(nullptr, config);
    SaveFormPicture(form, "ColCorParam.png");
  }
};

// Creates the application and runs each private slot as a test; the .moc include serves the
// Q_OBJECT class in this file.
QTEST_MAIN(ColParamTest)
#include "ColParamTest.moc"
