/*
 * Drives the recorder dialog and its note, delay and title forms through a host whose callbacks
 * log each call by name and own the show list that the dialog edits. Tests click buttons or call
 * the click handlers directly, and they work the modal forms through a polling timer that finds
 * the active modal widget. A scripted user channel collects message boxes and queued answers. A
 * fake clock lets the timer button measure time without waiting.
 */
#include <QApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

#include "ExampleSnapshot.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "control/ui/HelpHook.h"
#include "examples/ShowList.h"
#include "examples/ui/Commentary.h"
#include "examples/ui/DelayForm.h"
#include "examples/ui/MasterDlg.h"
#include "examples/ui/ShowTitle.h"
#include "examples/ui/TimerButton.h"

using namespace velmora;

namespace {

// Works the next modal dialog once it is up, as the user would.
void WhenModal(std::function<void(QWidget*)> work) {
  // Arm this before the call that opens the form. While the form runs its own event loop, the 10
  // ms timer keeps firing inside it. When a modal widget is active, the timer stops and deletes
  // itself before calling work.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, work] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      work(modal);
    }
  });
  timer->start(10);
}

// The time in ms that FakeClock returns; tests set it before each click.
int fakeNow = 0;
int FakeClock() { return fakeNow; }

// The smallest event that gives a list some content; only Action and Anchor are set.
TShowEvent AnEvent() {
  TShowEvent e;
  e.Action = 2;
  e.Anchor = 1;
  return e;
}

}  // namespace

class RecorderDialogsTest : public QObject {
  Q_OBJECT

  struct Host {
    TShowList list;
    // Set to false to make StartRecording refuse and leave the list untouched.
    bool allowRecord = true;
    // Names of the callbacks in the order the dialog called them.
    std::vector<std::string> calls;
    // The last text passed to ShowNote.
    QString note;
    QWidget owner;
    std::unique_ptr<TMasterDlg> dialog;
    // The callbacks capture this, so they act on this Host's members. StartRecording clears the
    // list only when recording is allowed, and its return value tells the dialog whether recording
    // began. The owner is shown before the dialog is made.
    Host() {
      TMasterCallbacks c;
      c.StartRecording = [this] {
        calls.push_back("start");
        if (allowRecord) list.Clear();
        return allowRecord;
      };
      c.PauseRecording = [this](bool p) { calls.push_back(p ? "pause" : "resume"); };
      c.StopRecording = [this] { calls.push_back("stop"); };
      c.ShowNote = [this](const QString& t) { note = t; };
      c.VisibilityChanged = [this](bool v) { calls.push_back(v ? "visible" : "hidden"); };
      c.Play = [this] { calls.push_back("play"); };
      owner.show();
      dialog = std::make_unique<TMasterDlg>(&owner, list, std::move(c));
    }
  };

  ScriptedUserChannel channel_;

 private slots:
  void init() {
    // Routes message boxes from the code under test to the scripted channel; cleanup removes the
    // channel again.
    SetUserChannel(&channel_);
    channel_.Clear();
  }
  void cleanup() { SetUserChannel(nullptr); }

