/*
 * Tests TfrmMDIChild, the image window. The areas covered are: the opening zoom that fits the
 * child area, zoom rules and the zoom menu, scroll bars, mappings between client, image, canvas
 * and screen coordinates, pixel reports, painting, tool hookups, the save question on close,
 * captions and the shared cursor. Most windows come from StandaloneWindow, which sets the area
 * size and places the window before events are handled; a few are built inside a real QMdiArea.
 * ProgramConfig is global and persists across slots, so init resets it before each slot, and tests
 * needing other options call SetOptions. Close tests route message boxes to a ScriptedUserChannel
 * and queue each answer before the close that asks.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"
#include "windows/Cursors.h"
#include "windows/MDIChild.h"

using namespace velmora;
using velmora::testing::MakeCoordinatePicture;
using velmora::testing::MakePicture;

namespace {

// A window on its own in an area of the given size, placed at the origin.
std::unique_ptr<TfrmMDIChild> StandaloneWindow(TDibImage image, QSize area,
                                               const std::string& name = "/pics/photo.bmp") {
  // The area size must be set before Place, because the opening zoom is chosen to fit that area.
  auto window = std::make_unique<TfrmMDIChild>(name, image);
  window->SetChildAreaSize(area);
  window->Place(QPoint(0, 0));
  // Handles posted events so sizes and scroll bars are settled before the test reads them.
  QCoreApplication::processEvents();
  return window;
}

// Writes the two global options. They stay set until the next init or SetOptions call.
void SetOptions(bool adjustSize, bool prompt) {
  ProgramConfig.AdjustSizeAfterZoom = adjustSize;
  ProgramConfig.PromptToSave = prompt;
}

// Records what the window hands its tools and marks one canvas pixel.
struct RecordingTools : TImageWindowTools {
  // The log belongs to the test. Each entry is 'd', 'm' or 'u' with the position exactly as the
  // event carries it.
  std::vector<std::pair<char, QPoint>>* events;
  QPoint mark;
  RecordingTools(std::vector<std::pair<char, QPoint>>* log, QPoint canvas)
      : events(log), mark(canvas) {}
  void MouseDown(TfrmMDIChild&, QMouseEvent& e) override {
    events->push_back({'d', e.position().toPoint()});
  }
  void MouseMove(TfrmMDIChild&, QMouseEvent& e) override {
    events->push_back({'m', e.position().toPoint()});
  }
  void MouseUp(TfrmMDIChild&, QMouseEvent& e) override {
    events->push_back({'u', e.position().toPoint()});
  }
  void PaintOver(TfrmMDIChild&, QPainter& painter) override {
    // Paints in the painter's coordinates. The tools test finds this pixel at mark minus the
    // scroll position, so the painter works in canvas coordinates.
    painter.fillRect(QRect(mark, QSize(1, 1)), Qt::magenta);
  }
};

}  // namespace

class ImageWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Runs before every slot, so each test starts with size adjustment and the save prompt both
    // on.
    SetOptions(true, true);
  }

  void opensAtOneToTwoInSmallerArea() {
    auto window = StandaloneWindow(MakePicture(1000, 800).Release(), QSize(700, 500));
    // A 1000x800 picture is too large for 700x500 at 1:1, so zoom -2 (1:2) gives 500x400, which
    // fits. The client then matches the scaled size, and no scroll bar is needed.
    QCOMPARE(window->Zoom(), -2);
    QCOMPARE(window->ScaledWidth(), 500);
    QCOMPARE(window->ScaledHeight(), 400);
    QCOMPARE(window->ClientWidth(), 500);
    QCOMPARE(window->ClientHeight(), 400);
    // "[*]" is Qt's placeholder for the modified mark, and the zoom is shown as a ratio.
    QCOMPARE(window->windowTitle(), QString("photo.bmp[*] (1:2)"));
    QVERIFY(!window->horizontalScrollBar()->isVisible());
  }

  void opensInsideMdiArea() {
    QMdiArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.resize(700, 500);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The window is wrapped in a QMdiSubWindow at the given point. The sub window's size is the
    // client size plus the frame.
    TfrmMDIChild* window = TfrmMDIChild::CreateInArea(
        &area, nullptr, "/pics/photo.bmp", MakePicture(1000, 800).Release(), QPoint(22, 22));
    QCoreApplication::processEvents();
    QCOMPARE(window->Zoom(), -2);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(sub != nullptr);
    QCOMPARE(window->OuterWindow(), static_cast<QWidget*>(sub));
    QVERIFY(window->FrameWidth() > 0);
    QVERIFY(window->FrameHeight() > 0);
    QCOMPARE(sub->pos(), QPoint(22, 22));
    QCOMPARE(sub->size(), QSize(500 + window->FrameWidth(), 400 + window->FrameHeight()));
    QCOMPARE(window->ClientWidth(), 500);
    QCOMPARE(window->ClientHeight(), 400);
    QCOMPARE(sub->windowTitle(), QString("photo.bmp[*] (1:2)"));
  }

  void opensInsideMdiAreaNotShownYet() {
    QMdiArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.resize(700, 500);
    // The zoom is chosen before the area is ever shown, and the client size is correct once it
    // appears.
    TfrmMDIChild* window = TfrmMDIChild::CreateInArea(
        &area, nullptr, "/pics/photo.bmp", MakePicture(1000, 800).Release(), QPoint(0, 0));
    QCOMPARE(window->Zoom(), -2);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(window->ClientWidth(), 500);
    QCOMPARE(window->ClientHeight(), 400);
  }

  void smallPictureOpensAtOneToOne() {
    auto window = StandaloneWindow(MakePicture(300, 200).Release(), QSize(700, 500));
    QCOMPARE(window->Zoom(), 1);
    QCOMPARE(window->windowTitle(), QString("photo.bmp[*] (1:1)"));
  }

  void setZoomNormalisesAndScales_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("scaledWidth");
    // Zooms 0 and -1 become 1, and the range is clamped to ±16. For a 100-pixel width, -3 gives
    // 100/3 = 33 and -16 gives 100/16 = 6, truncated.
    QTest::newRow("0") << 0 << 1 << 100;
    QTest::newRow("-1") << -1 << 1 << 100;
    QTest::newRow("20") << 20 << 16 << 1600;
    QTest::newRow("-40") << -40 << -16 << 6;
    QTest::newRow("-3") << -3 << -3 << 33;
    QTest::newRow("4") << 4 << 4 << 400;
  }
  void setZoomNormalisesAndScales() {
    QFETCH(int, requested);
    QFETCH(int, zoom);
    QFETCH(int, scaledWidth);
    auto window = StandaloneWindow(MakePicture(100, 60).Release(), QSize(700, 500));
    window->SetZoom(requested);
    QCOMPARE(window->Zoom(), zoom);
    QCOMPARE(window->ScaledWidth(), scaledWidth);
  }

  void zoomStepsAndPopupItems() {
    auto window = StandaloneWindow(MakePicture(100, 60).Release(), QSize(700, 500));
    // Stepping out from 1 skips 0 and -1 and lands on -2. Stepping in from -2 returns to 1, and
    // stepping in at 16 stays at 16.
    window->ZoomOutStep();
    QCOMPARE(window->Zoom(), -2);
    window->ZoomInStep();
    QCOMPARE(window->Zoom(), 1);
    window->SetZoom(16);
    window->ZoomInStep();
    QCOMPARE(window->Zoom(), 16);
    QMenu* menu = window->ChildMenu();
    QCOMPARE(menu->objectName(), QString("pum_ChildMenu"));
    // Zoom items are named mnZoomOut_n or mnZoomIn_n with text "1:n". They sit in submenus, so the
    // search is recursive.
    auto* zoomOut8 = menu->findChild<QAction*>("mnZoomOut_8", Qt::FindChildrenRecursively);
    QVERIFY(zoomOut8 != nullptr);
    QCOMPARE(zoomOut8->text(), QString("1:8"));
    zoomOut8->trigger();
    QCOMPARE(window->Zoom(), -8);
    auto* zoomIn1 = menu->findChild<QAction*>("mnZoomIn_1", Qt::FindChildrenRecursively);
    zoomIn1->trigger();
    QCOMPARE(window->Zoom(), 1);
    QVERIFY(menu->findChild<QAction*>("mnCancel") != nullptr);
  }

  void windowFollowsZoomOnlyWhenTheOptionIsOn() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakePicture(200, 100).Release(), QSize(700, 500));
    const QSize before = window->size();
    // With AdjustSizeAfterZoom off, the window keeps its size and only the scroll range grows: 400
    // scaled pixels minus the client width.
    window->SetZoom(2);
    QCOMPARE(window->size(), before);
    QCOMPARE(window->horizontalScrollBar()->maximum(), 400 - window->ClientWidth());
    SetOptions(true, true);
    window->SetZoom(3);
    QCoreApplication::processEvents();
    // With the option on, zoom 3 resizes the window to show the whole 600x300 scaled picture.
    QCOMPARE(window->ClientWidth(), 600);
    QCOMPARE(window->ClientHeight(), 300);
  }

  void scrollRangesAndIncrements() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakePicture(300, 200).Release(), QSize(700, 500));
    window->SetZoom(4);  // 1200 x 800 in a 300 x 200 window
    QCoreApplication::processEvents();
    QVERIFY(window->horizontalScrollBar()->isVisible());
    QVERIFY(window->verticalScrollBar()->isVisible());
    // At 4:1 one scroll step is 12 client pixels; at 1:2 it becomes 3.
    QCOMPARE(window->horizontalScrollBar()->singleStep(), 12);
    QCOMPARE(window->verticalScrollBar()->singleStep(), 12);
    QCOMPARE(window->horizontalScrollBar()->maximum(), 1200 - window->ClientWidth());
    QCOMPARE(window->verticalScrollBar()->maximum(), 800 - window->ClientHeight());
    // The vertical bar takes its width out of the 300-pixel window, so the client width plus the
    // bar equals 300.
    QCOMPARE(window->ClientWidth() + window->verticalScrollBar()->width(), 300);
    window->SetZoom(-2);
    QCoreApplication::processEvents();
    QCOMPARE(window->horizontalScrollBar()->singleStep(), 3);
    QVERIFY(!window->horizontalScrollBar()->isVisible());
    // At 1:2 the picture is 150x100 and fits, so the bar hides and its range drops to 0.
    QCOMPARE(window->horizontalScrollBar()->maximum(), 0);
  }

  void adjustWindowSizeLimitsToTheArea() {
    auto window = StandaloneWindow(MakePicture(300, 200).Release(), QSize(700, 500));
    window->move(100, 50);
    window->SetZoom(4);
    QCoreApplication::processEvents();
    // The window sits at (100,50) in a 700x500 area. Zoom 4 asks for 1200x800, so the size is cut
    // to what remains right of and below the window: 600x450.
    QCOMPARE(window->size(), QSize(600, 450));
    QCOMPARE(window->horizontalScrollBar()->maximum(), 1200 - window->ClientWidth());
  }

  void coordinateMappings() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakePicture(400, 300).Release(), QSize(700, 500));
    window->SetZoom(4);
    // At 4:1, client 9 maps to image 9/4 = 2, and image 2 maps back to client 8, the left edge of
    // that pixel.
    QCOMPARE(window->ClientToImage(QPoint(9, 9)), QPoint(2, 2));
    QCOMPARE(window->ImageToClient(QPoint(2, 2)), QPoint(8, 8));
    window->SetHorzPosition(30);
    window->SetVertPosition(6);
    // With scroll (30,6): (9+30)/4 = 9 and (9+6)/4 = 3. Back the other way: 9*4-30 = 6 and 3*4-6 =
    // 6. Canvas coordinates ignore scrolling: 9*4 = 36 and 3*4 = 12.
    QCOMPARE(window->ClientToImage(QPoint(9, 9)), QPoint(9, 3));
    QCOMPARE(window->ImageToClient(QPoint(9, 3)), QPoint(6, 6));
    QCOMPARE(window->ImageToCanvas(QPoint(9, 3)), QPoint(36, 12));
    // Each corner of the rectangle maps the same way: left (0+30)/4 = 7, top 6/4 = 1, right 38/4 =
    // 9, bottom 14/4 = 3.
    QCOMPARE(window->ClientToImage(TRect{0, 0, 8, 8}), (TRect{7, 1, 9, 3}));
    QVERIFY(window->IsInsideImage(QPoint(0, 0)));
    window->SetZoom(-4);
    // At 1:4, client 9 is image 36. The 400x300 picture fills client 100x75, so IsInsideImage,
    // which takes client points, accepts (99,74) and rejects x = 100.
    QCOMPARE(window->ClientToImage(QPoint(9, 9)), QPoint(36, 36));
    QVERIFY(window->IsInsideImage(QPoint(99, 74)));
    QVERIFY(!window->IsInsideImage(QPoint(100, 10)));
    const QPoint screen = window->ImageToScreen(QPoint(40, 20));
    QCOMPARE(window->ScreenToImage(screen), QPoint(40, 20));
  }

  void centerOnAndZoomToRect() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakePicture(1000, 1000).Release(), QSize(400, 200));
    // At -4 a 1000-pixel height would be 250, which is too tall for 200, so the picture opens at
    // -5.
    QCOMPARE(window->Zoom(), -5);
    window->SetZoom(1);
    QCoreApplication::processEvents();
    const int width = window->ClientWidth();
    const int height = window->ClientHeight();
    // A quarter of the visible part, as wide and as high.
    const TRect quarter{500, 500, 500 + width / 4, 500 + height / 4};
    // A rectangle a quarter of the view wide and high zooms by 4 to fill the view. Its centre
    // lands within one scroll step (12) of the client centre, and the scroll position is a whole
    // number of steps.
    window->ZoomToRect(quarter);
    QCOMPARE(window->Zoom(), 4);
    QCoreApplication::processEvents();
    const QPoint centre((quarter.Left + quarter.Right) / 2, (quarter.Top + quarter.Bottom) / 2);
    const QPoint client = window->ImageToClient(centre);
    QVERIFY(qAbs(client.x() - window->ClientWidth() / 2) < 12);
    QVERIFY(qAbs(client.y() - window->ClientHeight() / 2) < 12);
    QCOMPARE(window->HorzPosition() % 12, 0);

    window->SetZoom(1);
    // A rectangle nearly as large as the view still gives zoom 2. A rectangle with no extent takes
    // the largest zoom, 16.
    window->ZoomToRect(TRect{0, 0, window->ClientWidth() - 2, window->ClientHeight() - 2});
    QCOMPARE(window->Zoom(), 2);
    window->ZoomToRect(TRect{10, 10, 10, 10});  // no extent at all
    QCOMPARE(window->Zoom(), 16);
  }

  void showImageRectScrollsAndZoomsOut() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakePicture(1000, 1000).Release(), QSize(400, 300));
    window->SetZoom(1);
    QCoreApplication::processEvents();
    // Scrolls only as far as needed. A rectangle past the bottom-right ends on the last client
    // pixel, and one to the upper-left starts at the client origin.
    window->ShowImageRect(TRect{900, 800, 950, 850});
    const QPoint bottomRight = window->ImageToClient(QPoint(950, 850));
    QCOMPARE(bottomRight.x(), window->ClientWidth() - 1);
    QCOMPARE(bottomRight.y(), window->ClientHeight() - 1);
    window->ShowImageRect(TRect{10, 20, 60, 70});
    QCOMPARE(window->ImageToClient(QPoint(10, 20)), QPoint(0, 0));
    // The whole 1000x1000 picture fits the 400x300 area only at 1:4.
    window->ShowImageRect(TRect{0, 0, 1000, 1000});
    QCOMPARE(window->Zoom(), -4);
    // Zoomed out, a rectangle that fits at 1:1 is shown so, to the pixel;
    // one that fits only at a half is shown at a half.
    window->ShowImageRect(TRect{301, 401, 351, 451});
    QCOMPARE(window->Zoom(), 1);
    QCOMPARE(window->ClientToImage(window->ImageToClient(QPoint(301, 451))), QPoint(301, 451));
    window->SetZoom(-4);
    // 400x400 is too large at 1:1, so it is shown at 1:2 (200x200).
    window->ShowImageRect(TRect{0, 0, 400, 400});
    QCOMPARE(window->Zoom(), -2);
  }

  void pixelReport_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("24 bits") << 24 << 7 << 5 << 3;
    QTest::newRow("8 bits") << 8 << 200 << 100 << 50;
    QTest::newRow("4 bits") << 4 << 1 << 2 << 3;
  }
  void pixelReport() {
    QFETCH(int, bits);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // Index 1 is (200,100,50) and index 2 is (1,2,3).
    const std::vector<TRGBPixel> palette = {MakeRGB(10, 20, 30), MakeRGB(200, 100, 50),
                                            MakeRGB(1, 2, 3)};
    TDibImage image =
        MakePicture(20, 10, bits, bits == 24 ? std::vector<TRGBPixel>{} : palette).Release();
    // Client (15,11) at zoom 2 is image (7,5), so pixel 7 of row y = 5 is set here. In 24 bits its
    // bytes 21 to 23 are blue, green, red, so the report is red 7, green 5, blue 3. In 8 bits byte
    // 7 holds index 1. In 4 bits pixel 7 is the low nibble of byte 3, holding index 2.
    std::uint8_t* row = DibRow(image, 5);
    if (bits == 24) {
      row[21] = 3;
      row[22] = 5;
      row[23] = 7;
    } else if (bits == 8) {
      row[7] = 1;
    } else {
      row[3] = 0x02;  // pixel 7: the low nibble
    }
    auto window = StandaloneWindow(image, QSize(700, 500));
    window->SetZoom(2);
    QSignalSpy spy(window.get(), &TfrmMDIChild::PixelInfo);
    window->ReportPixel(QPoint(15, 11));
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(args.at(0).toInt(), 7);
    QCOMPARE(args.at(1).toInt(), 5);
    QCOMPARE(args.at(2).toInt(), red);
    QCOMPARE(args.at(3).toInt(), green);
    QCOMPARE(args.at(4).toInt(), blue);
    // Points past the picture emit nothing. The count is 0 because takeFirst already removed the
    // first report.
    window->ReportPixel(QPoint(40, 5));  // right of the picture
    window->ReportPixel(QPoint(15, 25));  // below it
    QCOMPARE(spy.count(), 0);
  }

  void mouseMoveReportsThePixel() {
    // The coordinate picture holds (x, y, x+y) in its low bytes, so at 1:1 red equals the x under
    // the mouse.
    auto window = StandaloneWindow(MakeCoordinatePicture(50, 40), QSize(700, 500));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy spy(window.get(), &TfrmMDIChild::PixelInfo);
    QTest::mouseMove(window->viewport(), QPoint(12, 30));
    // The move is delivered through the event loop, so QTRY_COMPARE waits for the signal.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 12);
    QCOMPARE(spy.first().at(1).toInt(), 30);
    QCOMPARE(spy.first().at(2).toInt(), 12);
  }

  void paintsTheRightPixelsAtEveryZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("1:1") << 1;
    QTest::newRow("4:1") << 4;
    QTest::newRow("16:1") << 16;
    QTest::newRow("1:3") << -3;
  }
  void paintsTheRightPixelsAtEveryZoom() {
    QFETCH(int, zoom);
    SetOptions(false, true);
    auto window = StandaloneWindow(MakeCoordinatePicture(120, 90), QSize(700, 500));
    window->SetZoom(zoom);
    window->SetHorzPosition(7);
    QCoreApplication::processEvents();
    const QImage shot = window->viewport()->grab().toImage();
    // Each sampled client point must show the colour the coordinate picture holds at its mapped
    // image pixel. Points off the picture are skipped.
    for (const QPoint client : {QPoint(0, 0), QPoint(13, 17), QPoint(37, 5)}) {
      const QPoint image = window->ClientToImage(client);
      if (!window->IsInsideImage(client)) continue;
      QCOMPARE(shot.pixel(client) & 0xFFFFFF,
               qRgb(image.x() & 0xFF, image.y() & 0xFF, (image.x() + image.y()) & 0xFF) & 0xFFFFFF);
    }
    // The margin beside a small zoomed-out picture is black.
    if (window->ScaledWidth() < window->ClientWidth())
      QCOMPARE(shot.pixel(window->ClientWidth() - 1, 0) & 0xFFFFFF, 0u);
  }

  void toolsGetTheMouseAndPaintInCanvasCoordinates() {
    SetOptions(false, true);
    auto window = StandaloneWindow(MakeCoordinatePicture(100, 80), QSize(700, 500));
    window->SetZoom(4);
    window->SetHorzPosition(24);
    window->SetVertPosition(12);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    std::vector<std::pair<char, QPoint>> events;
    // The window takes the tools. The mark at canvas (50,40) must appear at client (26,28) after
    // scrolling by (24,12).
    window->SetTools(std::make_unique<RecordingTools>(&events, QPoint(50, 40)));
    QTest::mousePress(window->viewport(), Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseRelease(window->viewport(), Qt::LeftButton, {}, QPoint(5, 6));
    QCOMPARE(events.size(), size_t{2});
    // Tools receive viewport positions unmapped, so (5,6) is passed through even at 4:1 with
    // scrolling.
    QCOMPARE(events[0], std::make_pair('d', QPoint(5, 6)));
    QCOMPARE(events[1], std::make_pair('u', QPoint(5, 6)));
    const QImage shot = window->viewport()->grab().toImage();
    QCOMPARE(shot.pixel(50 - 24, 40 - 12), QColor(Qt::magenta).rgb());
  }

  void closeQuestion() {
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    auto window = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500), "/pics/New 1");
    window->show();
    QSignalSpy save(window.get(), &TfrmMDIChild::SaveRequested);

    // Cancel refuses the close without asking for a save. The question names the full file name.
    channel.QueueAnswer(IDCANCEL);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(channel.Boxes().size(), size_t{1});
    QCOMPARE(channel.Boxes()[0].text, std::string("Save [/pics/New 1] before closing?"));
    QCOMPARE(channel.Boxes()[0].caption, std::string("Velmora 3.72"));
    QCOMPARE(channel.Boxes()[0].flags, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    QCOMPARE(save.count(), 0);

    // Yes closes only once the receiver has saved: an abandoned save keeps
    // the window and its picture.
    channel.QueueAnswer(IDYES);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(save.count(), 1);
    QCOMPARE(save.first().at(0).value<TfrmMDIChild*>(), window.get());

    // The direct connection marks the window saved inside the emit, before close decides, so this
    // Yes closes it.
    connect(window.get(), &TfrmMDIChild::SaveRequested, window.get(),
            [](TfrmMDIChild* w) { w->SetSaved(true); });
    channel.QueueAnswer(IDYES);
    QVERIFY(window->close());
    QCOMPARE(save.count(), 2);
  }

  // No question is asked for a saved window, or when PromptToSave is off. With the prompt on, No
  // closes after one box.
  void closeWithoutQuestion() {
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    auto saved = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    saved->SetSaved(true);
    QVERIFY(saved->FormCloseQuery());
    SetOptions(true, false);
    auto unsaved = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    QVERIFY(unsaved->FormCloseQuery());
    QVERIFY(channel.Boxes().empty());
    SetOptions(true, true);
    channel.QueueAnswer(IDNO);
    QVERIFY(unsaved->FormCloseQuery());
    QCOMPARE(channel.Boxes().size(), size_t{1});
  }

  void cancelKeepsMdiWindowOpen() {
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    TfrmMDIChild* window = TfrmMDIChild::CreateInArea(&area, nullptr, "New 2",
                                                      MakePicture(20, 10).Release(), QPoint(0, 0));
    QPointer<TfrmMDIChild> guard(window);
    channel.QueueAnswer(IDCANCEL);
    // Closing the outer sub window runs the same query, so Cancel keeps the sub window in the
    // area.
    QVERIFY(!window->OuterWindow()->close());
    QCOMPARE(area.subWindowList().size(), 1);
    channel.QueueAnswer(IDNO);
    QVERIFY(window->OuterWindow()->close());
    // QTRY_VERIFY waits, since the child may be deleted later through the event loop.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(area.subWindowList().size(), 0);
  }

  void replaceImage() {
    auto window = StandaloneWindow(MakePicture(1000, 800).Release(), QSize(700, 500));
    window->SetSaved(true);
    // A new picture chooses its zoom afresh (30x20 fits at 1:1), marks the document unsaved and
    // takes the new name.
    window->ReplaceImage(MakePicture(30, 20).Release(), "New 5");
    QCOMPARE(window->Zoom(), 1);
    QCOMPARE(window->ImageWidth(), 30);
    QCOMPARE(window->ImageHeight(), 20);
    QCOMPARE(window->ScaledWidth(), 30);
    QVERIFY(!window->Saved());
    QCOMPARE(window->windowTitle(), QString("New 5[*] (1:1)"));
    QVERIFY(window->isWindowModified());
  }

  // Qt's modified mark follows the saved state; a name that holds the
  // mark's placeholder keeps it as text.
  void captionMarksAChangedPicture() {
    auto window = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    window->SetFileName("/pictures/a[*]b.bmp");
    window->SetSaved(true);
    window->UpdateCaption();
    // A literal "[*]" in the name is doubled so Qt shows it as text. Only the trailing "[*]" is
    // the modified mark.
    QCOMPARE(window->windowTitle(), QString("a[*][*]b.bmp[*] (1:1)"));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->ShownCaption(), QString("a[*]b.bmp (1:1)"));
    window->SetSaved(false);
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->ShownCaption(), QString("a[*]b.bmp* (1:1)"));
  }

  void documentDefaults() {
    auto window = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    // A new document has a white white point and a black black point, is unsaved, is not from a
    // file, and has an empty CutRect.
    QCOMPARE(window->Document().WhitePoint, MakeRGB(255, 255, 255));
    QCOMPARE(window->Document().BlackPoint, MakeRGB(0, 0, 0));
    QVERIFY(!window->Saved());
    QVERIFY(!window->FromFile());
    QCOMPARE(window->Document().CutRect, TRect{});
  }

  void classCursorIsSharedByAllWindows() {
    auto first = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    auto second = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    // The cursor is set for the class, so it reaches existing windows and ones made later;
    // SetStdCursor returns them all to the arrow.
    TfrmMDIChild::SetModeCursor("CROSSW");
    const QPoint hot = NamedCursor("CROSSW").hotSpot();
    QCOMPARE(first->viewport()->cursor().hotSpot(), hot);
    QCOMPARE(second->viewport()->cursor().hotSpot(), hot);
    QVERIFY(!first->viewport()->cursor().pixmap().isNull());
    auto third = StandaloneWindow(MakePicture(20, 10).Release(), QSize(700, 500));
    QCOMPARE(third->viewport()->cursor().hotSpot(), hot);
    TfrmMDIChild::SetStdCursor();
    QCOMPARE(first->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(third->viewport()->cursor().shape(), Qt::ArrowCursor);
  }
};

QTEST_MAIN(ImageWindowTest)
#include "ImageWindowTest.moc"
