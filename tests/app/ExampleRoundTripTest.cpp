// An example recorded from real X input and played back: a user (xdotool)
// opens a picture, marks a reference white and starts the correction while
// the recorder runs; the example is saved, the program starts afresh and
// plays it, and the result has the same pixels as the one made by hand.
// Natively on Wayland the same runs with the user's input handed to the
// windows as the compositor hands it (no program there can move the user's
// pointer), and must record the same commands an X11 recording does.

#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "ProgramFolderFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/ExamplePlayer.h"
#include "app/ExampleRecorder.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "examples/ui/MasterDlg.h"
#include "imaging/Bmp.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

constexpr int kPlayTimeoutMs = 60000;

// A picture with a light patch to take as the reference white and a
// gradient that the correction visibly changes.
DibHolder MakeScene() {
  DibHolder picture = testing::MakePicture(120, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool patch = x >= 20 && x < 50 && y >= 10 && y < 30;
      testing::SetPixel(picture.Get(), x, y,
                        patch ? MakeRGB(200, 215, 190)
                              : MakeRGB(static_cast<std::uint8_t>(40 + x), static_cast<std::uint8_t>(30 + y),
                                        static_cast<std::uint8_t>(90)));
    }
  return picture;
}

bool Xdotool(const QStringList& arguments) {
  return QProcess::execute("xdotool", arguments) == 0;
}

QString Number(int n) { return QString::number(n); }

std::string Describe(const TShowList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const TShowCommand& c = *list.Items(i);
    if (!out.empty()) out += " ";
    out += c.Kind == sckEvent ? std::to_string(c.Event.Action) + "/" + std::to_string(c.Event.Anchor)
                              : "kind" + std::to_string(c.Kind);
  }
  return out;
}

}  // namespace

class ExampleRoundTripTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::ProgramFolderFixture> folder_;
  TfrmMDIParent* main_ = nullptr;
  ScriptedUserChannel channel_;

  std::filesystem::path Images() const { return folder_->Dir() / "Images"; }

  bool StartProgram() {
    main_ = new TfrmMDIParent;
    main_->show();
    if (!QTest::qWaitForWindowExposed(main_)) return false;
    SetUserChannel(&channel_);
    main_->activateWindow();
    return QTest::qWaitForWindowActive(main_);
  }

  void EndProgram() {
    if (!main_) return;
    for (auto* child : main_->findChildren<TfrmMDIChild*>()) child->SetSaved(true);
    delete main_;
    main_ = nullptr;
  }

  static bool OnWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

  // The user's pointer, through the X server; on Wayland, the events the
  // compositor would deliver to the window under it.
  void UserClick(const QWidget* widget, QPoint local) {
    if (OnWayland()) {
      QWidget* target = const_cast<QWidget*>(widget);
      QTest::mouseMove(target, local);
      QTest::qWait(100);
      QTest::mouseClick(target, Qt::LeftButton, {}, local);
      QTest::qWait(300);
      return;
    }
    const QPoint at = widget->mapToGlobal(local);
    QVERIFY(Xdotool({"mousemove", "--sync", Number(at.x()), Number(at.y())}));
    QTest::qWait(100);
    QVERIFY(Xdotool({"click", "1"}));
    QTest::qWait(300);
  }
  void UserClick(const QWidget* widget) { UserClick(widget, widget->rect().center()); }

  void UserDrag(const QWidget* widget, QPoint from, QPoint to) {
    if (OnWayland()) {
      QWidget* target = const_cast<QWidget*>(widget);
      QTest::mouseMove(target, from);
      QTest::mousePress(target, Qt::LeftButton, {}, from);
      for (int step = 1; step <= 4; ++step) {
        QTest::qWait(60);
        QTest::mouseMove(target, from + (to - from) * step / 4);
      }
      QTest::mouseRelease(target, Qt::LeftButton, {}, to);
      QTest::qWait(300);
      return;
    }
    const QPoint a = widget->mapToGlobal(from);
    const QPoint b = widget->mapToGlobal(to);
    QVERIFY(Xdotool({"mousemove", "--sync", Number(a.x()), Number(a.y())}));
    QTest::qWait(100);
    QVERIFY(Xdotool({"mousedown", "1"}));
    QTest::qWait(100);
    for (int step = 1; step <= 4; ++step) {
      const QPoint p = a + (b - a) * step / 4;
      QVERIFY(Xdotool({"mousemove", "--sync", Number(p.x()), Number(p.y())}));
      QTest::qWait(60);
    }
    QVERIFY(Xdotool({"mouseup", "1"}));
    QTest::qWait(300);
  }

  QAbstractButton* Button(const char* name) { return main_->findChild<QAbstractButton*>(name); }

 private slots:
  void init() {
    if (!OnWayland()) {
      if (QGuiApplication::platformName() != "xcb")
        QSKIP("needs an X server (the user's input comes from xdotool) or a Wayland compositor");
      if (QStandardPaths::findExecutable("xdotool").isEmpty()) QSKIP("xdotool is not installed");
    }
    folder_ = std::make_unique<testing::ProgramFolderFixture>();
    std::filesystem::create_directories(Images());
    DibHolder scene = MakeScene();
    QCOMPARE(WriteBmpFile(Images() / "Scene.bmp", scene.Get().Header, scene.Get().Bits), 0);
    channel_.Clear();
  }

  void cleanup() {
    if (main_) main_->Player().StopPlayback();
    EndProgram();
    SetUserChannel(nullptr);
    folder_.reset();
  }

  void RecordedByHandPlaysBackToTheSamePixels() {
    QVERIFY(StartProgram());
    const QString scene = QString::fromStdString((Images() / "Scene.bmp").string());
    const QString example = QString::fromStdString((Images() / "RoundTrip.shw").string());
    main_->SetPictureDialogHook([scene](bool, int&) { return scene; });

    // Recording, by hand.
    main_->ShowMakerRequested();
    TMasterDlg& maker = main_->Recorder().Dialog();
    QVERIFY(QTest::qWaitForWindowExposed(&maker));
    UserClick(maker.btStart());
    QVERIFY(main_->Recorder().Recording());
    UserClick(Button("tbOpen"));
    QTRY_COMPARE(main_->ImageWindowCount(), 1);
    TfrmMDIChild* picture = main_->ActiveChild();
    UserClick(Button("btWhite"));
    QTRY_VERIFY(Button("btWhite")->isChecked());
    UserDrag(picture->viewport(), picture->ImageToClient(QPoint(24, 13)),
             picture->ImageToClient(QPoint(45, 27)));
    QTRY_COMPARE(picture->Document().Regions.Count(), 1);
    UserClick(main_->findChild<QPushButton*>("btStart"));
    QTRY_COMPARE(main_->ImageWindowCount(), 2);
    const std::vector<TRGBPixel> byHand = testing::AllPixels(main_->ActiveChild()->Image());
    QVERIFY(byHand != testing::AllPixels(picture->Image()));
    maker.btStopClick();

    const TShowList& recorded = main_->ShowList();
    // The move to Open and the file; the click on W; the drag in picture
    // pixels; the click on Start.
    QCOMPARE(Describe(recorded), std::string("8/1 kind3 8/2 2/2 8/4 0/4 8/4 1/4 8/2 2/2"));
    QCOMPARE(QPoint(recorded.Items(4)->Event.X, recorded.Items(4)->Event.Y), QPoint(24, 13));
    QCOMPARE(QPoint(recorded.Items(7)->Event.X, recorded.Items(7)->Event.Y), QPoint(45, 27));
    // Start as the lower panel's earlier layout had it: at the right edge
    // of a main window of the start width (the window is not maximised on
    // a bare X server; a Wayland compositor may maximise it, and then the
    // screen's width is the reference), inside the row's margin.
    const int startWidth = main_->findChild<QPushButton*>("btStart")->width();
    const bool grown = main_->isMaximized() && main_->width() > TfrmMDIParent::kStartSize.width();
    const int referenceWidth =
        grown ? recorded.Header.ScreenWidth : TfrmMDIParent::kStartSize.width();
    QVERIFY(recorded.Items(9)->Event.X >= referenceWidth - 6 - startWidth);
    QVERIFY(recorded.Items(9)->Event.X < referenceWidth - 6);
    // Open and W as an X11 recording stores them, whatever the window
    // system: from the main window's client area, its top (Open) or its
    // bottom (W).
    const auto stored = [&](int i) { return QPoint(recorded.Items(i)->Event.X, recorded.Items(i)->Event.Y); };
    const auto place = [&](const QWidget* w) { return w->mapTo(main_, w->rect().center()); };
    QCOMPARE(stored(0), place(Button("tbOpen")));
    QCOMPARE(stored(2), place(Button("btWhite")) - QPoint(0, main_->height()));
    maker.SetSaveNameHook([example] { return example; });
    maker.btSaveShowClick();
    QVERIFY(QFileInfo::exists(example));
    maker.close();
    EndProgram();

    // Played on a fresh start.
    QVERIFY(StartProgram());
    ProgramConfig.ExampleSpeed = 20;
    QVERIFY(main_->ShowList().LoadFromFile(example.toStdString()));
    QSignalSpy finished(&main_->Player(), &TExamplePlayer::PlaybackFinished);
    main_->Player().StartPlayback(false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPlayTimeoutMs);
    QCOMPARE(main_->ImageWindowCount(), 2);
    QVERIFY(main_->ActiveChild());
    QVERIFY(testing::AllPixels(main_->ActiveChild()->Image()) == byHand);
  }
};

QTEST_MAIN(ExampleRoundTripTest)
#include "ExampleRoundTripTest.moc"
