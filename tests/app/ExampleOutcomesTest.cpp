// The shipped examples 11, 12 and 16 played to their end on the real main
// window from the files the build made, and what they leave behind looked
// at: the filled and the transferred layer, a print dialog that was laid
// out and cancelled without a job reaching the printer, and a panorama
// that equals the photograph its parts were cut from.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>

#include "CupsTestSupport.h"
#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/ExamplePlayer.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "platform/ProgramFolder.h"
#include "printing/Print.h"
#include "printing/PrintPlacement.h"
#include "windows/MDIChild.h"

using namespace velmora;
using velmora::testing::CupsSetting;
using velmora::testing::PdfFiles;
using velmora::testing::UnderCi;


namespace {

constexpr int kPlayTimeoutMs = 120000;
// Notes and delays are for a person reading them; the test keeps them
// short (the events, pictures and dialogs stay as the file has them).
constexpr int kShortWaitMs = 20;

int Difference(TRGBPixel a, TRGBPixel b) {
  return std::max({std::abs(a.Red - b.Red), std::abs(a.Green - b.Green),
                   std::abs(a.Blue - b.Blue)});
}

TRGBPixel FromQColor(QRgb c) {
  return TRGBPixel{static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qRed(c))};
}

// What the print dialog showed while the example laid the page out.
struct PrintDialogSeen {
  bool shown = false;
  QString printer;
  QStringList images;
  QString activeName;
  bool activeCentred = false;
};

}  // namespace

class ExampleOutcomesTest : public QObject {
  Q_OBJECT

  testing::MainWindowFixture app_;
  ScriptedUserChannel channel_;
  std::filesystem::path builtImages_;

  TfrmMDIParent& Main() { return *app_.window; }

  TfrmMDIChild* Window(const std::string& name) {
    for (auto* child : Main().findChildren<TfrmMDIChild*>())
      if (std::filesystem::path(child->FileName()).filename() == name) return child;
    return nullptr;
  }

  int WindowCount() { return static_cast<int>(Main().findChildren<TfrmMDIChild*>().size()); }

  // The windows left open and the message boxes shown, for a failure.
  QByteArray Story() {
    QStringList story;
    for (auto* child : Main().findChildren<TfrmMDIChild*>())
      story << QString::fromStdString(child->FileName());
    for (const auto& box : channel_.Boxes()) story << "box: " + QString::fromStdString(box.text);
    return story.join("; ").toUtf8();
  }

