// A shipped example played as a user plays it: from a fresh program folder
// (the built Images and Collection folders), on an X server of its own
// (tests/own-x-server.sh; with no window manager but in the "maximised"
// case), at speed 20, to its end. The
// only message box may be the closing "Example is over". What the example
// leaves behind must be what velmora_make_example left when the build made
// the example from its script (EndStateSummary.h: the operation, the
// collection colours picked, the marks and the pixels of every image
// window), so that no click went astray whatever the size of the window;
// where the example ends in a correction of its picture, the result window
// must also hold what velmora-batch makes of the same picture with the same
// regions and settings.
//
// ctest runs it once for every shipped example and main window, with
//   VELMORA_EXAMPLE          the example ("Example1"),
//   VELMORA_EXAMPLE_SUMMARY  the summary the build wrote when it made it,
//   VELMORA_PLAY_WINDOW      "recorded": as the program opens on the
//                            1280 x 1024 screen the examples are made on;
//                            "wider": 1500 x 950 on a 1920 x 1080 screen,
//                            grown to it once the example plays, as a window
//                            manager maximising it would; "smallest": at
//                            its minimum size; "small-screen": as the
//                            program opens on a 1024 x 768 screen;
//                            "maximised": as the program opens under a
//                            window manager (which maximises it, as its
//                            settings ask) on a 1280 x 1024 screen,
//   VELMORA_PLAY_NOTES       "full": notes and delays as long as the file
//                            has them, as a user sees them; "short": a
//                            moment each (the events, pictures and dialogs
//                            stay as they are).
//   VELMORA_PLAY_SHOT        (optional) a PNG file for the screen as the
//                            example ends.
// The same runs natively on Wayland too (tests/own-wayland-compositor.sh),
// where the player draws its own pointer and names the window of each
// point.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EndStateSummary.h"
#include "TempDir.h"
#include "app/ExamplePlayer.h"
#include "app/ExampleScreen.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "imaging/DibImage.h"
#include "imaging/PictureFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/PointerPlatform.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Long enough for the longest example's notes, far short of the test's
// time-out.
constexpr int kPlayTimeoutMs = 240000;
// A short note still lets the note line be painted.
constexpr int kShortWaitMs = 20;
// The wider window, on a screen that has room for it.
constexpr QSize kWiderWindow(1500, 950);

// The examples whose result window is compared with velmora-batch.
const QStringList kComparedExamples = {"Example1", "Example2", "Example6"};

// Answers every message box: "Example is over" with OK, any other (a
// failure of the example) with its escape button, so that the test ends.
// With VELMORA_PLAY_SHOT naming a PNG file, the screen as the example ends,
// for a person to look at.
void SaveScreenForALook() {
  const QString file = qEnvironmentVariable("VELMORA_PLAY_SHOT");
  if (file.isEmpty()) return;
  if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(file, "PNG");
}

class TBoxWatcher : public QObject {
 public:
  TBoxWatcher() { qApp->installEventFilter(this); }
  ~TBoxWatcher() override { qApp->removeEventFilter(this); }
  const QStringList& Texts() const { return texts_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show && !seen_.contains(box)) {
      seen_ << box;
      texts_ << box->text();
      const bool over = box->text() == "Example is over";
      QTimer::singleShot(100, box, [box, over] {
        if (over) SaveScreenForALook();
        over ? box->accept() : box->reject();
      });
    }
    return false;
  }

 private:
  QStringList texts_;
  QList<QPointer<QMessageBox>> seen_;
};

// A first start's program folder with the built examples and collection.
void PrepareFreshFolder(const fs::path& folder) {
  const fs::path built = ProgramFolder();
  for (const char* sub : {"Images", "Collection"})
    fs::copy(built / sub, folder / sub, fs::copy_options::recursive);
  for (const char* file : {"TIFF.DLL", "Qveng.hlp"}) {
    std::error_code ignored;
    fs::copy_file(built / file, folder / file, ignored);
  }
  OverrideProgramFolder(folder);
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  config.ShowTechniquesAtStartup = false;
  config.ExampleSpeed = 20;
  QVERIFY(SaveConfiguration(config));
}

// What the maker left when the build made the example.
QString MakersSummary() {
  std::ifstream in(qEnvironmentVariable("VELMORA_EXAMPLE_SUMMARY").toStdString());
  if (!in) return "no summary from the build";
  return QString::fromStdString({std::istreambuf_iterator<char>(in), {}});
}

