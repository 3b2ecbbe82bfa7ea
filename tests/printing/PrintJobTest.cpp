// The print job on a stand-in printer: order, positions, titles, copies,
// the abort window and Cancel.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "PrintTestSupport.h"
#include "ScriptedUserChannel.h"
#include "platform/UserChannel.h"
#include "printing/AbortPrint.h"
#include "printing/PrintJob.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Records what the job draws; between images it reads (and may press
// Cancel in) the abort window, as a user would while the page spools.
class RecordingTarget : public TPrintTarget {
 public:
  explicit RecordingTarget(QWidget* owner) : owner_(owner) {}

  QString Name() const override { return "Recorder"; }
  bool Begin(int copies, const QString& title) override {
    ++begins;
    this->copies = copies;
    this->title = title;
    return acceptBegin;
  }
  bool Aborted() const override { return abortAfter >= 0 && int(images.size()) > abortAfter; }
  QSize TextSize(const QFont&, const QString& text) const override {
    return {10 * int(text.size()), 12};
  }
  void DrawImage(const QRect& rect, const QImage& image) override {
    images.push_back(rect);
    colours.push_back(image.pixelColor(0, 0));
  }
  void DrawText(const QRect& rect, const QString& text, const QFont&, const QColor&) override {
    texts.push_back({rect, text});
  }
  // Each call notes the image the window names (once per image) and may
  // press Cancel; the window is up for every one of them.
  void ProcessMessages() override {
    auto* form = owner_->findChild<TAbortPrintForm*>();
    QVERIFY(form && form->isVisible());
    const QString name = form->findChild<QLabel*>("lbImageName")->text();
    if (shown.isEmpty() || shown.last() != name) shown.push_back(name);
    printerLabel = form->findChild<QLabel*>("lbPrinterName")->text();
    if (++calls == cancelAt) form->findChild<QPushButton*>("btCancel")->click();
  }
  void Abort() override { ++aborts; }
  // Hands the page over in two pieces, asking about Cancel after each.
  TSendResult End(const std::function<bool()>& cancelled) override {
    ++ends;
    for (int piece = 0; piece < 2; ++piece) {
      ProcessMessages();
      if (cancelled()) return TSendResult::Cancelled;
    }
    ++sent;
    return acceptEnd ? TSendResult::Sent : TSendResult::Failed;
  }

  int begins = 0, aborts = 0, ends = 0, sent = 0, copies = 0, calls = 0;
  QString title, printerLabel;
  QStringList shown;
  std::vector<QRect> images;
  std::vector<QColor> colours;
  std::vector<std::pair<QRect, QString>> texts;
  int cancelAt = -1;    // press Cancel in this call of ProcessMessages
  int abortAfter = -1;  // the printer ends the job after this many
  bool acceptBegin = true;
  bool acceptEnd = true;

 private:
  QWidget* owner_;
};

}  // namespace

class PrintJobTest : public QObject {
  Q_OBJECT

 private:
  struct Job {
    QWidget owner;
    TestPictures pictures;
    TPrintPlacementList list;
    TProgramConfiguration config;
    RecordingTarget target{&owner};

    Job() {
      SetDefaultConfiguration(config);
      const TRGBPixel colours[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
      const char* names[] = {"first.bmp", "second.jpg", "third.tif"};
      for (int i = 0; i < 3; ++i) {
        TPrintPlacement* p = list.AddImage(names[i], pictures.Add(MakeColourPicture(40, 20, colours[i])));
        p->Left = 50 + 100 * i;
        p->Top = 60 + 200 * i;
        p->Width = 80;
        p->Height = 40;
      }
    }
    TPrintResult Print() { return PrintPlacements(&owner, list, target, {50, 60}, config); }
  };

