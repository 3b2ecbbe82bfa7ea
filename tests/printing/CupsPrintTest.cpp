// One job through the real print system: the CUPS PDF queue that
// scripts/cups-pdf-queue.sh sets up. The PDF cups-pdf writes is rendered
// with pdftoppm and the images and the title are looked for where they
// were placed. Without CUPS the test skips, except under CI.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "CupsTestSupport.h"
#include "PrintTestSupport.h"
#include "ScriptedUserChannel.h"
#include "printing/PrintJob.h"
#include "platform/UserChannel.h"
#include "printing/PrinterDevice.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr int kRenderDpi = 50;

// The new PDF in `dir` once cups-pdf has finished writing it.
QString WaitForNewPdf(const QDir& dir, const QSet<QString>& before) {
  QElapsedTimer timer;
  timer.start();
  qint64 lastSize = -1;
  while (timer.elapsed() < 60000) {
    for (const QString& name : PdfFiles(dir) - before) {
      const qint64 size = QFileInfo(dir.filePath(name)).size();
      if (size > 0 && size == lastSize) return dir.filePath(name);
      lastSize = size;
    }
    QTest::qWait(250);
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

}  // namespace

class CupsPrintTest : public QObject {
  Q_OBJECT

  const QString queue = CupsSetting("VELMORA_TEST_PRINTER", "VelmoraPDF");
  const QDir out{CupsSetting("VELMORA_CUPS_PDF_DIR", "/var/spool/cups-pdf/velmora")};
  QPrinterInfo info;
  QString pdftoppm;

 private slots:
  void initTestCase() {
    info = QPrinterInfo::printerInfo(queue);
    pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (info.isNull() || pdftoppm.isEmpty() || !out.exists()) {
      const QByteArray why = QString("no CUPS queue %1, pdftoppm or folder %2")
                                 .arg(queue, out.path())
                                 .toUtf8();
      if (UnderCi()) QFAIL(why.constData());
      QSKIP(why.constData());
    }
  }

  void printsThroughTheCupsPdfQueue() {

    QPrinter printer(info, QPrinter::HighResolution);
    const TPrinterMetrics m = ReadPrinterMetrics(printer);
    QVERIFY(m.DpiX > 0 && m.PageWidth > m.DpiX);
    TestPictures pictures;
    TPrintPlacementList list;
    // Red, titled, one inch into the printable area, 2 x 1 inches; blue
    // beside it with no title.
    TPrintPlacement* red = list.AddImage("red.bmp", pictures.Add(MakeColourPicture(
                                                        200, 100, TRGBPixel{0, 0, 255})));
    red->Left = m.OffsetX + m.DpiX;
    red->Top = m.OffsetY + m.DpiY;
    red->Width = 2 * m.DpiX;
    red->Height = m.DpiY;
    red->Title = "RED RED RED";
    TPrintPlacement* blue = list.AddImage("blue.bmp", pictures.Add(MakeColourPicture(
                                                          200, 100, TRGBPixel{255, 0, 0})));
    blue->Left = m.OffsetX + 4 * m.DpiX;
    blue->Top = red->Top;
    blue->Width = red->Width;
    blue->Height = red->Height;
    blue->Title = "";

    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    config.PrintFontName = "DejaVu Sans";
    config.PrintFontSize = 20;
    const QSet<QString> before = PdfFiles(out);
    QWidget owner;
    TPrinterTarget target(printer);
    QCOMPARE(PrintPlacements(&owner, list, target, {m.OffsetX, m.OffsetY}, config),
             TPrintResult::Printed);
    const QString pdf = WaitForNewPdf(out, before);
    QVERIFY2(!pdf.isEmpty(), "cups-pdf wrote no PDF within a minute");

    const QString prefix = QDir::temp().filePath(QString("velmora-cups-%1").arg(getpid()));
    QProcess render;
    render.start(pdftoppm, {"-r", QString::number(kRenderDpi), "-png", "-singlefile", pdf, prefix});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(prefix + ".png");
    QFile::remove(prefix + ".png");
    QFile::remove(pdf);
    QVERIFY(!page.isNull());
    QVERIFY(std::abs(page.width() - m.PageWidth * kRenderDpi / m.DpiX) <= 2);

    // Page coordinates in inches -> rendered pixels.
    const double marginX = double(m.OffsetX) / m.DpiX;
    const double marginY = double(m.OffsetY) / m.DpiY;
    auto at = [&](double x, double y) {
      return page.pixelColor(int(x * kRenderDpi), int(y * kRenderDpi));
    };
    QVERIFY(Near(at(marginX + 2, marginY + 1.5), Qt::red));
    QVERIFY(Near(at(marginX + 1.1, marginY + 1.1), Qt::red));
    QVERIFY(Near(at(marginX + 2.9, marginY + 1.9), Qt::red));
    QVERIFY(Near(at(marginX + 5, marginY + 1.5), Qt::blue));
    QVERIFY(Near(at(marginX + 0.9, marginY + 1.5), Qt::white));
    QVERIFY(Near(at(marginX + 3.5, marginY + 1.5), Qt::white));
    QVERIFY(Near(at(marginX + 2, marginY + 2.1), Qt::white) ||
            at(marginX + 2, marginY + 2.1).lightness() < 128);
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

  // A queue that refuses jobs gets none and the user hears which printer.
  void refusingQueueIsReported() {
    if (!RunCups("cupsreject", {queue})) QSKIP("cupsreject is not permitted here");
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    QPrinter printer(info, QPrinter::HighResolution);
    TestPictures pictures;
    TPrintPlacementList list;
    TPrintPlacement* p = list.AddImage("x.bmp", pictures.Add(MakeColourPicture(8, 8, {})));
    p->Width = p->Height = 100;
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    const QSet<QString> before = PdfFiles(out);
    QWidget owner;
    TPrinterTarget target(printer);
    const TPrintResult result = PrintPlacements(&owner, list, target, {}, config);
    const bool accepted = RunCups("cupsaccept", {queue});
    QCOMPARE(result, TPrintResult::Failed);
    QVERIFY(accepted);
    QCOMPARE(channel.Boxes().size(), size_t(1));
    QVERIFY(QString::fromStdString(channel.Boxes()[0].text).contains(queue));
    QTest::qWait(500);
    QCOMPARE(PdfFiles(out), before);
  }
};

QTEST_MAIN(CupsPrintTest)
#include "CupsPrintTest.moc"
