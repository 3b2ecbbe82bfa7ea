// Jobs through the real print system: the CUPS PDF queues that
// scripts/cups-pdf-queue.sh sets up, one of them (this test's own) with a
// Letter default set here with lpoptions. The PDF cups-pdf writes for a job
// is rendered with pdftoppm, and the images and the title are looked for
// where the layout put them. Without CUPS the test skips, except under CI.

#include <cups/cups.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "CupsTestSupport.h"
#include "PrintTestSupport.h"
#include "ScriptedUserChannel.h"
#include "platform/UserChannel.h"
#include "printing/AbortPrint.h"
#include "printing/PaperSizes.h"
#include "printing/PrintJob.h"
#include "printing/PrinterDevice.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr int kRenderDpi = 50;
constexpr TRGBPixel kRed{0, 0, 255};
constexpr TRGBPixel kBlue{255, 0, 0};

// The PDF cups-pdf writes for job `id` (its name ends in "job_<id>"), once
// it has been written whole.
QString WaitForJobPdf(const QDir& dir, int id) {
  const QString suffix = QString("job_%1.pdf").arg(id);
  QElapsedTimer timer;
  timer.start();
  qint64 lastSize = -1;
  while (timer.elapsed() < 60000) {
    for (const QString& name : PdfFiles(dir)) {
      if (!name.endsWith(suffix)) continue;
      const qint64 size = QFileInfo(dir.filePath(name)).size();
      if (size > 0 && size == lastSize) return dir.filePath(name);
      lastSize = size;
    }
    QTest::qWait(100);
  }
  return {};
}

// Runs a CUPS command line tool; false when it fails or hangs.
bool RunCups(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

bool Near(QColor got, QColor want) {
  return std::abs(got.red() - want.red()) < 40 && std::abs(got.green() - want.green()) < 40 &&
         std::abs(got.blue() - want.blue()) < 40;
}

// The rectangle of the render's pixels near `colour`.
QRect Found(const QImage& page, QColor colour) {
  QRect found;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (Near(page.pixelColor(x, y), colour)) found |= QRect(x, y, 1, 1);
  return found;
}

// A page rectangle (printer pixels) as rendered pixels, on a sheet that
// lies as the page does or, for landscape, turned: the page's top edge is
// the sheet's left edge.
QRect Expected(const QRect& page, const TPrinterMetrics& m, bool turned) {
  const auto px = [&](double printer, int dpi) { return printer * kRenderDpi / dpi; };
  QRectF r(px(page.left(), m.DpiX), px(page.top(), m.DpiY), px(page.width(), m.DpiX),
           px(page.height(), m.DpiY));
  if (turned) r = QRectF(r.top(), px(m.PageWidth, m.DpiX) - r.right(), r.height(), r.width());
  return r.toRect();
}

bool Within(const QRect& got, const QRect& want, int tolerance) {
  return std::abs(got.left() - want.left()) <= tolerance &&
         std::abs(got.top() - want.top()) <= tolerance &&
         std::abs(got.right() - want.right()) <= tolerance &&
         std::abs(got.bottom() - want.bottom()) <= tolerance;
}

QString Describe(const QRect& got, const QRect& want) {
  return QString("found %1,%2 %3x%4, expected %5,%6 %7x%8")
      .arg(got.x())
      .arg(got.y())
      .arg(got.width())
      .arg(got.height())
      .arg(want.x())
      .arg(want.y())
      .arg(want.width())
      .arg(want.height());
}

// Presses Cancel in the print job's window from the event loop: as a click
// made while the program is busy, it is heard at the next look at input.
void PressCancelSoon() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TAbortPrintForm*>(window); form && form->isVisible()) {
      QMetaObject::invokeMethod(form->findChild<QPushButton*>("btCancel"), "click",
                                Qt::QueuedConnection);
      return;
    }
  QFAIL("the print job's window is not up");
}

// The rendered page has the size of `inches` at the render's resolution.
bool SheetOf(const QImage& page, QSizeF inches) {
  return std::abs(page.width() - inches.width() * kRenderDpi) <= 1 &&
         std::abs(page.height() - inches.height() * kRenderDpi) <= 1;
}

