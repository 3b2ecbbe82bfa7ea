// The "Play Example" dialog with a stand-in player: its list, Play One,
// Play All (plain and cyclic), the pause between examples and the speed.

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <fstream>

#include "ScriptedUserChannel.h"
#include "ExampleSnapshot.h"
#include "TempDir.h"
#include "control/Configuration.h"
#include "control/ui/HelpHook.h"
#include "examples/ShowList.h"
#include "examples/player/PlayShow.h"

using namespace velmora;

// Each test gets a fresh dialog bound to the shared show list, whose play callback is Play below;
// example files go into a temporary folder that lives as long as the test object.
class PlayShowTest : public QObject {
  Q_OBJECT

  QString WriteExample(const char* name, const char* title) {
    // Writes a small loadable example under the given name: a titled header, one 10 ms delay and
    // the shared snapshot. Returns the full path.
    TShowList show;
    show.Header.SetTitle(title);
    show.AddDelay(10);
    show.Snapshot = testing::ExampleSnapshot();
    const std::filesystem::path path = dir_ / name;
    show.SaveToFile(path);
    return QString::fromStdString(path.string());
  }
  QString WriteBroken(const char* name) {
    const std::filesystem::path path = dir_ / name;
    // Plain text where an example is expected, so loading it fails; writing to an existing name
    // overwrites a good file.
    std::ofstream(path) << "not an example";
    return QString::fromStdString(path.string());
  }
  QStringList Entries() const {
    QStringList entries;
    auto* list = dialog_->findChild<QListWidget*>("lstFileNames");
    // Row texts in display order, as the user sees them.
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }
  QPushButton* Button(const char* name) { return dialog_->findChild<QPushButton*>(name); }
  QString Name(const std::string& file) {
    // Only the file name, so expectations do not depend on the temporary folder.
    return QString::fromStdString(std::filesystem::path(file).filename().string());
  }

  // The stand-in player: notes what it was asked to play and ends it at
  // once, unless the test stops it.
  void Play() {
    // Records the file that the dialog put into the show list before calling back.
    played_ << Name(show_.FileName);
    // Once stopAfter_ files have been played, the end is reported with true, which ends the
    // sequence, as the cyclic test shows. singleShot(0) delivers the end from the event loop,
    // after the click handler has returned.
    if (played_.size() >= stopAfter_) {
      QTimer::singleShot(0, this, [this] { dialog_->PlaybackEnded(true); });
      return;
    }
    QTimer::singleShot(0, this, [this] { dialog_->PlaybackEnded(false); });
  }