  // Plays Images/<name>.shw with its end announced, as the Examples menu
  // does, with short notes, and waits for its end: "Example is over" is
  // the one message box it may show.
  void Play(const char* name) {
    const std::filesystem::path file = app_.folder->Dir().Path() / "Images" / (std::string(name) + ".shw");
    QVERIFY2(std::filesystem::exists(file), file.string().c_str());
    TShowList& show = Main().ShowList();
    QVERIFY(show.LoadFromFile(file.string()));
    for (int i = 0; i < show.Count(); ++i) {
      TShowCommand* command = show.Items(i);
      if (command && (command->Kind == sckNote || command->Kind == sckDelay))
        command->DelayMs = kShortWaitMs;
    }
    QSignalSpy ended(&Main().Player(), &TExamplePlayer::PlaybackEnded);
    QSignalSpy finished(&Main().Player(), &TExamplePlayer::PlaybackFinished);
    Main().Player().StartPlayback(true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPlayTimeoutMs);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toBool(), false);  // to its end, not stopped
    QVERIFY2(channel_.Boxes().size() == 1 && channel_.Boxes()[0].text == "Example is over",
             Story().constData());
  }

 private slots:
  void initTestCase() { builtImages_ = ProgramFolder() / "Images"; }

  void init() {
    QVERIFY(app_.Open(&channel_));
    // The program folder gets the examples and pictures the build made.
    std::filesystem::copy(builtImages_, app_.folder->Dir().Path() / "Images",
                          std::filesystem::copy_options::recursive);
    ProgramConfig.ExampleSpeed = 20;
  }

  void cleanup() { app_.Close(); }

  // "Fill layer" paints the concrete and the shadow with the collection
  // colour and leaves the bowl and the fig (kept out by an external area);
  // "Transfer layer" keeps the bowl on white.
  void example11FillsAndTransfersTheLayer() {
    Play("Example11");
    QVERIFY2(WindowCount() == 3, Story().constData());
    const TfrmMDIChild* source = Window("11-fig-bowl.jpg");
    const TfrmMDIChild* filled = Window("New 0");
    const TfrmMDIChild* transferred = Window("New 1");
    QVERIFY(source && filled && transferred);
    const TRGBPixel paleSkyBlue{225, 180, 135};
    const TRGBPixel white{255, 255, 255};
    struct Point {
      int x, y;
    };
    // Concrete at the bottom left and top right, the shadow of the bowl.
    for (Point p : {Point{40, 340}, Point{600, 40}, Point{170, 120}, Point{100, 250}}) {
      QCOMPARE(testing::GetPixel(filled->Image(), p.x, p.y), paleSkyBlue);
      QCOMPARE(testing::GetPixel(transferred->Image(), p.x, p.y), white);
    }
    // The lit and the shaded bowl: the same in all three pictures.
    for (Point p : {Point{470, 105}, Point{520, 280}, Point{560, 200}}) {
      const TRGBPixel original = testing::GetPixel(source->Image(), p.x, p.y);
      QCOMPARE(testing::GetPixel(filled->Image(), p.x, p.y), original);
      QCOMPARE(testing::GetPixel(transferred->Image(), p.x, p.y), original);
    }
    // Inside the external area (the fig and its rind) nothing was filled.
    for (Point p : {Point{300, 200}, Point{420, 300}, Point{270, 180}})
      QCOMPARE(testing::GetPixel(filled->Image(), p.x, p.y),
               testing::GetPixel(source->Image(), p.x, p.y));
  }

  // The real print dialog opens with all three pictures on the current
  // printer, is laid out and cancelled: nothing is stored and no job
  // reaches the printer. With CUPS the test's PDF queue stands in for the
  // user's printer (the test process makes it the default), and its output
  // folder must stay as it was.
  void example12LaysOutAllImagesAndCancels() {
    const QString queue = CupsSetting("VELMORA_TEST_PRINTER", "VelmoraPDF");
    const QDir out(CupsSetting("VELMORA_CUPS_PDF_DIR", "/var/spool/cups-pdf/velmora"));
    const bool cups = !QPrinterInfo::printerInfo(queue).isNull() && out.exists();
    if (!cups && UnderCi()) QFAIL("no CUPS queue for the print dialog under CI");
    const QSet<QString> before = cups ? PdfFiles(out) : QSet<QString>();

    PrintDialogSeen seen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&seen] {
      auto* form = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
      if (!form) return;
      seen.shown = true;
      seen.printer = form->findChild<QLabel*>("lbCurrentPrinter")->text();
      auto* images = form->findChild<QComboBox*>("cmb_Images");
      seen.images.clear();
      for (int i = 0; i < images->count(); ++i) seen.images << images->itemText(i);
      if (const TPrintPlacement* active = form->Active()) {
        seen.activeName = QString::fromStdString(active->Name);
        seen.activeCentred = active->CenterHorizontally;
      }
    });
    watch.start(5);
    Play("Example12");
    watch.stop();

    QVERIFY(seen.shown);
    seen.images.sort();
    QCOMPARE(seen.images, QStringList({"12-brushes.jpg", "12-sunset.jpg", "12-wine.jpg"}));
    // The last state before Cancel: the wine cellar chosen and centred.
    QCOMPARE(seen.activeName, QString("12-wine.jpg"));
    QVERIFY(seen.activeCentred);
    QVERIFY2(WindowCount() == 3, Story().constData());
    // Cancel stores no page layout.
    QVERIFY(!std::filesystem::exists(app_.folder->Dir().Path() / kPrintLayoutFile));
    if (cups) {
      QCOMPARE(seen.printer, queue);
      QTest::qWait(2000);
      QCOMPARE(PdfFiles(out), before);
    }
  }

  // The three parts land where they were cut from: the glued picture is
  // the photograph itself, up to the recompression of the parts, except
  // for the corners no part covers.
  void example16GluesThePanoramaOfTheOriginal() {
    Play("Example16");
    QVERIFY2(WindowCount() == 4, Story().constData());
    const TfrmMDIChild* glued = Window("New 0");
    QVERIFY(glued);
    const TDibImage& image = glued->Image();
    QCOMPARE(image.Header->biWidth, 960);
    QCOMPARE(std::abs(image.Header->biHeight), 616);
    const QImage whole(QStringLiteral(VELMORA_EXAMPLES_TEST_DATA "/16-meadow-whole.jpg"));
    QVERIFY(!whole.isNull());
    // The parts: left (0, 0), middle (284, 8), right (568, 16), 392 x 600.
    const QRect parts[] = {{0, 0, 392, 600}, {284, 8, 392, 600}, {568, 16, 392, 600}};
    long long total = 0, count = 0;
    int worst = 0;
    for (int y = 0; y < 616; y += 3) {
      for (int x = 0; x < 960; x += 3) {
        const bool covered = std::any_of(std::begin(parts), std::end(parts),
                                         [&](const QRect& r) { return r.contains(x, y); });
        if (!covered) continue;
        const int d = Difference(testing::GetPixel(image, x, y), FromQColor(whole.pixel(x, y)));
        total += d;
        worst = std::max(worst, d);
        ++count;
      }
    }
    // A part moved by even one pixel differs by tens of levels on the
    // mountains' edges; recompression alone stays within a few.
    QVERIFY2(total < 3 * count, qPrintable(QString("mean difference %1").arg(double(total) / count)));
    QVERIFY2(worst < 60, qPrintable(QString("largest difference %1").arg(worst)));
  }
};

int main(int argc, char** argv) {
  // Offscreen, the screen the examples were made on (that of the X server
  // of the test run): the controls of the lower panel keep their places.
  QTemporaryDir screenFolder;
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == "offscreen" && screenFolder.isValid()) {
    const QString config = screenFolder.filePath("screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
      file.write(R"({ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,
        "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }
  // The example's print dialog is to find the test's CUPS queue as the
  // default printer, never a real one of the machine.
  qputenv("PRINTER", CupsSetting("VELMORA_TEST_PRINTER", "VelmoraPDF").toLocal8Bit());
  qputenv("LPDEST", CupsSetting("VELMORA_TEST_PRINTER", "VelmoraPDF").toLocal8Bit());
  QApplication application(argc, argv);
  ExampleOutcomesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ExampleOutcomesTest.moc"
