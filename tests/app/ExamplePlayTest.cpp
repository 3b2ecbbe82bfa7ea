// A shipped example played as a user plays it: from a fresh program folder
// (the built Images and Collection folders), on the X server of the test
// run, at speed 20, to its end. The only message box may be the closing
// "Example is over". The image windows it leaves must be those that
// velmora_make_example left when it made the example from its script (so
// no click went astray), and where the example ends in a correction of its
// picture, the result window must hold what velmora-batch makes of the same
// picture with the same regions and settings.
//
// ctest runs one test per shipped example, naming it in VELMORA_EXAMPLE, its
// script in VELMORA_EXAMPLE_SCRIPT and the maker in VELMORA_MAKE_EXAMPLE.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempDir.h"
#include "WindowSummary.h"
#include "app/ExamplePlayer.h"
#include "app/ExampleScreen.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "imaging/DibImage.h"
#include "imaging/PictureFiles.h"
#include "platform/ProgramFolder.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Long enough for the longest example's notes, far short of the test's
// time-out.
constexpr int kPlayTimeoutMs = 240000;

// The examples whose result window is compared with velmora-batch.
const QStringList kComparedExamples = {"Example1", "Example2", "Example6"};

// Answers every message box: "Example is over" with OK, any other (a
// failure of the example) with its escape button, so that the test ends.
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
      QTimer::singleShot(100, box, [box, over] { over ? box->accept() : box->reject(); });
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

// The windows the maker left when it ran the example's script.
QString MakersWindows(const fs::path& folder) {
  const fs::path summary = folder / "maker-windows.txt";
  QProcess maker;
  maker.start(qEnvironmentVariable("VELMORA_MAKE_EXAMPLE"),
              {qEnvironmentVariable("VELMORA_EXAMPLE_SCRIPT"),
               QString::fromStdString((folder / "made.shw").string()),
               QString::fromStdString((folder / "Collection" / "Starter.col").string()),
               "--windows", QString::fromStdString(summary.string())});
  if (!maker.waitForFinished(120000) || maker.exitCode() != 0)
    return "the maker failed: " + QString::fromLocal8Bit(maker.readAllStandardError());
  std::ifstream in(summary);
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

}  // namespace

class TExamplePlayTest : public QObject {
  Q_OBJECT

 private slots:
  void playsToItsEndAsTheProgramCorrects();
};

void TExamplePlayTest::playsToItsEndAsTheProgramCorrects() {
  const QString name = qEnvironmentVariable("VELMORA_EXAMPLE");
  QVERIFY2(!name.isEmpty(), "VELMORA_EXAMPLE names no example");
  testing::TempDir folder;
  PrepareFreshFolder(folder.Path());
  QVERIFY(fs::exists(folder / ("Images/" + name.toStdString() + ".shw")));

  TBoxWatcher boxes;
  TfrmMDIParent main;
  main.show();
  // A bare X server has no window manager to give the window the focus.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  // The player rests while the program is not the active one. Another
  // program's window that took the focus on the bare server keeps it, where
  // a user would click back into ours: give it back.
  QTimer refocus;
  QObject::connect(&refocus, &QTimer::timeout, &main, [&main] {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) return;
    QWidget* modal = QApplication::activeModalWidget();
    (modal ? modal : static_cast<QWidget*>(&main))->activateWindow();
  });
  refocus.start(500);
  QSignalSpy ended(&main.Player(), &TExamplePlayer::PlaybackEnded);
  QSignalSpy finished(&main.Player(), &TExamplePlayer::PlaybackFinished);
  main.Player().RunExample(name);
  QVERIFY(main.Player().Playing());
  QVERIFY2(finished.wait(kPlayTimeoutMs), "the example did not end");

  QCOMPARE(ended.count(), 1);
  QCOMPARE(ended.at(0).at(0).toBool(), false);  // not stopped on the way
  QCOMPARE(main.Player().NextIndex(), main.ShowList().Count());
  QCOMPARE(boxes.Texts(), QStringList{"Example is over"});
  QCOMPARE(QString::fromStdString(ImageWindowSummary(main)), MakersWindows(folder.Path()));

  if (!kComparedExamples.contains(name)) return;
  // The example corrects picture 0 into the new window "New 0".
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