  void RecordStopAndTheButtonStates() {
    Host h;
    h.dialog->show();
    QCOMPARE(h.dialog->windowTitle(), QString("Make Example"));
    QVERIFY(!h.dialog->btStop()->isEnabled());
    QVERIFY(!h.dialog->btComment()->isEnabled());
    QTest::mouseClick(h.dialog->btStart(), Qt::LeftButton);
    QVERIFY(h.dialog->Recording());
    QVERIFY(h.dialog->btStart()->isChecked());
    QVERIFY(h.dialog->btStop()->isEnabled());
    QVERIFY(h.dialog->btComment()->isEnabled());
    QVERIFY(h.dialog->btDelay()->isEnabled());
    QVERIFY(!h.dialog->btPlay()->isEnabled());
    // Record stays down when clicked again.
    QTest::mouseClick(h.dialog->btStart(), Qt::LeftButton);
    QVERIFY(h.dialog->btStart()->isChecked());
    // A second click on Record does not start again: "start" is logged once.
    QCOMPARE(std::count(h.calls.begin(), h.calls.end(), "start"), 1);

    h.list.AddEvent(AnEvent());
    QTest::mouseClick(h.dialog->btStop(), Qt::LeftButton);
    QVERIFY(!h.dialog->Recording());
    QVERIFY(!h.dialog->btStart()->isChecked());
    // Stopping with content leaves the example modified, and the title calls it Untitled until it
    // is saved.
    QVERIFY(h.dialog->Modified());
    QCOMPARE(h.dialog->windowTitle(), QString("Make Example: Untitled"));
    QVERIFY(h.dialog->btPlay()->isEnabled());
    QVERIFY(h.dialog->btTitle()->isEnabled());
    QVERIFY(h.dialog->btSaveShow()->isEnabled());
    // With content in the list, the note and delay buttons switch from adding to editing.
    QCOMPARE(h.dialog->btComment()->text(), QString("Edit Notes"));
    QCOMPARE(h.dialog->btDelay()->text(), QString("Edit Delays"));
    QCOMPARE(h.calls.back(), std::string("stop"));
  }

