// The setting controls of the main window and their binding to the
// settings record, through the controls as a user works them.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "ScriptedUserChannel.h"
#include "app/MainWindow.h"
#include "control/SettingChange.h"
#include "platform/UserChannel.h"
#include "widgets/UpDownArrows.h"

using namespace velmora;

// Drives the main window's setting controls by object name and checks ProgramConfig and the saved
// configuration. A fresh temporary program folder and a scripted user channel are set up for each
// test.
class SettingsTest : public QObject {
  Q_OBJECT

  template <typename T>
  T* Find(const char* name) {
    // A missing control aborts the whole run at once, so a renamed widget cannot pass unnoticed as
    // a null.
    T* w = window_->findChild<T*>(name);
    if (!w) qFatal("no component %s", name);
    return w;
  }

  // Types into an edit and leaves it.
  void Type(const char* name, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(name);
    edit->setText(text);
    // setText alone does not emit editingFinished. Emitting it runs the same commit path as a user
    // leaving the edit.
    emit edit->editingFinished();
  }

 private slots:
  void init() {
    // The folder override comes first, so the window reads and writes its settings in the
    // temporary folder.
    folder_ = std::make_unique<testing::ProgramFolderFixture>();
    // The scope routes any message raised while the window is built to the scripted channel.
    scope_ = std::make_unique<ScopedUserChannel>(channel_);
    channel_.Clear();
    window_ = new TfrmMDIParent;
    scope_.reset();  // the window installed its own channel
    // The window replaced the channel during construction, so the scripted one is put back for the
    // test to read beeps.
    SetUserChannel(&channel_);
  }
  void cleanup() {
    // The window goes before the channel is cleared and before the folder override is lifted.
    delete window_;
    SetUserChannel(nullptr);
    folder_.reset();
  }

