// Closing the main window with unsaved pictures: every image window's close
// question runs first, and Cancel in any of them stops the whole shutdown.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <algorithm>

#include "ProgramFolderFixture.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "engine/TestPictures.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

class ShutdownTest : public QObject {
  Q_OBJECT

  TfrmMDIChild* AddUnsavedWindow(const char* name) {
    TfrmMDIChild* child = window_->CreateImageWindow(testing::MakePicture(16, 12).Release(), name,
                                                     MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    child->SetSaved(false);
    return child;
  }

  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& box : channel_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The gamma stored in the configuration file.
  static float StoredGamma() {
    TProgramConfiguration stored;
    LoadConfiguration(stored);
    return stored.Gamma;
  }

 private slots:
  void init() {
    folder_ = std::make_unique<testing::ProgramFolderFixture>();
    window_ = new TfrmMDIParent;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    SetUserChannel(&channel_);
    channel_.Clear();
    ProgramConfig.PromptToSave = true;
    first_ = AddUnsavedWindow("first.bmp");
    second_ = AddUnsavedWindow("second.bmp");
    // Settings and a changed collection that a real shutdown would write or ask about.
    ProgramConfig.Gamma = 2.5f;
    QCoreApplication::postEvent(window_, new TMainWindowEvent(kMsgAddColor, 0x00102030));
    QCoreApplication::sendPostedEvents(window_);
    QVERIFY(window_->Palette().Modified());
  }
  void cleanup() {
    SetUserChannel(nullptr);
    delete window_;
    folder_.reset();
  }

  void cancelInTheFirstQuestionStopsEverything() {
    channel_.QueueAnswer(IDCANCEL);
    QVERIFY(!window_->close());
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(Questions(), std::vector<std::string>{"Save [second.bmp] before closing?"});
    QVERIFY2(StoredGamma() != 2.5f, "the configuration was written");
  }

  void cancelInTheSecondQuestionStopsEverything() {
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDCANCEL);
    window_->mnExitClick();
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(Questions().size(), size_t(2));
    QVERIFY(StoredGamma() != 2.5f);

    // A second try asks again about both.
    channel_.Clear();
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    window_->mnExitClick();
    QVERIFY(!window_->isVisible());
    std::vector<std::string> asked = Questions();
    std::sort(asked.begin(), asked.begin() + 2);
    QCOMPARE(asked, (std::vector<std::string>{"Save [first.bmp] before closing?",
                                              "Save [second.bmp] before closing?",
                                              "Collection was modified. Save it?"}));
    QCOMPARE(StoredGamma(), 2.5f);
  }

  void yesWithAnAbandonedSaveStopsTheExit() {
    window_->SetPictureDialogHook([](bool, int&) { return QString(); });  // dialog cancelled
    channel_.QueueAnswer(IDYES);
    QVERIFY(!window_->close());
    QCOMPARE(window_->MdiArea()->subWindowList().size(), 2);
    QVERIFY(!second_->Saved());

    channel_.Clear();
    const QString saved = QString::fromStdString((folder_->Dir() / "second.bmp").string());
    window_->SetPictureDialogHook([saved](bool, int&) { return saved; });
    channel_.QueueAnswer(IDYES);
    channel_.QueueAnswer(IDNO);
    channel_.QueueAnswer(IDNO);
    QVERIFY(window_->close());
    QVERIFY(QFile::exists(saved));
  }

  void savedWindowsAskNothing() {
    first_->SetSaved(true);
    second_->SetSaved(true);
    channel_.QueueAnswer(IDNO);  // the collection
    QVERIFY(window_->close());
    QCOMPARE(Questions(), std::vector<std::string>{"Collection was modified. Save it?"});
  }

 private:
  TfrmMDIParent* window_ = nullptr;
  TfrmMDIChild* first_ = nullptr;
  TfrmMDIChild* second_ = nullptr;
  ScriptedUserChannel channel_;
  std::unique_ptr<testing::ProgramFolderFixture> folder_;
};

QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
