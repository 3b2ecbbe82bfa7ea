/*
 * Tests the region tools of the image window. Mouse drags in a tool mode make colour and reference
 * regions, internal and external areas, the cut rectangle, a zoom marquee, or a colour pick.
 * Region labels, delete commands and popup items follow the lists. WindowFixture owns the mode
 * that the window reads through a pointer, so setting f.mode between drags switches the tool.
 * ScreenMirror rebuilds the screen from only the damaged regions and compares it with a full
 * repaint, so a band or region that leaves a trace is caught.
 */
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

#include "TestPictures.h"
#include "control/Configuration.h"
#include "windows/DrawTool.h"
#include "windows/MDIChild.h"
#include "windows/RegionCommands.h"
#include "windows/RegionLabels.h"
#include "windows/RegionTools.h"

// Lets TRect be used as a QTest data column.
Q_DECLARE_METATYPE(velmora::TRect)

using namespace velmora;
using velmora::testing::MakeCoordinatePicture;
using velmora::testing::MakePicture;

namespace {

// Copies the first three bytes of color into each 24-bit pixel.
TDibImage SolidPicture(int width, int height, TRGBPixel color) {
  TDibImage image = MakePicture(width, height).Release();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) std::memcpy(row + 3 * x, &color, 3);
  }
  return image;
}

// Right and Bottom are exclusive: a one-pixel click region at (40,50) is {40,50,41,51}.
TRect RectOf(const TRefRegion& region) {
  return TRect{region.Left, region.Top, region.Right, region.Bottom};
}

// One image window driven by the mouse in a chosen tool mode.
class WindowFixture {
 public:
  explicit WindowFixture(TDibImage image, int zoom = 1) {
    // The window keeps the address of mode; mode is declared before window, so it outlives the
    // window. The 2000x2000 area lets the picture fit at the chosen zoom.
    window = std::make_unique<TfrmMDIChild>("/pics/regions.bmp", image, &mode);
    window->SetChildAreaSize(QSize(2000, 2000));
    window->Place(QPoint(0, 0));
    window->SetZoom(zoom);
    QCoreApplication::processEvents();
  }

  QWidget* Viewport() const { return window->viewport(); }
  // Assumes the window's tools are a TRegionTools; the cast is unchecked.
  TRegionTools& Tools() const { return static_cast<TRegionTools&>(*window->Tools()); }
  TRefRegionList& Regions() const { return window->Document().Regions; }
  TRefRegionList& Areas() const { return window->Document().Areas; }

  void Move(QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Plain hover moves go through QTest. Moves with a modifier or a held button are built by hand
    // so those states reach the tool.
    if (modifiers == Qt::NoModifier && !held_) {
      QTest::mouseMove(Viewport(), to);
      return;
    }
    // QTest moves carry no modifiers.
    QMouseEvent event(QEvent::MouseMove, QPointF(to), QPointF(Viewport()->mapToGlobal(to)),
                      Qt::NoButton, held_ ? Qt::LeftButton : Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(Viewport(), &event);
  }
  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Moving first puts the hover state at the press point before the press arrives.
    Move(at);
    QTest::mousePress(Viewport(), Qt::LeftButton, modifiers, at);
    held_ = true;
  }
  void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseRelease(Viewport(), Qt::LeftButton, modifiers, at);
    held_ = false;
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(from, modifiers);
    // Passing the midpoint gives the tool at least two moves before the release.
    Move((from + to) / 2, modifiers);
    Move(to, modifiers);
    Release(to, modifiers);
  }
  void Click(QPoint at) { Drag(at, at); }

  TToolMode mode = tmNone;
  std::unique_ptr<TfrmMDIChild> window;

 private:
  // Set between Press and Release so Move reports the left button as held.
  bool held_ = false;
};

