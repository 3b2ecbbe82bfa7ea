// Closing the main window with unsaved pictures: every image window's close
// question runs first, and Cancel in any of them stops the whole shutdown.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

class ShutdownTest : public QObject {
  Q_OBJECT

  TfrmMDIChild* AddUnsavedWindow(const char* name) {
    // Builds a 16×12 picture window with white and black colors and marks it unsaved, so that with
    // PromptToSave on, closing it asks the save question.
    TfrmMDIChild* child = app_.window->CreateImageWindow(
        testing::MakePicture(16, 12).Release(), name, MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    child->SetSaved(false);
    return child;
  }

  // Texts of the boxes the scripted channel has shown, in the order they were shown, so a test can
  // check exactly which questions came and in what order.
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& box : channel_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The gamma stored in the configuration file.
  static float StoredGamma() {
    // Reads a fresh configuration from the file, not the in-memory ProgramConfig, so the value
    // tells whether shutdown actually wrote the settings.
    TProgramConfiguration stored;
    LoadConfiguration(stored);
    return stored.Gamma;
  }

 private slots:
  // Each test starts from a newly opened window with the same state: two unsaved image windows, a
  // changed gamma, and a collection changed by an added color.
  void init() {
    QVERIFY(app_.Open(&channel_));
    ProgramConfig.PromptToSave = true;
    first_ = AddUnsavedWindow("first.bmp");
    second_ = AddUnsavedWindow("second.bmp");
    // Settings and a changed collection that a real shutdown would write or ask about.
    ProgramConfig.Gamma = 2.5f;
    // Posting the add-color message and then flushing the posted events delivers it synchronously,
    // so the palette is already modified when the check below runs.
    QCoreApplication::postEvent(app_.window, new TMainWindowEvent(kMsgAddColor, 0x00102030));
    QCoreApplication::sendPostedEvents(app_.window);
    QVERIFY(app_.window->Palette().Modified());
  }
  void cleanup() { app_.Close(); }

  void cancelInTheFirstQuestionStopsEverything() {
    // A single Cancel is queued; if a second question came, the channel would have no scripted
    // answer for it.
    channel_.QueueAnswer(IDCANCEL);
    QVERIFY(!app_.window->close());
    QVERIFY(app_.window->isVisible());
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    // Only the second window's question appears, so it is asked before the first one; Cancel there
    // leaves the first window and the collection unasked.
    QCOMPARE(Questions(), std::vector<std::string>{"Save [second.bmp] before closing?"});
    QVERIFY2(StoredGamma() != 2.5f, "the configuration was written");
  }

  void cancelInTheSecondQuestionStopsEverything() {
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDCANCEL);
    // The Exit menu item takes the same route as close(), so one No and then a Cancel also keep
    // both windows and leave the file unwritten.
    app_.window->mnExitClick();
    QVERIFY(app_.window->isVisible());
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(Questions().size(), size_t(2));
    QVERIFY(StoredGamma() != 2.5f);

    // A second try asks again about both.
    channel_.Clear();
    // Three answers: No for each image window and No for the collection question, which comes
    // last.
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    app_.window->mnExitClick();
    QVERIFY(!app_.window->isVisible());
    std::vector<std::string> asked = Questions();
    // Only the two image-window questions are sorted, so the check does not depend on their order;
    // the collection question must still come third.
    std::sort(asked.begin(), asked.begin() + 2);
    QCOMPARE(asked, (std::vector<std::string>{"Save [first.bmp] before closing?",
                                              "Save [second.bmp] before closing?",
                                              "Collection was modified. Save it?"}));
    QCOMPARE(StoredGamma(), 2.5f);
  }

  void yesWithAnAbandonedSaveStopsTheExit() {
    // A hook that returns an empty path acts as a cancelled save dialog. Answering Yes and then
    // abandoning the save keeps the window unsaved and stops the exit.
    app_.window->SetPictureDialogHook([](bool, int&) { return QString(); });  // dialog cancelled
    channel_.QueueAnswer(IDYES);
    QVERIFY(!app_.window->close());
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    QVERIFY(!second_->Saved());

    channel_.Clear();
    const QString saved = QString::fromStdString((app_.folder->Dir() / "second.bmp").string());
    // The save now goes to a real path in the fixture's folder. The answers are Yes for
    // second.bmp, which is asked first, No for first.bmp, and No for the collection.
    app_.window->SetPictureDialogHook([saved](bool, int&) { return saved; });
    channel_.QueueAnswer(IDYES);
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    QVERIFY(app_.window->close());
    QVERIFY(QFile::exists(saved));
  }

  void savedWindowsAskNothing() {
    first_->SetSaved(true);
    second_->SetSaved(true);
    // Windows marked saved ask nothing, so the only queued answer is for the collection question.
    channel_.QueueAnswer(IDNO);  // the collection
    QVERIFY(app_.window->close());
    QCOMPARE(Questions(), std::vector<std::string>{"Collection was modified. Save it?"});
  }

 private:
  testing::MainWindowFixture app_;
  // These point to image windows the main window created; init sets them again on every run.
  TfrmMDIChild* first_ = nullptr;
  TfrmMDIChild* second_ = nullptr;
  ScriptedUserChannel channel_;
};

QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