 private slots:
  // The last placement prints first, so the active one lies on top; the
  // first image sits at the corner of the printable area.
  void printsLastFirstWithTitlesUnderTheImages() {
    Job job;
    job.config.PrintCopies = 2;
    job.list[1]->Title = "";
    QCOMPARE(job.Print(), TPrintResult::Printed);
    QCOMPARE(job.target.shown, QStringList({"third.tif", "second.jpg", "first.bmp"}));
    QCOMPARE(job.target.printerLabel, QString("on Recorder"));
    QCOMPARE(job.target.copies, 2);
    QCOMPARE(job.target.title, QString("Velmora 3.72"));
    QCOMPARE(job.target.images.size(), size_t(3));
    QCOMPARE(job.target.images[2], QRect(0, 0, 80, 40));
    QCOMPARE(job.target.images[0], QRect(200, 400, 80, 40));
    QCOMPARE(job.target.colours[0], QColor(0, 0, 255));
    QCOMPARE(job.target.colours[2], QColor(255, 0, 0));
    // An empty title prints no text; the others are centred under their image.
    QCOMPARE(job.target.texts.size(), size_t(2));
    QCOMPARE(job.target.texts[0].second, QString("third.tif"));
    QCOMPARE(job.target.texts[0].first, QRect(200 + (80 - 90) / 2, 440, 90, 12));
    QCOMPARE(job.target.texts[1].first, QRect(0 + (80 - 90) / 2, 40, 90, 12));
    QCOMPARE(job.target.ends, 1);
    QCOMPARE(job.target.sent, 1);
    QCOMPARE(job.target.aborts, 0);
    QVERIFY(!job.owner.findChild<TAbortPrintForm*>());
  }

  // Cancel while the second image prints: the rest is skipped and the
  // document dropped, so nothing is printed.
  void cancelDuringTheSecondImagePrintsNothing() {
    Job job;
    job.target.cancelAt = 2;
    QCOMPARE(job.Print(), TPrintResult::Cancelled);
    QCOMPARE(job.target.shown, QStringList({"third.tif", "second.jpg"}));
    QCOMPARE(job.target.images.size(), size_t(1));
    QCOMPARE(job.target.aborts, 1);
    QCOMPARE(job.target.ends, 0);
  }

  // The window stays up, Cancel working, while the page is handed over: a
  // Cancel then still prints nothing.
  void cancelWhileThePageIsHandedOverPrintsNothing() {
    for (int at : {4, 5}) {
      Job job;
      job.target.cancelAt = at;
      QCOMPARE(job.Print(), TPrintResult::Cancelled);
      QCOMPARE(job.target.images.size(), size_t(3));
      QCOMPARE(job.target.ends, 1);
      QCOMPARE(job.target.sent, 0);
      QVERIFY(!job.owner.findChild<TAbortPrintForm*>());
    }
  }

  // A printer that ends the job itself stops the loop; the job is neither
  // ended nor aborted again.
  void printerAbortEndsTheLoop() {
    Job job;
    job.target.abortAfter = 0;
    QCOMPARE(job.Print(), TPrintResult::Aborted);
    QCOMPARE(job.target.images.size(), size_t(1));
    QCOMPARE(job.target.aborts, 0);
    QCOMPARE(job.target.ends, 0);
  }

  void refusedJobsSayWhichPrinter() {
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    for (bool refuseBegin : {true, false}) {
      Job job;
      job.target.acceptBegin = !refuseBegin;
      job.target.acceptEnd = false;
      QCOMPARE(job.Print(), TPrintResult::Failed);
    }
    QCOMPARE(channel.Boxes().size(), size_t(2));
    for (const auto& box : channel.Boxes())
      QVERIFY(QString::fromStdString(box.text).contains("\"Recorder\""));
  }

  void abortWindowCancelRunsTheCallbackOnce() {
    TAbortPrintForm form;
    QCOMPARE(form.windowTitle(), QString("Print"));
    QVERIFY(form.findChild<QLabel*>("lbImageName")->text().isEmpty());
    int calls = 0;
    form.SetCancelCallback([&calls] { ++calls; });
    form.show();
    form.btCancelClick();
    form.btCancelClick();
    QCOMPARE(calls, 1);
    QVERIFY(!form.isVisible());
  }
};

QTEST_MAIN(PrintJobTest)
#include "PrintJobTest.moc"