// What the screen shows when only the damaged parts are painted again, as
// the platform does: a band that leaves a trace shows up here and not in a
// full repaint.
class ScreenMirror : public QObject {
 public:
  explicit ScreenMirror(QWidget* widget) : widget_(widget) {
    // Starts from a full grab, then tracks every paint region of the widget.
    screen_ = widget->grab().toImage();
    widget->installEventFilter(this);
  }
  void Catch() {
    QCoreApplication::processEvents();
    if (pending_.isEmpty()) return;
    QPainter painter(&screen_);
    // Marks the widget's own repaint during render so eventFilter does not record it as new
    // damage.
    rendering_ = true;
    // Only the pending region is painted, at its own position, so anything outside it keeps its
    // old pixels, just as on screen.
    widget_->render(&painter, pending_.boundingRect().topLeft(), pending_);
    rendering_ = false;
    painted_ += pending_;
    pending_ = QRegion();
  }
  const QImage& Screen() const { return screen_; }
  // Everything painted since the mirror was made.
  const QRegion& Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint && !rendering_)
      pending_ += static_cast<QPaintEvent*>(event)->region();
    // Returns false so the widget still paints normally.
    return false;
  }

 private:
  QWidget* widget_;
  QImage screen_;
  QRegion pending_;
  QRegion painted_;
  bool rendering_ = false;
};