QString Rect(const TRefRegion& r) {
  return QString("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

QString Hex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return QString::asprintf("%02X%02X%02X", red, green, blue);
}

// velmora-batch's options for the regions and areas of `window`.
QStringList RegionOptions(const TfrmMDIChild& window) {
  QStringList options;
  const TImageDocument& document = window.Document();
  for (int i = 0; i < document.Regions.Count(); ++i) {
    const TRefRegion& r = *document.Regions.Items(i);
    switch (r.Kind) {
      case rkWhite: options << "--white" << Rect(r); break;
      case rkBlack: options << "--black" << Rect(r); break;
      case rkGray: options << "--gray" << Rect(r); break;
      case rkColor:
        options << "--region"
                << Rect(r) + ":" + Hex(r.Color & 0xFF, (r.Color >> 8) & 0xFF, (r.Color >> 16) & 0xFF);
        break;
      default: break;
    }
  }
  for (int i = 0; i < document.Areas.Count(); ++i) {
    const TRefRegion& r = *document.Areas.Items(i);
    options << (r.Kind == rkInternalArea ? "--internal-area" : "--external-area") << Rect(r);
  }
  return options;
}

bool SamePixels(const TDibImage& a, const TDibImage& b) {
  if (!a.Header || !b.Header) return false;
  if (a.Header->biWidth != b.Header->biWidth || a.Header->biHeight != b.Header->biHeight)
    return false;
  const std::size_t size =
      std::size_t(DibImageRowStride(*a.Header)) * std::abs(a.Header->biHeight);
  return std::memcmp(a.Bits, b.Bits, size) == 0;
}

// Notes and delays cut to a moment.
void ShortenWaits(TShowList& show) {
  for (int i = 0; i < show.Count(); ++i) {
    TShowCommand* command = show.Items(i);
    if (command && (command->Kind == sckNote || command->Kind == sckDelay))
      command->DelayMs = kShortWaitMs;
  }
}

QString Describe(const QRect& r) {
  return QString("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

class TExamplePlayTest : public QObject {
  Q_OBJECT

 private slots:
  void playsToItsEndAsTheProgramCorrects();

 private:
  // The main window as the variant wants it before the example starts.
  void PrepareWindow(TfrmMDIParent& main, const QString& window);
  void CompareWithBatch(TfrmMDIParent& main, const fs::path& folder);
};

void TExamplePlayTest::PrepareWindow(TfrmMDIParent& main, const QString& window) {
  const QRect available = main.screen()->availableGeometry();
  if (window == "small-screen") {
    // The program opened on the small screen fits it, Start included.
    QVERIFY2(available.contains(main.frameGeometry()),
             qPrintable("the window is " + Describe(main.frameGeometry()) + " on a screen of " +
                        Describe(available)));
    const QWidget* start = main.findChild<QWidget*>("btStart");
    QVERIFY(start);
    const QRect startOnScreen(start->mapToGlobal(QPoint(0, 0)), start->size());
    QVERIFY2(available.contains(startOnScreen), qPrintable("Start is at " + Describe(startOnScreen)));
  } else if (window == "smallest") {
    main.resize(main.minimumSizeHint().expandedTo(main.minimumSize()));
    QTRY_COMPARE(main.size(), main.minimumSizeHint().expandedTo(main.minimumSize()));
  } else if (window == "wider") {
    QVERIFY(available.width() >= kWiderWindow.width() && available.height() >= kWiderWindow.height());
  } else if (window == "maximised") {
    QTRY_VERIFY2(main.isMaximized() && main.width() > TfrmMDIParent::kStartSize.width(),
                 qPrintable("the window is " + Describe(main.frameGeometry()) + " on a screen of " +
                            Describe(available)));
  } else {
    QCOMPARE(window, QString("recorded"));
  }
}

void TExamplePlayTest::playsToItsEndAsTheProgramCorrects() {
  const QString name = qEnvironmentVariable("VELMORA_EXAMPLE");
  const QString window = qEnvironmentVariable("VELMORA_PLAY_WINDOW", "recorded");
  const bool fullNotes = qEnvironmentVariable("VELMORA_PLAY_NOTES", "full") == "full";
  QVERIFY2(!name.isEmpty(), "VELMORA_EXAMPLE names no example");
  testing::TempDir folder;
  PrepareFreshFolder(folder.Path());
  const fs::path file = folder / ("Images/" + name.toStdString() + ".shw");
  QVERIFY(fs::exists(file));

  TBoxWatcher boxes;
  TfrmMDIParent main;
  main.show();
  // A bare X server has no window manager to give the window the focus.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  PrepareWindow(main, window);
  if (QTest::currentTestFailed()) return;
  const QRect before = main.geometry();
  const Qt::WindowStates stateBefore = main.windowState() & ~Qt::WindowActive;

  QSignalSpy ended(&main.Player(), &TExamplePlayer::PlaybackEnded);
  QSignalSpy finished(&main.Player(), &TExamplePlayer::PlaybackFinished);
  if (fullNotes) {
    // As the Examples menu plays it.
    main.Player().RunExample(name);
  } else {
    QVERIFY(main.ShowList().LoadFromFile(file));
    ShortenWaits(main.ShowList());
    main.Player().StartPlayback(true);
  }
  QVERIFY(main.Player().Playing());
  if (window == "wider") {
    // Grown while it plays: the positions follow the window.
    main.resize(kWiderWindow);
  }
  QVERIFY2(finished.wait(kPlayTimeoutMs), "the example did not end");

  QCOMPARE(ended.count(), 1);
  QCOMPARE(ended.at(0).at(0).toBool(), false);  // not stopped on the way
  QCOMPARE(main.Player().NextIndex(), main.ShowList().Count());
  QCOMPARE(boxes.Texts(), QStringList{"Example is over"});
  QCOMPARE(QString::fromStdString(EndStateSummary(main)), MakersSummary());
  // Playback leaves the window as it found it (the examples play in the
  // normal state the window is in); a window manager maximises it again in
  // its own time. Where the compositor has the last word on a window's
  // place and size (Wayland), its state.
  if (window == "maximised") QTRY_VERIFY(main.isMaximized());
  if (window != "wider" && KnowsWindowPositions()) QTRY_COMPARE(main.geometry(), before);
  if (!KnowsWindowPositions()) QCOMPARE(main.windowState() & ~Qt::WindowActive, stateBefore);

  if (window == "recorded" && kComparedExamples.contains(name)) CompareWithBatch(main, folder.Path());
}

// The example corrects picture 0 into the new window "New 0".
void TExamplePlayTest::CompareWithBatch(TfrmMDIParent& main, const fs::path& folder) {
  const TExampleScreen screen(main);
  TfrmMDIChild* source = screen.ChildOf(0);
  QVERIFY(source);
  TfrmMDIChild* result = nullptr;
  for (int id = 1; id < 10 && !result; ++id)
    if (TfrmMDIChild* w = screen.ChildOf(id); w && w->FileName() == "New 0") result = w;
  QVERIFY2(result, "no result window \"New 0\"");

  const fs::path config = folder / "Batch.cfg";
  {
    std::ofstream out(config, std::ios::binary);
    QVERIFY(WriteConfiguration(out, true));
  }
  const fs::path expected = folder / "expected.bmp";
  QStringList arguments{QString::fromStdString(source->FileName()), "--config",
                        QString::fromStdString(config.string()), "--color",
                        Hex(ProgramConfig.CollectionRed, ProgramConfig.CollectionGreen,
                            ProgramConfig.CollectionBlue),
                        "-o", QString::fromStdString(expected.string())};
  arguments << RegionOptions(*source);
  QProcess batch;
  // velmora-batch is built beside the tests.
  batch.start(QCoreApplication::applicationDirPath() + "/velmora-batch", arguments);
  QVERIFY(batch.waitForFinished(60000));
  QVERIFY2(batch.exitCode() == 0, qPrintable(batch.readAllStandardError()));

  TOpenedPicture picture;
  QVERIFY(ReadPictureFile(expected, {}, picture));
  const bool same = SamePixels(result->Image(), picture.Image);
  FreeDibImage(picture.Image);
  QVERIFY2(same, qPrintable("velmora-batch " + arguments.join(' ') + " gives other pixels"));
}

}  // namespace velmora

QTEST_MAIN(velmora::TExamplePlayTest)
#include "ExamplePlayTest.moc"