// The printer target with a user who presses Cancel the moment the first
// image is drawn, or while the page is being handed to CUPS.
class CancellingTarget : public TPrinterTarget {
 public:
  enum When { WhileDrawing, WhileHanding };
  CancellingTarget(QPrinter& printer, When when) : TPrinterTarget(printer), when_(when) {}
  void DrawImage(const QRect& rect, const QImage& image) override {
    TPrinterTarget::DrawImage(rect, image);
    if (when_ == WhileDrawing && !pressed_) Press();
  }
  void ProcessMessages() override {
    if (when_ == WhileHanding && Handing() && !pressed_) Press();
    TPrinterTarget::ProcessMessages();
  }

 private:
  void Press() {
    pressed_ = true;
    PressCancelSoon();
  }
  When when_;
  bool pressed_ = false;
};

int JobState(const QString& queue, int id) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0,
                                 CUPS_WHICHJOBS_ALL);
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == id) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return state;
}

}  // namespace

class CupsPrintTest : public QObject {
  Q_OBJECT

  const QString queue = CupsSetting("VELMORA_TEST_PRINTER", "VelmoraPDF");
  const QString letterQueue = CupsSetting("VELMORA_TEST_LETTER_PRINTER", "VelmoraLetter");
  const QDir out{CupsSetting("VELMORA_CUPS_PDF_DIR", "/var/spool/cups-pdf/velmora")};
  QString pdftoppm;

  // Red (titled) and blue on one page of `printer`, at the places given in
  // printer pixels from the page's corner; returns the result and the job.
  TPrintResult PrintRedAndBlue(QPrinter& printer, const QRect& red, const QRect& blue, int* jobId,
                               TPrinterTarget* target = nullptr) {
    TestPictures pictures;
    TPrintPlacementList list;
    for (const auto& [name, colour, rect] :
         {std::tuple{"red.bmp", kRed, red}, std::tuple{"blue.bmp", kBlue, blue}}) {
      TPrintPlacement* p = list.AddImage(name, pictures.Add(MakeColourPicture(40, 20, colour)));
      p->Left = rect.left();
      p->Top = rect.top();
      p->Width = rect.width();
      p->Height = rect.height();
      p->Title = "";
    }
    list[0]->Title = "RED RED RED";
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    config.PrintFontName = "DejaVu Sans";
    config.PrintFontSize = 20;
    const TPrinterMetrics m = ReadPrinterMetrics(printer);
    QWidget owner;
    TPrinterTarget plain(printer);
    TPrinterTarget& used = target ? *target : plain;
    const TPrintResult result = PrintPlacements(&owner, list, used, {m.OffsetX, m.OffsetY}, config);
    *jobId = used.JobId();
    return result;
  }

  QImage RenderJob(int jobId) {
    const QString pdf = WaitForJobPdf(out, jobId);
    if (pdf.isEmpty()) return {};
    const QString prefix = QDir::temp().filePath(QString("velmora-cups-%1").arg(jobId));
    QProcess render;
    render.start(pdftoppm, {"-r", QString::number(kRenderDpi), "-png", "-singlefile", pdf, prefix});
    render.waitForFinished(60000);
    const QImage page(prefix + ".png");
    QFile::remove(prefix + ".png");
    QFile::remove(pdf);
    return page;
  }

  // The red and blue images are found where the layout put them.
  void CheckPlaces(const QImage& page, const TPrinterMetrics& m, const QRect& red,
                   const QRect& blue, bool turned) {
    for (const auto& [colour, rect] :
         {std::pair{QColor(Qt::red), red}, std::pair{QColor(Qt::blue), blue}}) {
      const QRect want = Expected(rect, m, turned);
      const QRect got = Found(page, colour);
      QVERIFY2(Within(got, want, 1), qPrintable(Describe(got, want)));
    }
  }

 private slots:
  void initTestCase() {
    pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (QPrinterInfo::printerInfo(queue).isNull() ||
        QPrinterInfo::printerInfo(letterQueue).isNull() || pdftoppm.isEmpty() || !out.exists()) {
      const QByteArray why = QString("no CUPS queues %1 and %2, pdftoppm or folder %3")
                                 .arg(queue, letterQueue, out.path())
                                 .toUtf8();
      if (UnderCi()) QFAIL(why.constData());
      QSKIP(why.constData());
    }
    // This test's own queue defaults to Letter, as a user sets it.
    QVERIFY(RunCups("lpoptions", {"-p", letterQueue, "-o", "media=Letter"}));
  }