QImage FullRepaint(QWidget* widget) {
  // Converted to RGB32 to match the mirror's image format in comparisons.
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class RegionToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ProgramConfig.AdjustSizeAfterZoom = true;
    ProgramConfig.PromptToSave = false;
    // New colour regions take this collection colour, packed with red in the low byte.
    ProgramConfig.CollectionRed = 10;
    ProgramConfig.CollectionGreen = 20;
    ProgramConfig.CollectionBlue = 30;
  }

  void dragMakesRegionAtZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<TRect>("expected");
    // From client (10, 10) to (30, 21): at z > 1 the pixel under the
    // release point belongs to the region.
    QTest::newRow("1:1") << 1 << TRect{10, 10, 30, 21};
    // At 2:1: 10/2 = 5, and 30/2 + 1 = 16 and 21/2 + 1 = 11. At 4:1: 2, 7 + 1 = 8, 5 + 1 = 6. At
    // 1:2 the points simply double, with no extra pixel.
    QTest::newRow("2:1") << 2 << TRect{5, 5, 16, 11};
    QTest::newRow("4:1") << 4 << TRect{2, 2, 8, 6};
    QTest::newRow("1:2") << -2 << TRect{20, 20, 60, 42};
  }
  void dragMakesRegionAtZoom() {
    QFETCH(int, zoom);
    QFETCH(TRect, expected);
    WindowFixture f(MakeCoordinatePicture(120, 90), zoom);
    f.mode = tmSelectRegion;
    f.Drag(QPoint(10, 10), QPoint(30, 21));
    QCOMPARE(f.Regions().Count(), 1);
    const TRefRegion& region = *f.Regions().Items(0);
    QCOMPARE(RectOf(region), expected);
    QCOMPARE(region.Kind, rkColor);
    QCOMPARE(region.Color, 10u | 20u << 8 | 30u << 16);
    QVERIFY(region.Active);
    QVERIFY(!f.Tools().Dragging);
    QVERIFY(!f.Tools().Tool.IsDragging());
  }

  void secondWhiteRegionReplacesFirst() {
    WindowFixture f(MakeCoordinatePicture(120, 90), 2);
    f.mode = tmSelectRegion;
    // The second white drag replaces the first, so there are still two regions. White sits at
    // index 0 with (40,40)-(60,50) mapped to {20,20,31,26}, and the colour region loses its active
    // state.
    f.Drag(QPoint(100, 100), QPoint(120, 120));
    f.mode = tmRefWhite;
    f.Drag(QPoint(10, 10), QPoint(20, 20));
    f.Drag(QPoint(40, 40), QPoint(60, 50));
    QCOMPARE(f.Regions().Count(), 2);
    const TRefRegion& white = *f.Regions().Items(0);
    QCOMPARE(white.Kind, rkWhite);
    QCOMPARE(RectOf(white), (TRect{20, 20, 31, 26}));
    QVERIFY(white.Active);
    QVERIFY(!f.Regions().Items(1)->Active);
    QCOMPARE(RegionLabel(f.Regions(), white), QString("W"));
  }

  void newRegionRepaintsOnlyItsSurroundings() {
    WindowFixture f(MakeCoordinatePicture(200, 150));
    ScreenMirror mirror(f.Viewport());
    f.mode = tmSelectRegion;
    f.Press(QPoint(10, 10));
    f.Move(QPoint(25, 20));
    mirror.Catch();
    f.Move(QPoint(40, 30));
    f.Release(QPoint(40, 30));
    mirror.Catch();
    QVERIFY(!mirror.Painted().isEmpty());
    // The band from (10,10) to (40,30) repaints only a few pixels around itself, never the whole
    // view.
    QVERIFY(QRect(4, 4, 46, 36).contains(mirror.Painted().boundingRect()));
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
  }

  void wideBandAtFourToOneLeavesNoTrace() {
    WindowFixture f(MakeCoordinatePicture(100, 80), 4);
    f.mode = tmSelectRegion;
    // A colour region is made first so the wide external-area band passes over its outline.
    f.Drag(QPoint(20, 20), QPoint(90, 60));
    f.mode = tmExternalArea;
    ScreenMirror mirror(f.Viewport());
    f.Press(QPoint(50, 100));
    for (const QPoint to : {QPoint(200, 200), QPoint(150, 140), QPoint(230, 120)}) {
      f.Move(to);
      mirror.Catch();
    }
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    SaveForLook(mirror.Screen(), "area-band.png");
    f.Release(QPoint(230, 120));
    mirror.Catch();
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    SaveForLook(mirror.Screen(), "area.png");
  }

  void scrollDuringDragLeavesNoTrace() {
    WindowFixture f(MakeCoordinatePicture(300, 300), 4);
    // The smaller area makes the 4:1 picture scroll, so the band is repainted after a scroll
    // mid-drag.
    f.window->SetChildAreaSize(QSize(400, 300));
    f.window->AdjustWindowSize();
    QCoreApplication::processEvents();
    f.mode = tmCutFragment;
    ScreenMirror mirror(f.Viewport());
    f.Press(QPoint(20, 20));
    f.Move(QPoint(100, 90));
    mirror.Catch();
    f.window->SetVertPosition(40);
    mirror.Catch();
    f.Move(QPoint(120, 100));
    mirror.Catch();
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    f.Release(QPoint(120, 100));
  }

  void replacedWhiteRegionLeavesNoTrace() {
    WindowFixture f(MakeCoordinatePicture(200, 150), -2);
    f.mode = tmRefWhite;
    f.Drag(QPoint(10, 10), QPoint(30, 30));
    QCoreApplication::processEvents();
    ScreenMirror mirror(f.Viewport());
    f.Drag(QPoint(50, 20), QPoint(70, 50));
    mirror.Catch();
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    // (90,60) lies outside both the old and the new white region, so it is never repainted.
    QVERIFY(!mirror.Painted().contains(QPoint(90, 60)));
  }

  void deletingColourRegionRenumbersTheNext() {
    WindowFixture f(MakeCoordinatePicture(160, 90));
    f.mode = tmSelectRegion;
    f.Drag(QPoint(5, 20), QPoint(35, 50));
    f.Drag(QPoint(55, 20), QPoint(85, 50));
    f.Drag(QPoint(105, 20), QPoint(135, 50));
    QCOMPARE(RegionLabel(f.Regions(), *f.Regions().Items(2)), QString("3"));
    // A press on the label of region 2 makes it active and draws nothing.
    f.Drag(QPoint(57, 22), QPoint(80, 40));
    QCOMPARE(f.Regions().Count(), 3);
    QVERIFY(f.Regions().Items(1)->Active);
    QVERIFY(!f.Regions().Items(2)->Active);

    // Deleting region 2 makes the first region active, and the former third is relabelled "2".
    DeleteActiveRegion(*f.window);
    QCOMPARE(f.Regions().Count(), 2);
    QVERIFY(f.Regions().Items(0)->Active);
    QCOMPARE(f.Regions().Items(1)->Left, 105);
    QCOMPARE(RegionLabel(f.Regions(), *f.Regions().Items(1)), QString("2"));
  }

  void labelHitRectangleSetsArrowCursorAndFlags() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    f.mode = tmRefBlack;
    f.Drag(QPoint(30, 30), QPoint(60, 60));
    // (31,31) is on the black region's label and shows the arrow cursor. (29,31) is just left of
    // the region.
    f.Move(QPoint(31, 31));
    QVERIFY(f.Tools().OverRegionLabel);
    QCOMPARE(f.Viewport()->cursor().shape(), Qt::ArrowCursor);
    f.Move(QPoint(29, 31));
    QVERIFY(!f.Tools().OverRegionLabel);
    QVERIFY(!f.Tools().OverAreaLabel);
  }

  void clickMakesOnePixelRegionButNoArea() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    f.mode = tmSelectRegion;
    // At 1:1 a click still makes a one-pixel region, but an area needs extent, so a click makes
    // none.
    f.Click(QPoint(40, 50));
    QCOMPARE(f.Regions().Count(), 1);
    QCOMPARE(RectOf(*f.Regions().Items(0)), (TRect{40, 50, 41, 51}));
    f.mode = tmInternalArea;
    f.Click(QPoint(10, 10));
    QCOMPARE(f.Areas().Count(), 0);
  }

  void ctrlAbandonsTheDrag_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("region") << int(tmSelectRegion);
    QTest::newRow("white") << int(tmRefWhite);
    QTest::newRow("area") << int(tmExternalArea);
  }
  void ctrlAbandonsTheDrag() {
    QFETCH(int, mode);
    WindowFixture f(MakeCoordinatePicture(120, 90), 2);
    f.mode = static_cast<TToolMode>(mode);
    f.Press(QPoint(10, 10));
    f.Move(QPoint(40, 40));
    // Held Ctrl keeps the band where it was.
    f.Move(QPoint(80, 60), Qt::ControlModifier);
    // Ctrl freezes the band at the last unmodified point: client 40 plus one 2-pixel image pixel
    // gives 42. Releasing with Ctrl makes nothing.
    QCOMPARE(f.Tools().Tool.CurrentPoint, QPoint(42, 42));
    f.Release(QPoint(80, 60), Qt::ControlModifier);
    QCOMPARE(f.Regions().Count() + f.Areas().Count(), 0);
    QVERIFY(!f.Tools().Tool.IsDragging());
    QVERIFY(!f.Tools().Dragging);
  }

  void marqueeZoomThreshold_data() {
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("zoom");
    // At 4:1 the band ends one pixel (4 client pixels) past the release.
    QTest::newRow("8 wide: click") << QPoint(44, 44) << 5;
    // From 40, a release at 44 spans 8 client pixels and counts as a click, stepping 4 to 5. A
    // release at 48 spans 12 in either direction and zooms to the marquee.
    QTest::newRow("12 wide: marquee") << QPoint(48, 41) << 16;
    QTest::newRow("12 high: marquee") << QPoint(41, 48) << 16;
  }
  void marqueeZoomThreshold() {
    QFETCH(QPoint, release);
    QFETCH(int, zoom);
    WindowFixture f(MakeCoordinatePicture(120, 90), 4);
    f.mode = tmZoomIn;
    f.Drag(QPoint(40, 40), release);
    QCOMPARE(f.window->Zoom(), zoom);
  }

  void marqueeThresholdAtOneToN() {
    WindowFixture f(MakeCoordinatePicture(400, 300), -4);
    f.mode = tmZoomIn;
    // At 1:4 a 2-pixel drag is a click, so the zoom steps in from -4 to -3.
    f.Drag(QPoint(20, 20), QPoint(22, 22));
    QCOMPARE(f.window->Zoom(), -3);
  }

  void zoomOutClickSteps() {
    WindowFixture f(MakeCoordinatePicture(120, 90), 2);
    f.mode = tmZoomOut;
    f.Click(QPoint(20, 20));
    QCOMPARE(f.window->Zoom(), 1);
    QCOMPARE(f.Regions().Count(), 0);
  }

  void pressOutsidePictureDoesNothing() {
    WindowFixture f(MakeCoordinatePicture(60, 40));
    f.window->resize(200, 150);
    QCoreApplication::processEvents();
    f.mode = tmSelectRegion;
    // The window is larger than the 60x40 picture, so a press at (100,100) lands off the picture
    // and starts no drag.
    f.Drag(QPoint(100, 100), QPoint(20, 20));
    QCOMPARE(f.Regions().Count(), 0);
    QVERIFY(!f.Tools().Dragging);
  }

  void dragIsHeldOnThePicture() {
    WindowFixture f(MakeCoordinatePicture(60, 40));
    f.window->resize(200, 150);
    QCoreApplication::processEvents();
    f.mode = tmRefGray;
    f.Drag(QPoint(50, 30), QPoint(150, 120));
    // A drag that leaves the picture stops at its edge: the end is held at (59,39).
    QCOMPARE(RectOf(*f.Regions().Items(0)), (TRect{50, 30, 59, 39}));
  }

  void areasKeepOneActive() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    f.mode = tmInternalArea;
    f.Drag(QPoint(10, 10), QPoint(50, 50));
    f.mode = tmExternalArea;
    // Areas live in their own list. The newest one is active, and deleting it makes the remaining
    // one active.
    f.Drag(QPoint(60, 10), QPoint(100, 50));
    QCOMPARE(f.Areas().Count(), 2);
    QCOMPARE(f.Areas().Items(0)->Kind, rkInternalArea);
    QCOMPARE(f.Areas().Items(1)->Kind, rkExternalArea);
    QVERIFY(f.Areas().Items(1)->Active);
    QVERIFY(HasAreas(f.window->Document()));

    DeleteActiveArea(*f.window);
    QCOMPARE(f.Areas().Count(), 1);
    QVERIFY(f.Areas().Items(0)->Active);
    DeleteAllAreas(*f.window);
    QVERIFY(!HasAreas(f.window->Document()));
  }

  void cutRectangleSetAndRemovedByClick() {
    WindowFixture f(MakeCoordinatePicture(120, 90), 2);
    f.mode = tmCutFragment;
    f.Drag(QPoint(10, 10), QPoint(50, 30));
    // At 2:1: 5, 5, 50/2 + 1 = 26, 30/2 + 1 = 16. A click at 1:1 then clears the rectangle.
    QCOMPARE(f.window->Document().CutRect, (TRect{5, 5, 26, 16}));
    f.window->SetZoom(1);
    f.Click(QPoint(20, 20));
    QCOMPARE(f.window->Document().CutRect, TRect{});
  }

  void colourFromPictureIsSentNotStored() {
    WindowFixture f(SolidPicture(80, 60, MakeRGB(200, 100, 50)));
    f.mode = tmFromImage;
    QSignalSpy taken(f.window.get(), &TfrmMDIChild::ColorTaken);
    f.Drag(QPoint(10, 10), QPoint(30, 30));
    QCOMPARE(taken.count(), 1);
    // The picked colour is sent packed with red in the low byte, and no region is stored.
    QCOMPARE(taken.at(0).at(0).value<quint32>(), 200u | 100u << 8 | 50u << 16);
    QCOMPARE(f.Regions().Count(), 0);
  }

  void popupItemsFollowTheLists() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    QMenu* menu = f.window->ChildMenu();
    auto item = [menu](const char* name) { return menu->findChild<QAction*>(name); };
    UpdateRegionMenuItems(*f.window);
    // With no regions or areas, the delete items are disabled. Five regions and one area enable
    // all four.
    QVERIFY(!item("mn_DeleteActive")->isEnabled());
    QVERIFY(!item("mn_DeleteAllAreas")->isEnabled());
    f.mode = tmSelectRegion;
    for (int i = 0; i < 5; ++i) f.Drag(QPoint(5 + 20 * i, 10), QPoint(15 + 20 * i, 20));
    f.mode = tmExternalArea;
    f.Drag(QPoint(10, 40), QPoint(40, 70));
    UpdateRegionMenuItems(*f.window);
    QVERIFY(item("mn_DeleteActive")->isEnabled());
    QVERIFY(item("mn_DeleteAll")->isEnabled());
    QVERIFY(item("mn_DeleteActiveArea")->isEnabled());
    QVERIFY(item("mn_DeleteAllAreas")->isEnabled());
    // Delete-all empties the region list; deleting the active area removes the single area.
    item("mn_DeleteAll")->trigger();
    QCOMPARE(f.Regions().Count(), 0);
    item("mn_DeleteActiveArea")->trigger();
    QCOMPARE(f.Areas().Count(), 0);
  }

  void deleteAllRegionsWithoutActiveItemEnds() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    f.mode = tmSelectRegion;
    f.Drag(QPoint(5, 5), QPoint(15, 15));
    f.Drag(QPoint(25, 5), QPoint(35, 15));
    f.Regions().ClearActive();
    // Deleting all regions still works when none of them is active.
    DeleteAllRegions(*f.window);
    QCOMPARE(f.Regions().Count(), 0);
  }

  void autoCorrectionNeedsFileAndMissingReference() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    TImageDocument& document = f.window->Document();
    // Auto correction needs FromFile. It is still allowed with only a white reference but refused
    // once a black one is added too.
    QVERIFY(!CanAutoCorrect(document));
    document.FromFile = true;
    QVERIFY(CanAutoCorrect(document));
    f.mode = tmRefWhite;
    f.Drag(QPoint(5, 5), QPoint(15, 15));
    QVERIFY(CanAutoCorrect(document));
    f.mode = tmRefBlack;
    f.Drag(QPoint(25, 5), QPoint(35, 15));
    QVERIFY(!CanAutoCorrect(document));
  }

  void replaceImageDropsRegionsAndAreas() {
    WindowFixture f(MakeCoordinatePicture(120, 90));
    f.mode = tmSelectRegion;
    f.Drag(QPoint(5, 5), QPoint(15, 15));
    f.mode = tmInternalArea;
    f.Drag(QPoint(25, 5), QPoint(35, 15));
    // A replaced picture drops every region and area.
    f.window->ReplaceImage(MakeCoordinatePicture(50, 50), "New 1");
    QCOMPARE(f.Regions().Count() + f.Areas().Count(), 0);
  }

  void constRectToolMovesFixedRectangle() {
    QWidget canvas;
    canvas.resize(100, 100);
    TConstRectTool tool;
    tool.FixedRect = TRect{10, 10, 30, 20};
    tool.BeginDrag(&canvas, 50, 50);
    tool.DragTo(55, 48);
    tool.DragTo(57, 53);
    TRect spanned;
    // Dragging from (50,50) through (55,48) to (57,53) moves the fixed rectangle by the total
    // offset (7,3). The spanned rectangle runs from the start to the last point.
    tool.EndDrag(spanned);
    QCOMPARE(tool.Offset, QPoint(7, 3));
    QCOMPARE(tool.FixedRect, (TRect{17, 13, 37, 23}));
    QCOMPARE(spanned, (TRect{50, 50, 57, 53}));
  }

  // Regions, both kinds of areas, a cut rectangle and a moving band, painted
  // as the screen would be: only what changed. Saved for a look in
  // $VELMORA_RENDER_DIR.
  void bandAndRegionsLeaveNoTrace() {
    WindowFixture f(MakeCoordinatePicture(200, 150), 2);
    f.mode = tmRefWhite;
    f.Drag(QPoint(20, 20), QPoint(60, 50));
    f.mode = tmSelectRegion;
    f.Drag(QPoint(100, 30), QPoint(150, 70));
    f.Drag(QPoint(200, 30), QPoint(260, 80));
    f.mode = tmInternalArea;
    f.Drag(QPoint(40, 120), QPoint(200, 260));
    f.mode = tmExternalArea;
    f.Drag(QPoint(260, 150), QPoint(360, 250));
    f.mode = tmCutFragment;
    f.Drag(QPoint(10, 100), QPoint(380, 290));
    QCoreApplication::processEvents();

    ScreenMirror mirror(f.Viewport());
    f.mode = tmSelectRegion;
    f.Press(QPoint(230, 110));
    for (const QPoint to : {QPoint(300, 200), QPoint(270, 170), QPoint(320, 140),
                            QPoint(250, 130)}) {
      f.Move(to);
      mirror.Catch();
    }
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    SaveForLook(mirror.Screen(), "band.png");

    f.Release(QPoint(250, 130));
    // After the release, the new active region and the first area are deleted, and the mirror must
    // show only what a full repaint shows.
    DeleteActiveRegion(*f.window);
    f.Areas().SetActive(f.Areas().Items(0));
    DeleteActiveArea(*f.window);
    mirror.Catch();
    QCOMPARE(mirror.Screen().convertToFormat(QImage::Format_RGB32), FullRepaint(f.Viewport()));
    SaveForLook(mirror.Screen(), "after.png");
  }

 private:
  static void SaveForLook(const QImage& image, const char* name) {
    // Saves only when VELMORA_RENDER_DIR is set; otherwise nothing is written.
    const QByteArray folder = qgetenv("VELMORA_RENDER_DIR");
    if (!folder.isEmpty()) image.save(QString::fromLocal8Bit(folder) + "/" + name);
  }
};

QTEST_MAIN(RegionToolsTest)
#include "RegionToolsTest.moc"