  void freshStartShowsTheDefaults() {
    QCOMPARE(Find<QComboBox>("cbx_LayerOperations")->currentText(), QString("Correct image"));
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("1.00"));
    QVERIFY(Find<QCheckBox>("cbAuto")->isChecked());
    QCOMPARE(Find<QLineEdit>("edt_LayerRange")->text(), QString("0"));
    QCOMPARE(Find<QLineEdit>("edt_FilterRange")->text(), QString("10"));
    QCOMPARE(Find<QLineEdit>("edt_FilterPasses")->text(), QString("1"));
    QVERIFY(Find<QCheckBox>("cbx_CreateNewImage")->isChecked());
    // The check accepts either a truly maximized window or the stored state value 2.
    QVERIFY(window_->isMaximized() || ProgramConfig.MainWindowState == 2);
  }

  void integerEditsClampAndBeep() {
    const struct {
      const char* edit;
      const char* text;
      int stored;
      bool beep;
    } cases[] = {
        {"edt_LayerRange", "150", 100, false}, {"edt_LayerRange", "-99", -99, false},
        {"edt_LayerRange", "42", 42, false},   {"edt_LayerRange", "abc", 42, true},
        {"edt_LayerRange", "", 42, true},      {"edt_FilterPasses", "0", 1, false},
        {"edt_FilterPasses", "11", 10, false}, {"edt_FilterRange", "-5", -5, false},
    };
    // The cases run in order and depend on each other: "abc" and "" expect 42 because the previous
    // case stored it.
    for (const auto& c : cases) {
      channel_.Clear();
      Type(c.edit, c.text);
      // Maps each edit's name to the configuration field it writes.
      const int stored = QString(c.edit) == "edt_LayerRange"    ? ProgramConfig.LayerRange
                         : QString(c.edit) == "edt_FilterRange" ? ProgramConfig.FilterRange
                                                                : ProgramConfig.FilterPasses;
      QVERIFY2(stored == c.stored, c.text);
      QVERIFY2((channel_.Beeps() > 0) == c.beep, c.text);
      // The edit is rewritten with the stored value, so "150" shows "100" and "abc" shows "42".
      QCOMPARE(Find<QLineEdit>(c.edit)->text(), QString::number(c.stored));
    }
  }

  void gammaEditClampsAndKeepsHundredthsOnSteps() {
    // Gamma is clamped to 0.01 through 9.99 and shown with two decimals.
    Type("edt_Gamma", "0");
    QCOMPARE(ProgramConfig.Gamma, 0.01f);
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("0.01"));
    Type("edt_Gamma", "12");
    QCOMPARE(ProgramConfig.Gamma, 9.99f);
    Type("edt_Gamma", "1.25");
    QCOMPARE(ProgramConfig.Gamma, 1.25f);
    // One step adds 0.10 and keeps the hundredths, so 1.25 becomes 1.35.
    Find<TUpDownArrows>("ud_Gamma")->StepUp();
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("1.35"));
    QCOMPARE(ProgramConfig.Gamma, 1.35f);

    channel_.Clear();
    // With no editingFinished, the invalid text alone causes a beep and a revert to 1.35.
    Find<QLineEdit>("edt_Gamma")->setText("x");
    QCOMPARE(channel_.Beeps(), 1);
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("1.35"));
    QCOMPARE(ProgramConfig.Gamma, 1.35f);

    window_->ResetGamma();
    QCOMPARE(ProgramConfig.Gamma, 1.0f);
  }

  void layerOperationShowsItsControls() {
    QComboBox* box = Find<QComboBox>("cbx_LayerOperations");
    const struct {
      int op;
      bool white, image, layer, gamma, filter;
    } cases[] = {
        {0, true, true, false, true, false},  {1, true, true, true, true, false},
        {2, false, false, true, false, false}, {4, false, false, true, false, false},
        {5, false, false, false, false, true},
    };
    for (const auto& c : cases) {
      // Index 3 is not in the table. Each listed index checks which panels show and that the tool
      // becomes region selection for every operation except 0.
      box->setCurrentIndex(c.op);
      QCOMPARE(ProgramConfig.LayerOperation, c.op);
      QCOMPARE(Find<QToolButton>("btWhite")->isVisibleTo(window_), c.white);
      QCOMPARE(Find<QGroupBox>("page_Image")->isVisibleTo(window_), c.image);
      QCOMPARE(Find<QGroupBox>("page_Layer")->isVisibleTo(window_), c.layer);
      QCOMPARE(Find<QGroupBox>("ColCorParamPanel")->isVisibleTo(window_), c.gamma);
      QCOMPARE(Find<QGroupBox>("FilterPanel")->isVisibleTo(window_), c.filter);
      QCOMPARE(window_->ToolMode(), c.op == 0 ? tmNone : tmSelectRegion);
      // The tooltip follows the selected text, which helps when the combo is too narrow.
      QCOMPARE(box->toolTip(), box->currentText());
    }
  }

  void settingsOutliveTheRun() {
    // The changes are saved when the window closes. Clearing ProgramConfig afterwards proves the
    // new window reloads them from the folder.
    Find<QComboBox>("cbx_LayerOperations")->setCurrentIndex(3);
    Type("edt_LayerRange", "-7");
    Find<QRadioButton>("rb_ColorBrightness")->click();
    window_->close();
    delete window_;
    ProgramConfig = {};

    window_ = new TfrmMDIParent;
    QCOMPARE(Find<QComboBox>("cbx_LayerOperations")->currentIndex(), 3);
    QCOMPARE(Find<QLineEdit>("edt_LayerRange")->text(), QString("-7"));
    QVERIFY(Find<QRadioButton>("rb_ColorBrightness")->isChecked());
    // Clicking the brightness radio stores ColorMode 1.
    QCOMPARE(ProgramConfig.ColorMode, 1);
  }

  // What code changes (a correction resetting gamma, a restored snapshot)
  // shows in the controls at once, without going through their text, and
  // is what the next start shows.
  void aChangeByCodeShowsInItsControlAndSurvivesARestart() {
    Type("edt_Gamma", "2.50");
    window_->ResetGamma();
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("1.00"));
    // The arrows hold gamma times ten: 1.00 gives 10, and 3.25 gives 32 with the fraction dropped.
    QCOMPARE(Find<TUpDownArrows>("ud_Gamma")->Position(), 10);

    channel_.Clear();
    ChangeSetting(&TProgramConfiguration::Gamma, 3.25f);
    // Changes made by code are clamped too: 42 passes becomes 10, both in the control and in the
    // record.
    ChangeSetting(&TProgramConfiguration::FilterPasses, 42);  // beyond the limit
    ChangeSetting(&TProgramConfiguration::ColorMode, 1);
    ChangeSetting(&TProgramConfiguration::AutoCorrection, false);
    ChangeSetting(&TProgramConfiguration::LayerOperation, 5);
    QCOMPARE(channel_.Beeps(), 0);  // no control parsed a text it was given
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("3.25"));
    QCOMPARE(Find<TUpDownArrows>("ud_Gamma")->Position(), 32);
    QCOMPARE(Find<QLineEdit>("edt_FilterPasses")->text(), QString("10"));
    QCOMPARE(ProgramConfig.FilterPasses, 10);
    QVERIFY(Find<QRadioButton>("rb_ColorBrightness")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbAuto")->isChecked());
    QCOMPARE(Find<QComboBox>("cbx_LayerOperations")->currentIndex(), 5);
    QVERIFY(Find<QGroupBox>("FilterPanel")->isVisibleTo(window_));

    window_->close();
    delete window_;
    ProgramConfig = {};
    window_ = new TfrmMDIParent;
    // The new window installed its own channel, so the scripted one is restored, just as in init.
    SetUserChannel(&channel_);
    QCOMPARE(Find<QLineEdit>("edt_Gamma")->text(), QString("3.25"));
    QCOMPARE(Find<QLineEdit>("edt_FilterPasses")->text(), QString("10"));
    QVERIFY(Find<QRadioButton>("rb_ColorBrightness")->isChecked());
    QVERIFY(!Find<QCheckBox>("cbAuto")->isChecked());
    QCOMPARE(Find<QComboBox>("cbx_LayerOperations")->currentIndex(), 5);
  }

 private:
  TfrmMDIParent* window_ = nullptr;
  ScriptedUserChannel channel_;
  std::unique_ptr<ScopedUserChannel> scope_;
  std::unique_ptr<testing::ProgramFolderFixture> folder_;
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
