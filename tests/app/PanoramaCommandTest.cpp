/*
 * Exercises the main window's panorama command from its menu action through to the window it
 * creates. Triggering the action blocks in the modal panorama form, so each test first arms a
 * polling timer that answers the form once it is visible. The tests check which pictures the form
 * lists, the size and pixels of the glued picture in the new window, the "Out of memory." box when
 * the result would be too large, and that cancelling or clearing the selection adds no window.
 * Each test starts from a main window opened in init and closed in cleanup.
 */
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/MainWindow.h"
#include "panorama/Panorama.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

// Answers the next modal panorama dialog once it is shown.
void WhenDialogShows(std::function<void(TPanoramaForm&)> answer) {
  // The timer lives on the heap and deletes itself, because this function returns before the
  // dialog even opens.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // The dialog's own modal event loop keeps dispatching this timer, so the check repeats every 10
  // ms while the trigger call is blocked.
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* form = qobject_cast<TPanoramaForm*>(QApplication::activeModalWidget());
    // Keeps polling until the active modal widget is a visible panorama form; other modal widgets
    // are ignored.
    if (!form || !form->isVisible()) return;
    // Stopping before the answer runs means the callback fires once, even if answering spins
    // further events.
    timer->stop();
    timer->deleteLater();
    answer(*form);
  });
  timer->start();
}

// A 100 x 80 picture of one colour.
TDibImage SolidPicture(std::uint8_t red) {
  // Only the red channel is set, so tests can tell the two pictures apart by reading the Red value
  // of a pixel.
  DibHolder picture = testing::MakePicture(100, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) testing::SetPixel(picture.Get(), x, y, MakeRGB(red, 0, 0));
  // Release hands the image over to the caller, who passes it into a window.
  return picture.Release();
}

}  // namespace

class PanoramaCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(app_.Open()); }
  void cleanup() { app_.Close(); }

  void StartOpensTheGluedPictureInANewWindow() {
    app_.window->CreateImageWindow(SolidPicture(200), "/pictures/first.bmp", MakeRGB(250, 240, 230),
                                   MakeRGB(5, 6, 7));
    app_.window->CreateImageWindow(SolidPicture(100), "/pictures/second.bmp",
                                   MakeRGB(250, 240, 230), MakeRGB(5, 6, 7));
    auto* action = app_.window->findChild<QAction*>("mnPanorama");
    QVERIFY(action);
    app_.window->UpdateEnabling();
    QVERIFY(action->isEnabled());
    QStringList names;
    WhenDialogShows([&names](TPanoramaForm& form) {
      for (const TPanoramaImage& image : form.Images()) names << QString::fromStdString(image.Name);
      QTest::mouseClick(form.btOK(), Qt::LeftButton);
    });
    action->trigger();
    QCOMPARE(names, QStringList({"first.bmp", "second.bmp"}));
    // Two source windows plus the one holding the result.
    QCOMPARE(app_.window->ImageWindowCount(), 3);
    TfrmMDIChild* result = app_.window->ActiveChild();
    QVERIFY(result);
    QCOMPARE(QString::fromStdString(result->FileName()), QString("New 0"));
    // The result is 20 pixels wider and taller than either 100 x 80 source, so the two pictures
    // sit offset inside it.
    QCOMPARE(result->Image().Header->biWidth, 120);
    QCOMPARE(result->Image().Header->biHeight, 100);
    // The sources' points (250,240,230) and (5,6,7) are not carried over; the new document gets
    // pure white and black.
    QCOMPARE(result->Document().WhitePoint, MakeRGB(255, 255, 255));
    QCOMPARE(result->Document().BlackPoint, MakeRGB(0, 0, 0));
    // The first window's picture lies on top; the second shows beyond it.
    QCOMPARE(testing::GetPixel(result->Image(), 10, 10).Red, 200);
    // The point (110,90) lies beyond the first picture's 100 x 80 extent, so only the second
    // picture's red of 100 shows there.
    QCOMPARE(testing::GetPixel(result->Image(), 110, 90).Red, 100);
    // The glued picture starts unsaved under the generated name checked above.
    QVERIFY(!result->Saved());
  }

  void TooLargeAResultIsOutOfMemory() {
    ScriptedUserChannel channel;
    const ScopedUserChannel scoped(channel);
    app_.window->CreateImageWindow(SolidPicture(200), "first.bmp", MakeRGB(255, 255, 255),
                                   MakeRGB(0, 0, 0));
    app_.window->CreateImageWindow(SolidPicture(100), "second.bmp", MakeRGB(255, 255, 255),
                                   MakeRGB(0, 0, 0));
    WhenDialogShows([](TPanoramaForm& form) {
      // Pushing the second picture to the largest plane position makes the glued result too large
      // to allocate.
      form.Images()[1].Position = {kMaxPlanePosition, kMaxPlanePosition};
      QTest::mouseClick(form.btOK(), Qt::LeftButton);
    });
    app_.window->findChild<QAction*>("mnPanorama")->trigger();
    // The failure creates no window.
    QCOMPARE(app_.window->ImageWindowCount(), 2);
    QCOMPARE(channel.Boxes().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(channel.Boxes()[0].text), QString("Out of memory."));
    // Masking the flags compares only the icon bits of the box.
    QCOMPARE(channel.Boxes()[0].flags & kMessageBoxIconMask, unsigned(MB_ICONERROR));
    // The pictures stay with their windows, untouched.
    for (auto* child : app_.window->findChildren<TfrmMDIChild*>()) {
      QCOMPARE(child->Image().Header->biWidth, 100);
      QVERIFY(testing::GetPixel(child->Image(), 99, 79).Red == 200 ||
              testing::GetPixel(child->Image(), 99, 79).Red == 100);
    }
  }

  // Runs two separate cycles against one open window: Cancel first, then OK with nothing checked.
  void CancelAndAnEmptySelectionMakeNothing() {
    app_.window->CreateImageWindow(SolidPicture(200), "first.bmp", MakeRGB(255, 255, 255),
                                   MakeRGB(0, 0, 0));
    auto* action = app_.window->findChild<QAction*>("mnPanorama");
    WhenDialogShows([](TPanoramaForm& form) { form.reject(); });
    action->trigger();
    QCOMPARE(app_.window->ImageWindowCount(), 1);
    WhenDialogShows([](TPanoramaForm& form) {
      // Unchecking the only listed picture leaves an empty selection, so OK also produces nothing.
      form.ListView()->item(0)->setCheckState(Qt::Unchecked);
      QTest::mouseClick(form.btOK(), Qt::LeftButton);
    });
    action->trigger();
    QCOMPARE(app_.window->ImageWindowCount(), 1);
  }

 private:
  testing::MainWindowFixture app_;
};

QTEST_MAIN(PanoramaCommandTest)
#include "PanoramaCommandTest.moc"
