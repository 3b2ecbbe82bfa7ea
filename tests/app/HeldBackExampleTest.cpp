// An example recorded by hand with the recorder of an earlier version (on
// an X server, by xdotool), before the Edit menu and the history's toolbar
// buttons came: it walks the Help menu to the About box, clicks the
// toolbar's last buttons and the Image menu, and corrects its picture in
// place. Played now, it must still end in the very picture it made then
// (tests/app/data/heldback: the example, its picture, the result saved
// then); nothing it clicks may have moved. The steps it made in place are
// then the picture's history.
// When it was recorded the lower panel's controls stretched to the window's
// width, which put Start at the right edge (x 1052 in the 1100-pixel-wide
// window); they now keep their width at the left, and the player finds the
// recorded click's control where it stands now.

#include <QSignalSpy>
#include <QtTest>
#include <filesystem>

#include "ProgramFolderFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/ExamplePlayer.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

constexpr int kPlayTimeoutMs = 90000;
const std::filesystem::path kData = VELMORA_HELDBACK_DATA;

DibHolder Read(const std::filesystem::path& file) {
  TOpenedPicture picture;
  if (!ReadPictureFile(file, {}, picture)) return {};
  return DibHolder(picture.Image);
}

}  // namespace

class HeldBackExampleTest : public QObject {
  Q_OBJECT

 private slots:
  void AnExampleRecordedBeforeTheHistoryPlaysToTheSamePicture() {
    if (QGuiApplication::platformName() != "xcb")
      QSKIP("needs an X server: the example was recorded on one, its clicks are the pointer's");
    testing::ProgramFolderFixture folder;
    const std::filesystem::path images = folder.Dir() / "Images";
    std::filesystem::create_directories(images);
    for (const char* file : {"Heldback.shw", "Scene.bmp"})
      std::filesystem::copy_file(kData / file, images / file);
    ScriptedUserChannel channel;
    ScopedUserChannel answering(channel);

    TfrmMDIParent main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    ProgramConfig.ExampleSpeed = 20;
    QVERIFY(main.ShowList().LoadFromFile(images / "Heldback.shw"));
    QSignalSpy finished(&main.Player(), &TExamplePlayer::PlaybackFinished);
    main.Player().StartPlayback(false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPlayTimeoutMs);

    QCOMPARE(main.ImageWindowCount(), 1);
    TfrmMDIChild* child = main.ActiveChild();
    QVERIFY(child);
    const DibHolder expected = Read(kData / "Expected.bmp");
    QVERIFY(!expected.Empty());
    QVERIFY(testing::AllPixels(child->Image()) == testing::AllPixels(expected.Get()));
    QVERIFY(channel.Boxes().empty());

    // Its correction and gray conversion in place are steps of the picture.
    QCOMPARE(child->History().UndoName(), std::string("Convert to Grayscale"));
    main.mnUndoClick();
    QCOMPARE(child->History().UndoName(), std::string("Correct image"));
    main.mnUndoClick();
    const DibHolder scene = Read(kData / "Scene.bmp");
    QVERIFY(testing::AllPixels(child->Image()) == testing::AllPixels(scene.Get()));
    QVERIFY(child->Saved());
  }
};

QTEST_MAIN(HeldBackExampleTest)
#include "HeldBackExampleTest.moc"