 private slots:
  void init() {
    channel_.Clear();
    played_.clear();
    // A high limit, so only tests that lower it ever see a playback end with true.
    stopAfter_ = 1000;
    dialog_ = std::make_unique<TPlayShowDlg>(show_, [this] { Play(); });
    // A 5 ms pause keeps Play All sequences short enough for the QTRY waits.
    dialog_->SetPauseMs(5);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  void cleanup() { dialog_.reset(); }

  void ListsTheReadableFilesWithTheirTitles() {
    // Nothing is listed yet, so both play buttons start disabled.
    QVERIFY(!Button("btPlayOne")->isEnabled());
    QVERIFY(!Button("btPlayAll")->isEnabled());
    QString folderSeen;
    // Replaces the file dialog: it notes the folder the dialog was opened on and returns two good
    // files and one broken one.
    dialog_->SetFileDialogRunner([&](const QString& folder) {
      folderSeen = folder;
      return QStringList{WriteExample("A.shw", "Skin tones"), WriteBroken("Broken.shw"),
                         WriteExample("B.shw", "")};
    });
    ScopedUserChannel scoped(channel_);
    Button("btOpen")->click();
    QVERIFY(folderSeen.endsWith("/Images"));
    // The broken file is left out after one message box. A title shows as "title - name", and an
    // empty title shows as the name alone.
    QCOMPARE(Entries(), QStringList({"Skin tones - A.shw", "B.shw"}));
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));  // the broken file
    QCOMPARE(dialog_->findChild<QListWidget*>("lstFileNames")->currentRow(), 0);
    QVERIFY(Button("btPlayOne")->isEnabled());
    QVERIFY(Button("btPlayAll")->isEnabled());
  }

  void PlayOnePlaysTheSelectedFileAndComesBack() {
    dialog_->SetFiles({WriteExample("A.shw", "a"), WriteExample("B.shw", "b")});
    dialog_->findChild<QListWidget*>("lstFileNames")->setCurrentRow(1);
    Button("btPlayOne")->click();
    QCOMPARE(played_, QStringList{"B.shw"});
    // The dialog hides as soon as playback starts and reappears only once the queued end arrives,
    // hence the QTRY.
    QVERIFY(!dialog_->isVisible());
    QTRY_VERIFY(dialog_->isVisible());
    QVERIFY(!dialog_->Sequencing());
    QCOMPARE(show_.Count(), 0);  // the list is cleared after playing
    QCOMPARE(played_, QStringList{"B.shw"});
  }

  void PlayAllPlaysEachFileOnceThenComesBack() {
    dialog_->SetFiles({WriteExample("A.shw", "a"), WriteExample("B.shw", "b"),
                       WriteExample("C.shw", "c")});
    // Play All starts at the first file, whatever row is selected.
    dialog_->findChild<QListWidget*>("lstFileNames")->setCurrentRow(2);
    Button("btPlayAll")->click();
    QTRY_VERIFY(dialog_->isVisible());
    QCOMPARE(played_, QStringList({"A.shw", "B.shw", "C.shw"}));
    QVERIFY(!dialog_->Sequencing());
  }

  void PlayAllCyclicRunsUntilStopped() {
    dialog_->SetFiles({WriteExample("A.shw", "a"), WriteExample("B.shw", "b")});
    dialog_->findChild<QCheckBox*>("chbPlayCyclically")->setChecked(true);
    stopAfter_ = 5;
    Button("btPlayAll")->click();
    QTRY_VERIFY(dialog_->isVisible());
    // The files repeat in order; the fifth Play reports true, which ends the cycle.
    QCOMPARE(played_, QStringList({"A.shw", "B.shw", "A.shw", "B.shw", "A.shw"}));
    QVERIFY(!dialog_->Sequencing());
  }

  // Esc in the pause between two examples ends Play All; other keys beep.
  void EscInThePauseEndsTheSequence() {
    dialog_->SetFiles({WriteExample("A.shw", "a"), WriteExample("B.shw", "b")});
    // A one-minute pause keeps the dialog pausing long enough for the keys below.
    dialog_->SetPauseMs(60000);
    ScopedUserChannel scoped(channel_);
    Button("btPlayAll")->click();
    QTRY_VERIFY(dialog_->Pausing());
    // The keys go to another window, so the pause must react to keys that are not aimed at the
    // dialog.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    auto key = [&](Qt::Key k) {
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
          other.windowHandle(), QEvent::KeyPress, k, Qt::NoModifier);
    };
    key(Qt::Key_B);
    QCOMPARE(channel_.Beeps(), 1);
    QVERIFY(dialog_->Pausing());
    key(Qt::Key_Escape);
    QVERIFY(!dialog_->Pausing());
    QVERIFY(!dialog_->Sequencing());
    QVERIFY(dialog_->isVisible());
    QCOMPARE(played_, QStringList{"A.shw"});
    key(Qt::Key_B);  // the guard is gone with the pause
    QCOMPARE(channel_.Beeps(), 1);
  }

  // A listed file that broke meanwhile ends the sequence with the dialog
  // back, not hidden for ever.
  void AFileThatBrokeEndsTheSequence() {
    const QString b = WriteExample("B.shw", "b");
    dialog_->SetFiles({WriteExample("A.shw", "a"), b});
    // B is listed while it is sound and then overwritten with text, so the failure comes only when
    // Play All reaches it.
    WriteBroken("B.shw");
    ScopedUserChannel scoped(channel_);
    Button("btPlayAll")->click();
    QTRY_VERIFY(dialog_->isVisible());
    QCOMPARE(played_, QStringList{"A.shw"});
    QVERIFY(!dialog_->Sequencing());
    // One message box for the file that no longer loads.
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
  }

  void SpeedIsTheSetting() {
    auto* speed = dialog_->findChild<QSpinBox*>("seSpeed");
    QCOMPARE(speed->minimum(), 1);
    QCOMPARE(speed->maximum(), 20);
    // The spin box writes straight into the program configuration, and showing the dialog reads
    // the value back.
    speed->setValue(12);
    QCOMPARE(ProgramConfig.ExampleSpeed, 12);
    dialog_->hide();
    ProgramConfig.ExampleSpeed = 5;
    dialog_->show();
    QCOMPARE(speed->value(), 5);
  }

  void HelpOpensItsTopicAndCloseHides() {
    int context = 0;
    const THelpHandler previous = SetHelpHandler([&](int c) { context = c; });
    Button("btHelp")->click();
    SetHelpHandler(previous);
    // The context number this dialog passes to the help handler.
    QCOMPARE(context, 12);
    Button("btClose")->click();
    QVERIFY(!dialog_->isVisible());
  }

  // Only playback the dialog started concerns it.
  void OtherPlaybacksAreNoneOfItsBusiness() {
    // The test hides the dialog itself, not through Play, so an end of playback must neither show
    // it nor clear the list.
    dialog_->hide();
    show_.AddDelay(5);
    dialog_->PlaybackEnded(false);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(show_.Count(), 1);
  }

 private:
  testing::TempDir dir_;
  TShowList show_;
  std::unique_ptr<TPlayShowDlg> dialog_;
  ScriptedUserChannel channel_;
  QStringList played_;
  int stopAfter_ = 1000;
};

QTEST_MAIN(PlayShowTest)
#include "PlayShowTest.moc"