  void printsThroughTheCupsPdfQueue() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(queue));
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    QVERIFY(m.DpiX > 0 && m.PageWidth > m.DpiX);
    // Red, titled, one inch into the printable area, 2 x 1 inches; blue
    // beside it with no title.
    const QRect red(m.OffsetX + m.DpiX, m.OffsetY + m.DpiY, 2 * m.DpiX, m.DpiY);
    const QRect blue = red.translated(3 * m.DpiX, 0);
    int job = 0;
    QCOMPARE(PrintRedAndBlue(*printer, red, blue, &job), TPrintResult::Printed);
    const QImage page = RenderJob(job);
    QVERIFY2(!page.isNull(), "cups-pdf wrote no PDF within a minute");
    QVERIFY(std::abs(page.width() - m.PageWidth * kRenderDpi / m.DpiX) <= 2);
    CheckPlaces(page, m, red, blue, false);

    // Page coordinates in inches -> rendered pixels.
    const double marginX = double(m.OffsetX) / m.DpiX;
    const double marginY = double(m.OffsetY) / m.DpiY;
    auto at = [&](double x, double y) {
      return page.pixelColor(int(x * kRenderDpi), int(y * kRenderDpi));
    };
    QVERIFY(Near(at(marginX + 0.9, marginY + 1.5), Qt::white));
    QVERIFY(Near(at(marginX + 3.5, marginY + 1.5), Qt::white));
    // The title: ink in the band under the red image, centred, none under
    // the blue one and none beside the title.
    auto inkIn = [&](double x0, double x1) {
      int ink = 0;
      for (int y = int((marginY + 2.0) * kRenderDpi); y < int((marginY + 2.35) * kRenderDpi); ++y)
        for (int x = int(x0 * kRenderDpi); x < int(x1 * kRenderDpi); ++x)
          ink += page.pixelColor(x, y).lightness() < 128;
      return ink;
    };
    QVERIFY(inkIn(marginX + 1.5, marginX + 2.5) > 20);
    QCOMPARE(inkIn(marginX + 4, marginX + 6), 0);
    QCOMPARE(inkIn(marginX, marginX + 0.6), 0);
  }

  // A queue whose default is Letter starts on Letter: the layout dialog
  // shows its page, centres on it, and the PDF is a Letter page with the
  // images where the dialog put them.
  void letterDefaultQueuePrintsOnLetter() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(letterQueue));
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    QCOMPARE(m.PageWidth, 17 * m.DpiX / 2);
    QCOMPARE(m.PageHeight, 11 * m.DpiY);
    PrintFolder folder;
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    TPrinterSource source;
    source.Metrics = [&] { return ReadPrinterMetrics(*printer); };
    source.Name = [&] { return PrinterDisplayName(*printer); };
    TestPictures pictures;
    TPrintPlacementList list;
    // 2 x 1 inches at 100 dpi.
    list.AddImage("red.bmp", pictures.Add(MakeColourPicture(200, 100, kRed, 3937)));
    TPrintForm form(nullptr, config, source);
    form.SetPrintImages(&list);
    QCOMPARE(form.findChild<QLabel*>("lb_PageSize")->text(), QString("216 x 279 mm"));
    QCOMPARE(form.findChild<QLabel*>("lbCurrentPrinter")->text(), letterQueue);
    form.findChild<QCheckBox*>("cb_CenterHorizontally")->setChecked(true);
    form.SetTop(50);
    const QRect red(list[0]->Left, list[0]->Top, list[0]->Width, list[0]->Height);
    QVERIFY(std::abs(red.center().x() - m.PageWidth / 2) <= 1);
    const QRect blue(m.OffsetX + m.DpiX / 2, m.OffsetY + 8 * m.DpiY, m.DpiX, m.DpiY);
    int job = 0;
    QCOMPARE(PrintRedAndBlue(*printer, red, blue, &job), TPrintResult::Printed);
    const QImage page = RenderJob(job);
    QVERIFY2(!page.isNull(), "cups-pdf wrote no PDF within a minute");
    QVERIFY(SheetOf(page, {8.5, 11}));
    CheckPlaces(page, m, red, blue, false);
  }

  // Landscape on A4: the sheet comes out of the printer as it is fed, the
  // page turned on it, and the images where the layout put them.
  void landscapeOnA4() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(queue));
    ApplyPrinterChoice(*printer, {queue, QPageSize(QPageSize::A4), QPageLayout::Landscape, 1});
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    QVERIFY(m.PageWidth > m.PageHeight);
    QCOMPARE(qRound(double(PageSizeInUnits(m, kPrintMillimetres).Width)), 297);
    const QRect red(m.OffsetX + m.DpiX, m.OffsetY + m.DpiY / 2, 3 * m.DpiX, m.DpiY);
    const QRect blue(m.PageWidth - m.OffsetX - 2 * m.DpiX, m.OffsetY + 5 * m.DpiY, m.DpiX,
                     2 * m.DpiY);
    int job = 0;
    QCOMPARE(PrintRedAndBlue(*printer, red, blue, &job), TPrintResult::Printed);
    const QImage page = RenderJob(job);
    QVERIFY2(!page.isNull(), "cups-pdf wrote no PDF within a minute");
    QVERIFY(SheetOf(page, {210 / 25.4, 297 / 25.4}));
    CheckPlaces(page, m, red, blue, true);
  }

  // A photo size the driver does not list (the queue takes any size).
  void photoPaper() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(queue));
    const QPageSize photo = PhotoPaperSizes().first();  // 10 x 15 cm
    QCOMPARE(photo.name(), QString("10 x 15 cm"));
    ApplyPrinterChoice(*printer, {queue, photo, QPageLayout::Portrait, 1});
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    const QRect red(m.OffsetX + m.DpiX / 2, m.OffsetY + m.DpiY / 2, 2 * m.DpiX, m.DpiY);
    const QRect blue(m.OffsetX + m.DpiX / 2, m.OffsetY + 3 * m.DpiY, m.DpiX, 2 * m.DpiY);
    int job = 0;
    QCOMPARE(PrintRedAndBlue(*printer, red, blue, &job), TPrintResult::Printed);
    const QImage page = RenderJob(job);
    QVERIFY2(!page.isNull(), "cups-pdf wrote no PDF within a minute");
    QVERIFY(SheetOf(page, {100 / 25.4, 150 / 25.4}));
    CheckPlaces(page, m, red, blue, false);
  }

  // Cancel pressed the moment the page is drawn, or while it is handed to
  // CUPS: nothing prints (no job at all, or a job withdrawn before it was
  // complete).
  void cancelBeforeTheJobIsCompletePrintsNothing() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(queue));
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    const QRect red(m.OffsetX, m.OffsetY, m.DpiX, m.DpiY);
    for (auto when : {CancellingTarget::WhileDrawing, CancellingTarget::WhileHanding}) {
      CancellingTarget target(*printer, when);
      int job = -1;
      QCOMPARE(PrintRedAndBlue(*printer, red, red.translated(m.DpiX, 0), &job, &target),
               TPrintResult::Cancelled);
      if (when == CancellingTarget::WhileDrawing) {
        QCOMPARE(job, 0);
      } else {
        QVERIFY(job > 0);
        QCOMPARE(JobState(queue, job), int(IPP_JSTATE_CANCELED));
      }
    }
  }

  // After "Print to File (PDF)" the printer is named as such: a printer is
  // installed.
  void pdfFileIsNamedAsChosen() {
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(queue));
    QCOMPARE(PrinterDisplayName(*printer), queue);
    ApplyPrinterChoice(*printer, {QString(), QPageSize(QPageSize::A5), QPageLayout::Portrait, 1});
    QCOMPARE(PrinterDisplayName(*printer), QString("Print to File (PDF)"));
    const TPrinterMetrics m = ReadPrinterMetrics(*printer);
    QCOMPARE(qRound(double(PageSizeInUnits(m, kPrintMillimetres).Width)), 148);
  }

  // A queue that refuses jobs gets none and the user hears which printer.
  void refusingQueueIsReported() {
    if (!RunCups("cupsreject", {letterQueue})) QSKIP("cupsreject is not permitted here");
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo::printerInfo(letterQueue));
    const QRect rect(0, 0, 100, 100);
    int job = -1;
    const TPrintResult result = PrintRedAndBlue(*printer, rect, rect, &job);
    const bool accepted = RunCups("cupsaccept", {letterQueue});
    QCOMPARE(result, TPrintResult::Failed);
    QVERIFY(accepted);
    QCOMPARE(job, 0);
    QCOMPARE(channel.Boxes().size(), size_t(1));
    QVERIFY(QString::fromStdString(channel.Boxes()[0].text).contains(letterQueue));
  }
};

QTEST_MAIN(CupsPrintTest)
#include "CupsPrintTest.moc"