  void RecordRefusedWhileAnImageStaysOpen() {
    Host h;
    h.list.AddEvent(AnEvent());
    h.list.FileName = "/x/Old.shw";
    // StartRecording now refuses, so the dialog shows a warning and stays stopped.
    h.allowRecord = false;
    h.dialog->show();
    QTest::mouseClick(h.dialog->btStart(), Qt::LeftButton);
    QVERIFY(!h.dialog->Recording());
    QVERIFY(!h.dialog->btStart()->isChecked());
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text, std::string(kCloseImagesFirst));
    QCOMPARE(channel_.Boxes()[0].caption, std::string(kCaptionWarning));
    // The example in hand stays as it was.
    QCOMPARE(h.list.Count(), 1);
    QCOMPARE(h.list.FileName, std::string("/x/Old.shw"));
    QCOMPARE(h.dialog->windowTitle(), QString("Make Example: Old.shw"));
  }

  void AddNotePausesShowsTheTextAndAppends() {
    Host h;
    h.dialog->show();
    h.dialog->btStartClick();
    // Drops the "start" entry so that only the calls made around the note remain.
    h.calls.clear();
    QString seenWhileTyping;
    WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<TfrmCommentary*>(modal);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QString("Add Note"));
      QVERIFY(!form->lstNotes()->isEnabled());
      form->memNote()->setPlainText("Mark the white sheet");
      // The host already holds the text while the form is open, so the note shows as it is typed.
      seenWhileTyping = h.note;
      form->speDelay()->setValue(1500);
      form->accept();
    });
    h.dialog->btCommentClick();
    QCOMPARE(seenWhileTyping, QString("Mark the white sheet"));
    QCOMPARE(h.note, QString("Mark the white sheet"));
    // Recording is paused while the form is open and resumed after it closes.
    QCOMPARE(h.calls, (std::vector<std::string>{"pause", "resume"}));
    QCOMPARE(h.list.Count(), 1);
    QCOMPARE(h.list.Items(0)->Kind, sckNote);
    QCOMPARE(h.list.Items(0)->Text, std::string("Mark the white sheet"));
    QCOMPARE(h.list.Items(0)->DelayMs, 1500);

    // Cancelling clears the shown note and adds nothing, even with text typed.
    WhenModal([](QWidget* modal) {
      qobject_cast<TfrmCommentary*>(modal)->memNote()->setPlainText("dropped");
      qobject_cast<QDialog*>(modal)->reject();
    });
    h.dialog->btCommentClick();
    QCOMPARE(h.note, QString());
    QCOMPARE(h.list.Count(), 1);
  }

  void EditNotesWritesCopiesBackInOrder() {
    Host h;
    h.list.AddNote("first", 100);
    h.list.AddDelay(5);
    h.list.AddNote("second", 200);
    // A file name marks the example as saved; editing must clear it.
    h.list.FileName = "/x/Saved.shw";
    h.dialog->show();
    QCOMPARE(h.dialog->btComment()->text(), QString("Edit Notes"));
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TfrmCommentary*>(modal);
      QCOMPARE(form->windowTitle(), QString("Edit Notes"));
      QCOMPARE(form->lstNotes()->count(), 2);
      QCOMPARE(form->memNote()->toPlainText(), QString("first"));
      // Only notes are listed, so row 1 is the third item of the list. Changing the row loads that
      // note's text and delay.
      form->lstNotes()->setCurrentRow(1);
      QCOMPARE(form->memNote()->toPlainText(), QString("second"));
      QCOMPARE(form->speDelay()->value(), 200);
      form->memNote()->setPlainText("second, edited");
      form->speDelay()->setValue(250);
      // The list entry follows the text as it is typed.
      QCOMPARE(form->lstNotes()->item(1)->text(), QString("second, edited"));
      form->accept();
    });
    h.dialog->btCommentClick();
    // Edits go back to the matching note items; the first note keeps its values.
    QCOMPARE(h.list.Items(0)->Text, std::string("first"));
    QCOMPARE(h.list.Items(0)->DelayMs, 100);
    QCOMPARE(h.list.Items(2)->Text, std::string("second, edited"));
    QCOMPARE(h.list.Items(2)->DelayMs, 250);
    // Editing clears the file name, so the example counts as unsaved again.
    QVERIFY(h.list.FileName.empty());
    QVERIFY(h.dialog->btSaveShow()->isEnabled());
  }

  void DelaysAddAndEdit() {
    Host h;
    h.dialog->show();
    h.dialog->btStartClick();
    h.calls.clear();
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TFormDelay*>(modal);
      QCOMPARE(form->windowTitle(), QString("Add Delay"));
      QCOMPARE(form->speDelay()->maximum(), 99999);
      form->speDelay()->setValue(700);
      form->accept();
    });
    h.dialog->btDelayClick();
    QCOMPARE(h.calls, (std::vector<std::string>{"pause", "resume"}));
    // After Stop, Delay opens the editor on the recorded delays.
    h.dialog->btStopClick();
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TFormDelay*>(modal);
      QCOMPARE(form->windowTitle(), QString("Edit Delays"));
      QCOMPARE(form->lstDelays()->item(0)->text(), QString("700"));
      form->speDelay()->setValue(900);
      // The list row shows the delay in ms and follows the spin box.
      QCOMPARE(form->lstDelays()->item(0)->text(), QString("900"));
      form->accept();
    });
    h.dialog->btDelayClick();
    QCOMPARE(h.list.Items(0)->Kind, sckDelay);
    QCOMPARE(h.list.Items(0)->DelayMs, 900);
  }

  void TimerButtonMeasuresTheTimeBetweenDownAndUp() {
    TTimerButton button;
    // The button reads the fake clock instead of real time.
    button.SetClock(&FakeClock);
    int measured = -1;
    QObject::connect(&button, &TTimerButton::Measured, [&](int ms) { measured = ms; });
    fakeNow = 10000;
    button.click();
    QCOMPARE(button.text(), QString("Stop Timer"));
    fakeNow = 12345;
    button.click();
    QCOMPARE(button.text(), QString("Start Timer"));
    // 12345 - 10000 = 2345 ms between the two clicks.
    QCOMPARE(measured, 2345);
    // The clock went round midnight: the distance, not a negative delay.
    fakeNow = 86399000;
    button.click();
    fakeNow = 1000;
    button.click();
    // 86398000 is 86399000 - 1000, the size of the gap between the two readings.
    QCOMPARE(measured, 86398000);
  }

  void TitleAndSaveAs() {
    testing::TempDir dir;
    Host h;
    h.list.AddEvent(AnEvent());
    h.list.Snapshot = testing::ExampleSnapshot();  // as a recording starts
    h.dialog->show();
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TTitleForm*>(modal);
      // An untitled example names the form "Untitled"; after saving, the file name takes its
      // place.
      QCOMPARE(form->windowTitle(), QString("Untitled: Show Title"));
      QCOMPARE(form->edtTitle()->maxLength(), 50);
      form->edtTitle()->setText("Grass");
      form->accept();
    });
    h.dialog->btTitleClick();
    QCOMPARE(h.list.Header.TitleText(), std::string("Grass"));

    const QString file = QString::fromStdString((dir / "Grass.shw").string());
    // The save-name hook replaces the file dialog with a fixed path.
    h.dialog->SetSaveNameHook([file] { return file; });
    h.dialog->btSaveShowClick();
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(h.dialog->windowTitle(), QString("Make Example: Grass.shw"));
    // Saving clears the modified state, so Save stays disabled until something changes.
    QVERIFY(!h.dialog->btSaveShow()->isEnabled());
    QVERIFY(!h.dialog->Modified());
    TShowList loaded;
    QVERIFY(loaded.LoadFromFile(file.toStdString()));
    QCOMPARE(loaded.Header.TitleText(), std::string("Grass"));

    // A new title of a saved example can be saved again.
    WhenModal([](QWidget* modal) {
      auto* form = qobject_cast<TTitleForm*>(modal);
      QCOMPARE(form->windowTitle(), QString("Grass.shw: Show Title"));
      form->edtTitle()->setText("Green grass");
      form->accept();
    });
    h.dialog->btTitleClick();
    // A changed title makes the saved example modified again.
    QVERIFY(h.dialog->btSaveShow()->isEnabled());
  }

  void HelpOpensTopicEleven() {
    Host h;
    h.dialog->show();
    int context = 0;
    const THelpHandler previous = SetHelpHandler([&](int c) { context = c; });
    QTest::mouseClick(h.dialog->btHelp(), Qt::LeftButton);
    SetHelpHandler(previous);
    // The context number this dialog passes to the help handler.
    QCOMPARE(context, 11);
  }

  void PlayHidesUntilPlaybackEnds() {
    Host h;
    h.list.AddEvent(AnEvent());
    h.dialog->show();
    h.calls.clear();
    QTest::mouseClick(h.dialog->btPlay(), Qt::LeftButton);
    QVERIFY(!h.dialog->isVisible());
    QVERIFY(h.dialog->HiddenForPlay());
    QVERIFY(channel_.Boxes().empty());  // no save question for playing
    // The dialog hides first and then asks the host to play.
    QCOMPARE(h.calls, (std::vector<std::string>{"hidden", "play"}));
    // The host reports the end, and only then does the dialog reappear.
    h.dialog->PlaybackEnded();
    QVERIFY(h.dialog->isVisible());
    QVERIFY(!h.dialog->HiddenForPlay());
  }

  void HidingAModifiedExampleAsksToSaveIt() {
    Host h;
    h.list.AddEvent(AnEvent());
    h.dialog->show();
    // The queued No answers the save question that hiding asks.
    channel_.QueueAnswer(IDNO);
    h.dialog->hide();
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text, std::string(kAskSaveExample));
    QCOMPARE(h.list.Count(), 1);  // hiding keeps the example
  }

  void ClosingStopsAsksAndDiscards() {
    testing::TempDir dir;
    Host h;
    h.dialog->show();
    h.dialog->btStartClick();
    h.list.AddEvent(AnEvent());
    h.list.Snapshot = "snapshot";
    const QString file = QString::fromStdString((dir / "Kept.shw").string());
    h.dialog->SetSaveNameHook([file] { return file; });
    // Yes to the save question writes to the hooked path before the example is discarded.
    channel_.QueueAnswer(IDYES);
    h.dialog->close();
    QVERIFY(!h.dialog->isVisible());
    QVERIFY(!h.dialog->Recording());
    // Closing while recording stops the recording through the host.
    QVERIFY(std::find(h.calls.begin(), h.calls.end(), "stop") != h.calls.end());
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));  // asked once, before discarding
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(h.list.Count(), 0);
    // Closing empties the list, its snapshot and its file name, and the title loses its file part.
    QVERIFY(h.list.Snapshot.empty());
    QVERIFY(h.list.FileName.empty());
    QCOMPARE(h.dialog->windowTitle(), QString("Make Example"));
  }
};

QTEST_MAIN(RecorderDialogsTest)
#include "RecorderDialogsTest.moc"
