/*
 * Drives the panorama dialog through Qt Test, using tagged synthetic pictures and one photograph.
 * The checks cover listing and stacking, tick boxes, arrow-key moves and Ctrl+arrow trims, the
 * hand, frame and zoom tools, gluing the plane into one image, recording and playing back pointer
 * positions, scrolling, and help. FormFixture owns the pictures and hands the dialog entries that
 * point into them. It shows the dialog, records the zoom it chose and resets it to 1:1. Most
 * checks compare the painted canvas with ExpectedPlanePixel over a grid, so drawing at every zoom
 * and scroll must agree with the order and frames held in Images().
 */
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <vector>

#include "PlaneTestSupport.h"
#include "control/ui/HelpHook.h"
#include "imaging/PictureFiles.h"
#include "panorama/Panorama.h"
#include "panorama/PanoramaCompose.h"

using namespace velmora;
using velmora::testing::ExpectedPlanePixel;
using velmora::testing::MakeTaggedPicture;
using velmora::testing::PixelAt;

namespace {

// Opaque white as QImage::pixel returns it: the colour expected where no included picture covers
// the plane.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A dialog on pictures it borrows, as the main window hands them over.
struct FormFixture {
  // Each picture gets the tag byte 100 + i so a pixel shows where it came from. The holders live
  // in pictures for as long as the dialog, because the entries only point at them.
  explicit FormFixture(const std::vector<QSize>& sizes) {
    std::vector<TPanoramaEntry> entries;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      pictures.emplace_back(MakeTaggedPicture(sizes[i].width(), sizes[i].height(),
                                              static_cast<std::uint8_t>(100 + i)));
      entries.push_back({"picture" + std::to_string(i) + ".bmp", pictures.back().Get()});
    }
    Open(entries);
  }
  explicit FormFixture(const std::vector<TPanoramaEntry>& entries) { Open(entries); }

  void Open(const std::vector<TPanoramaEntry>& entries) {
    // Each Open builds a new dialog, so a second call would drop the first dialog together with
    // its state.
    form = std::make_unique<TPanoramaForm>();
    form->SetImages(entries);
    form->show();
    // The zoom is read only after the window is exposed, since the dialog picks its first zoom
    // when shown. 1:1 then makes client and plane scales equal for the tests.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    shownZoom = form->Zoom();
    form->SetPanoramaZoom(1);
  }

  QWidget* Canvas() const { return form->CanvasViewport(); }
  // Looks a picture up by its list index rather than its stacking place, because bringing a
  // picture forward reorders Images().
  TPanoramaImage& Image(int index) {
    return form->Images()[FindByIndex(form->Images(), index)];
  }
  QPoint ClientOf(int x, int y) const { return form->PanoramaToClient(QPoint(x, y)); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Keys go to the list widget, which holds focus; the arrow tests check that the dialog acts on
    // them.
    QTest::keyClick(form->ListView(), static_cast<Qt::Key>(key), modifiers);
  }
  // Press, a move halfway, the final move, then release, so tools that act on motion see an
  // intermediate step.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Canvas(), (from + to) / 2);
    QTest::mouseMove(Canvas(), to);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, to);
  }
  // The canvas as drawn, checked against the plane at a grid of points.
  int WrongCanvasPixels() {
    // grab() paints the widget anew into an image, so this checks the paint code rather than what
    // the screen now holds. Every third pixel on each axis keeps the check short.
    const QImage shown = Canvas()->grab().toImage();
    int wrong = 0;
    for (int y = 0; y < shown.height(); y += 3)
      for (int x = 0; x < shown.width(); x += 3) {
        const QPoint p = form->ClientToPanorama(QPoint(x, y));
        if (shown.pixel(x, y) != ExpectedPlanePixel(form->Images(), p.x(), p.y(), kWhite)) ++wrong;
      }
    return wrong;
  }

  // The canvas as the screen shows it now (not painted anew), checked
  // against the plane except on the outline of `band` (2 pixels wide).
  int WrongShownPixels(const QRect& band) {
    // Grabs the real window area under the canvas, so stale pixels left by a partial update show
    // up.
    const QPoint at = Canvas()->mapTo(form.get(), QPoint(0, 0));
    const QImage shown =
        form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), Canvas()->width(), Canvas()->height())
            .toImage();
    const QRect outer = band.adjusted(-2, -2, 2, 2);
    // The skipped ring runs from 2 pixels outside band to 3 inside it; for a 100-wide band that is
    // columns -2..2 and 97..101 at each side.
    const QRect inner = band.adjusted(3, 3, -3, -3);
    int wrong = 0;
    for (int y = 0; y < shown.height(); y += 2)
      for (int x = 0; x < shown.width(); x += 2) {
        // A null band skips nothing, so the whole canvas must match.
        if (!band.isNull() && outer.contains(x, y) && !inner.contains(x, y)) continue;
        const QPoint p = form->ClientToPanorama(QPoint(x, y));
        if (shown.pixel(x, y) != ExpectedPlanePixel(form->Images(), p.x(), p.y(), kWhite)) ++wrong;
      }
    return wrong;
  }

  std::vector<DibHolder> pictures;
  std::unique_ptr<TPanoramaForm> form;
  // The zoom the dialog chose when it was shown.
  int shownZoom = 0;
};

// SetImages staggers pictures 20 plane pixels apart, so three 100 by 80 pictures give bounds of
// 140 by 120.
std::vector<QSize> ThreePictures() { return {QSize(100, 80), QSize(100, 80), QSize(100, 80)}; }

QPoint ScreenCentre(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

}  // namespace

class PanoramaFormTest : public QObject {
  Q_OBJECT

 private slots:
  void SetImagesPlacesListsAndShows();
  void ModesCursorsAndStatus();
  void UntickingTheFirstPicture();
  void ArrowKeysMoveTheActivePicture_data();
  void ArrowKeysMoveTheActivePicture();
  void CtrlArrowsTrimTheActivePicture();
  void HandDragMovesAndStopsAtTheOrigin();
  void HandDragFromBehindLeavesNoTrail();
  void FrameOneBringsAPictureToTheFront();
  void FrameAllCropsOnStart();
  void ZoomTools();
  void CanvasShowsThePlaneAtEveryZoom();
  void GluesTwoHalvesOfAPhotographBack();
  void RecordAndPlayBackPoints();
  void PlaybackRestoresOnlyReducedZooms();
  void EnsureVisibleScrolls();
  void HelpButtonOpensTopic14();
};

void PanoramaFormTest::SetImagesPlacesListsAndShows() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  QCOMPARE(form.ImageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const TPanoramaImage& image = form.Images()[i];
    QCOMPARE(image.Index, i);
    // Picture i lies at (20i, 20i), in list order.
    QCOMPARE(image.Position, (TPlanePoint{20 * i, 20 * i}));
    QCOMPARE(image.Frame, (TRect{0, 0, 100, 80}));
    QVERIFY(image.Included);
    QListWidgetItem* item = form.ListView()->item(i);
    QCOMPARE(item->text(), QString("picture%1.bmp").arg(i));
    QCOMPARE(item->checkState(), Qt::Checked);
    QCOMPARE(item->icon().pixmap(32, 32).size(), QSize(32, 32));
  }
  // The last picture at (40, 40) plus 100 by 80 reaches (140, 120).
  QCOMPARE(form.GetBounds(), (TRect{0, 0, 140, 120}));
  QCOMPARE(form.BoundsRight(), 140);
  // Shown: the hand tool, and the first zoom from the ratio of the bounds
  // to the canvas (here below 1 with a fraction above 0.1: 1:2).
  QCOMPARE(form.PanoramaMode(), pnHand);
  QVERIFY(form.ModeButton(pnHand)->isChecked());
  const double m = std::max(140.0 / f.Canvas()->width(), 120.0 / f.Canvas()->height());
  QVERIFY(m > 0.1 && m < 1);
  // Negative zooms are reductions: -2 is the 1:2 shown in captions.
  QCOMPARE(f.shownZoom, -2);
  QCOMPARE(form.windowTitle(), QString("Panorama (1:1)"));
  QCOMPARE(f.WrongCanvasPixels(), 0);
  // The bars show the active picture: the first one, whole.
  QCOMPARE(form.HorzTrackSizeBar()->StartPosition(), 0);
  QCOMPARE(form.HorzTrackSizeBar()->Range(), 100);
  // Range is the picture width and Border2 its last column: 100 and 99.
  QCOMPARE(form.HorzTrackSizeBar()->Border2(), 99);
  QCOMPARE(form.VertTrackSizeBar()->Range(), 80);
  // Position 0 of the bars is the canvas's client origin.
  const QPoint canvasOrigin = f.Canvas()->mapToGlobal(QPoint(0, 0));
  TTrackSizeBar* horz = form.HorzTrackSizeBar();
  QCOMPARE(horz->mapToGlobal(QPoint(horz->Origin(), 0)).x(), canvasOrigin.x());
  QCOMPARE(form.VertTrackSizeBar()->mapToGlobal(QPoint(0, 0)).y(), canvasOrigin.y());
  // A 1:3 caption.
  form.SetPanoramaZoom(-3);
  QCOMPARE(form.windowTitle(), QString("Panorama (1:3)"));
  form.SetPanoramaZoom(4);
  QCOMPARE(form.windowTitle(), QString("Panorama (4:1)"));
  // Requests beyond the smallest zoom are clamped to -16.
  form.SetPanoramaZoom(-40);
  QCOMPARE(form.Zoom(), -16);
}

void PanoramaFormTest::ModesCursorsAndStatus() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  const QString move =
      "Use ARROW keys to move the active image; Use Ctrl + ARROW keys to resize the active image";
  std::vector<QImage> cursors;
  // Each button sets the mode, the status text and a bitmap cursor; every cursor image must differ
  // from the ones before it.
  for (TPanoramaMode mode : {pnZoomIn, pnZoomOut, pnHand, pnFrameOne, pnFrameAll}) {
    QTest::mouseClick(form.ModeButton(mode), Qt::LeftButton);
    QCOMPARE(form.PanoramaMode(), mode);
    QCOMPARE(form.StatusText(), mode == pnFrameAll ? QString("Use Ctrl + ARROW keys to frame all images") : move);
    const QCursor cursor = f.Canvas()->cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    const QImage image = cursor.pixmap().toImage();
    QVERIFY(!image.isNull());
    for (const QImage& other : cursors) QVERIFY(image != other);
    cursors.push_back(image);
  }
  QCOMPARE(form.ModeButton(pnHand)->toolTip(), QString("Hand tool: move and frame one image"));
  QCOMPARE(form.ModeButton(pnFrameOne)->toolTip(), QString("Frame one image"));
  QCOMPARE(form.ModeButton(pnFrameAll)->toolTip(), QString("Frame all images"));
  // 1:1 keeps the mode.
  form.SetPanoramaZoom(-4);
  QTest::mouseClick(form.findChild<QToolButton*>("tbZoom1to1"), Qt::LeftButton);
  QCOMPARE(form.Zoom(), 1);
  // pnFrameAll was the last mode clicked, and the 1:1 button leaves it.
  QCOMPARE(form.PanoramaMode(), pnFrameAll);
}

void PanoramaFormTest::UntickingTheFirstPicture() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  // Unticking sends picture 0 to the back of Images() and out of the bounds, which now start at
  // picture 1's (20, 20).
  form.ListView()->item(0)->setCheckState(Qt::Unchecked);
  QCOMPARE(form.Images().back().Index, 0);
  QVERIFY(!form.Images().back().Included);
  QCOMPARE(form.Images().front().Index, 1);
  QCOMPARE(form.GetBounds(), (TRect{20, 20, 140, 120}));
  QCoreApplication::processEvents();
  QCOMPARE(f.WrongCanvasPixels(), 0);
  // Plane (5, 5) was the first picture's alone: now white.
  QCOMPARE(f.Canvas()->grab().toImage().pixel(f.ClientOf(5, 5)), kWhite);
  TDibImage glued;
  // Only ticked pictures are glued: (20,20)-(140,120) is 120 by 100. Picture 1 is on top there, so
  // its tag 101 sits in the low byte of pixel (0,0).
  QCOMPARE(form.BuildPanorama(glued), int(kPanoramaDone));
  // The holder takes the glued buffer so it is freed when the test ends.
  DibHolder result(glued);
  QCOMPARE(glued.Header->biWidth, 120);
  QCOMPARE(glued.Header->biHeight, 100);
  QCOMPARE(PixelAt(glued, 0, 0) & 0xFF, 101u);
  // Ticked again it comes back on top.
  form.ListView()->item(0)->setCheckState(Qt::Checked);
  QCOMPARE(form.Images().front().Index, 0);
  QCOMPARE(form.GetBounds(), (TRect{0, 0, 140, 120}));
}

void PanoramaFormTest::ArrowKeysMoveTheActivePicture_data() {
  // Each row gives a zoom and how many plane pixels one arrow press moves: 4 at 1:4 and 1 at 4:1.
  QTest::addColumn<int>("zoom");
  QTest::addColumn<int>("step");
  QTest::newRow("1:1") << 1 << 1;
  QTest::newRow("1:4") << -4 << 4;
  QTest::newRow("4:1") << 4 << 1;
}

void PanoramaFormTest::ArrowKeysMoveTheActivePicture() {
  QFETCH(int, zoom);
  QFETCH(int, step);
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  form.SetPanoramaZoom(zoom);
  // The first picture lies at the origin: Left and Up change nothing.
  f.Key(Qt::Key_Left);
  f.Key(Qt::Key_Up);
  QCOMPARE(f.Image(0).Position, (TPlanePoint{0, 0}));
  f.Key(Qt::Key_Right);
  f.Key(Qt::Key_Down);
  f.Key(Qt::Key_Down);
  // One Right and two Downs from the origin.
  QCOMPARE(f.Image(0).Position, (TPlanePoint{step, 2 * step}));
  f.Key(Qt::Key_Left);
  // Left takes x from step back to 0.
  QCOMPARE(f.Image(0).Position, (TPlanePoint{0, 2 * step}));
  // The list keeps its current row: the keys went to the dialog.
  QCOMPARE(form.ListView()->currentRow(), 0);
  // In frame-all mode the arrows move nothing.
  form.SetPanoramaMode(pnFrameAll);
  f.Key(Qt::Key_Right);
  // The mode check comes before any move, so the position stays (0, 2*step).
  QCOMPARE(f.Image(0).Position, (TPlanePoint{0, 2 * step}));
}

void PanoramaFormTest::CtrlArrowsTrimTheActivePicture() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  // The thumb sits on the second border: Ctrl + Left pulls the right edge in.
  f.Key(Qt::Key_Left, Qt::ControlModifier);
  f.Key(Qt::Key_Left, Qt::ControlModifier);
  // Two presses pull Right from 100 to 98.
  QCOMPARE(f.Image(0).Frame, (TRect{0, 0, 98, 80}));
  // With the vertical thumb on its second border, Ctrl+Up pulls Bottom from 80 to 79.
  f.Key(Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(f.Image(0).Frame, (TRect{0, 0, 98, 79}));
  // Back out to the far edge, and no further.
  for (int i = 0; i < 5; ++i) f.Key(Qt::Key_Right, Qt::ControlModifier);
  QCOMPARE(f.Image(0).Frame.Right, 100);
  // A press in the picture's left half puts the thumb on the first border.
  QTest::mouseClick(f.Canvas(), Qt::LeftButton, Qt::NoModifier, f.ClientOf(10, 10));
  QCOMPARE(form.HorzTrackSizeBar()->ThumbSide(), TTrackSizeBar::thsBorder1);
  QCOMPARE(form.VertTrackSizeBar()->ThumbSide(), TTrackSizeBar::thsBorder1);
  f.Key(Qt::Key_Right, Qt::ControlModifier);
  f.Key(Qt::Key_Down, Qt::ControlModifier);
  // Right moves Left in to 1 and Down moves Top in to 1; Right and Bottom keep 100 and 79.
  QCOMPARE(f.Image(0).Frame, (TRect{1, 1, 100, 79}));
  QCoreApplication::processEvents();
  QCOMPARE(f.WrongCanvasPixels(), 0);
  // At 4:1 one step is one picture pixel.
  form.SetPanoramaZoom(4);
  f.Key(Qt::Key_Right, Qt::ControlModifier);
  // Left goes from 1 to 2.
  QCOMPARE(f.Image(0).Frame.Left, 2);
}

void PanoramaFormTest::HandDragMovesAndStopsAtTheOrigin() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  // The third picture shows alone at (130, 110): it comes to the front.
  f.Drag(f.ClientOf(130, 110), f.ClientOf(160, 120));
  QCOMPARE(form.Images().front().Index, 2);
  // The drag of (30, 10) moves picture 2 from (40, 40) to (70, 50), and the bounds grow to 170 by
  // 130.
  QCOMPARE(f.Image(2).Position, (TPlanePoint{70, 50}));
  QCOMPARE(form.GetBounds(), (TRect{0, 0, 170, 130}));
  QCoreApplication::processEvents();
  QCOMPARE(f.WrongCanvasPixels(), 0);
  // Dragged far up and left it stops at the origin.
  f.Drag(f.ClientOf(100, 100), f.ClientOf(0, 0) - QPoint(50, 50));
  QCOMPARE(f.Image(2).Position, (TPlanePoint{0, 0}));
  // A press beside every picture moves nothing.
  f.Drag(f.ClientOf(165, 5), f.ClientOf(175, 15));
  QCOMPARE(f.Image(2).Position, (TPlanePoint{0, 0}));
  QCOMPARE(f.Image(0).Position, (TPlanePoint{0, 0}));
  // At 1:2 a drag of 10 client pixels moves 20 plane pixels.
  form.SetPanoramaZoom(-2);
  const QPoint at = f.ClientOf(50, 50);
  f.Drag(at, at + QPoint(10, 5));
  // (10, 5) client pixels at 1:2 is (20, 10) plane pixels, added to (0, 0).
  QCOMPARE(f.Image(2).Position, (TPlanePoint{20, 10}));
}

// A picture pressed where it shows from behind the others comes to the
// front whole at once: at no moment of the drag does the screen show
// strips of it along the band's trail, nor the old order.
void PanoramaFormTest::HandDragFromBehindLeavesNoTrail() {
  FormFixture f(ThreePictures());
  QCoreApplication::processEvents();
  // Picture 0 ends at x 100, so picture 1 is topmost at (110, 90) though picture 0 covers part of
  // it.
  const QPoint from = f.ClientOf(110, 90);
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::NoModifier, from);
  // The press alone already brings picture 1 to the front.
  QCOMPARE(f.form->Images().front().Index, 1);
  // Picture 1's client rectangle; QRect's bottom-right is inclusive, hence the -1.
  const QRect framed(f.ClientOf(20, 20), f.ClientOf(120, 100) - QPoint(1, 1));
  for (const QPoint step : {QPoint(0, 0), QPoint(7, 3), QPoint(15, 9), QPoint(24, 12)}) {
    QTest::mouseMove(f.Canvas(), from + step);
    QCoreApplication::processEvents();
    // The outline follows the pointer; everything off its ring must match the plane as Images()
    // holds it at that moment.
    QCOMPARE(f.WrongShownPixels(framed.translated(step)), 0);
  }
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::NoModifier, from + QPoint(24, 12));
  QCoreApplication::processEvents();
  // After release no outline remains, so the whole canvas must match.
  QCOMPARE(f.WrongShownPixels(QRect()), 0);
}

void PanoramaFormTest::FrameOneBringsAPictureToTheFront() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  form.SetPanoramaMode(pnFrameOne);
  // In frame-one mode the drag brings picture 1 to the front and selects its row, but leaves its
  // position at (20, 20).
  f.Drag(f.ClientOf(110, 90), f.ClientOf(130, 95));
  QCOMPARE(form.Images().front().Index, 1);
  QCOMPARE(f.Image(1).Position, (TPlanePoint{20, 20}));
  QCOMPARE(form.ListView()->currentRow(), 1);
  QCoreApplication::processEvents();
  QCOMPARE(f.WrongCanvasPixels(), 0);
  // The horizontal bar starts at picture 1's left edge in client pixels.
  QCOMPARE(form.HorzTrackSizeBar()->StartPosition(), f.ClientOf(20, 0).x());
  // Choosing a picture in the list brings it up as well.
  form.ListView()->setCurrentRow(2);
  QCOMPARE(form.Images().front().Index, 2);
}

void PanoramaFormTest::FrameAllCropsOnStart() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  form.SetPanoramaMode(pnFrameAll);
  // The common frame starts as the full bounds, and the bar spans its 140 pixels.
  QCOMPARE(form.GetCommonFrame(), (TRect{0, 0, 140, 120}));
  QCOMPARE(form.HorzTrackSizeBar()->Range(), 140);
  // A press in the left half of the common frame: the left edge moves.
  QTest::mouseClick(f.Canvas(), Qt::LeftButton, Qt::NoModifier, f.ClientOf(10, 60));
  // Thirty presses move the left edge from 0 to 30.
  for (int i = 0; i < 30; ++i) f.Key(Qt::Key_Right, Qt::ControlModifier);
  QCOMPARE(form.CommonFrameRect(), (TRect{30, 0, 140, 120}));
  QCoreApplication::processEvents();
  // Only the common frame shows.
  const QImage shown = f.Canvas()->grab().toImage();
  // (10, 10) is outside the cropped frame, so it shows white.
  QCOMPARE(shown.pixel(f.ClientOf(10, 10)), kWhite);
  // Picture 0 is on top at (35, 10), so the canvas shows its own pixel there.
  QCOMPARE(shown.pixel(f.ClientOf(35, 10)), PixelAt(f.pictures[0].Get(), 35, 10));
  QTest::mouseClick(form.btOK(), Qt::LeftButton);
  QCOMPARE(form.result(), int(QDialog::Accepted));
  // On OK the common frame is cut into each picture in its own coordinates: 30 - 0 = 30 and 30 -
  // 20 = 10. For picture 2, 30 - 40 would be negative, so 0.
  QCOMPARE(f.Image(0).Frame, (TRect{30, 0, 100, 80}));
  QCOMPARE(f.Image(1).Frame, (TRect{10, 0, 100, 80}));
  QCOMPARE(f.Image(2).Frame, (TRect{0, 0, 100, 80}));
  TDibImage glued;
  QCOMPARE(form.BuildPanorama(glued), int(kPanoramaDone));
  DibHolder result(glued);
  // 140 - 30 = 110.
  QCOMPARE(glued.Header->biWidth, 110);
}

void PanoramaFormTest::ZoomTools() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  form.SetPanoramaMode(pnZoomIn);
  // A click zooms in one step.
  QTest::mouseClick(f.Canvas(), Qt::LeftButton, Qt::NoModifier, f.ClientOf(50, 40));
  // One click zooms from 1:1 to 2:1.
  QCOMPARE(form.Zoom(), 2);
  // A marquee zooms to it.
  form.SetPanoramaZoom(1);
  f.Drag(f.ClientOf(10, 10), f.ClientOf(40, 30));
  // A 30 by 20 marquee gives at least 4:1.
  QVERIFY(form.Zoom() >= 4);
  // Empty rectangles never divide by zero.
  form.SetPanoramaZoom(1);
  form.ZoomToRect(TRect{20, 20, 20, 20});
  QVERIFY(form.Zoom() >= 2);
  form.ZoomToRect(TRect{20, 20, 20, 60});
  // A rectangle with zero width still yields a zoom inside the -16..16 range.
  QVERIFY(form.Zoom() >= -16 && form.Zoom() <= 16);
  form.SetPanoramaMode(pnZoomOut);
  form.SetPanoramaZoom(1);
  QTest::mouseClick(f.Canvas(), Qt::LeftButton, Qt::NoModifier, f.ClientOf(50, 40));
  // One step out from 1:1 is 1:2.
  QCOMPARE(form.Zoom(), -2);
  // The line step is 3 at 1:2 and 15 at 5:1.
  QCOMPARE(form.CanvasWindow()->horizontalScrollBar()->singleStep(), 3);
  form.SetPanoramaZoom(5);
  QCOMPARE(form.CanvasWindow()->horizontalScrollBar()->singleStep(), 15);
  // The scroll maximum is the scaled bounds width plus the margin minus the viewport width, never
  // below 0.
  QCOMPARE(form.CanvasWindow()->horizontalScrollBar()->maximum(),
           std::max(0, 5 * 140 + kCanvasMargin - f.Canvas()->width()));
}

void PanoramaFormTest::CanvasShowsThePlaneAtEveryZoom() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  // A trimmed frame on the middle picture checks that only frame pixels are drawn.
  f.Image(1).Frame = TRect{5, 3, 90, 77};
  for (int zoom : {1, 2, 3, 7, -2, -3, -16}) {
    form.SetPanoramaZoom(zoom);
    // At zooms above 2:1 a scroll of 37 checks drawing with an offset.
    form.CanvasWindow()->horizontalScrollBar()->setValue(zoom > 2 ? 37 : 0);
    QCoreApplication::processEvents();
    QVERIFY2(f.WrongCanvasPixels() == 0, qPrintable(QString::number(zoom)));
  }
}

void PanoramaFormTest::GluesTwoHalvesOfAPhotographBack() {
  TOpenedPicture photo;
  // PANORAMA_TESTDATA is the build-time folder of test pictures.
  QVERIFY(ReadPictureFile(PANORAMA_TESTDATA "/coffee.jpg", {}, photo));
  DibHolder original(photo.Image);
  const int width = photo.Image.Header->biWidth;
  const int height = photo.Image.Header->biHeight;
  // Two overlapping halves: columns 0..359 and 240..599.
  const int half = width * 6 / 10;
  const int offset = width - half;
  TDibImage left, right;
  // Composing one picture with a frame yields just that cropped part.
  QCOMPARE(ComposePanorama({TPanoramaImage{"", photo.Image, {}, {0, 0, half, height}, true, 0}},
                           left),
           int(kPanoramaDone));
  QCOMPARE(ComposePanorama(
               {TPanoramaImage{"", photo.Image, {}, {offset, 0, width, height}, true, 0}}, right),
           int(kPanoramaDone));
  DibHolder leftHolder(left), rightHolder(right);
  // SetImages puts the halves at (0, 0) and (20, 20).
  FormFixture f(std::vector<TPanoramaEntry>{{"left.jpg", left}, {"right.jpg", right}});
  TPanoramaForm& form = *f.form;
  // The right half to the front and to its true place with the keys.
  form.ListView()->setCurrentRow(1);
  QCOMPARE(form.Images().front().Index, 1);
  QTest::mouseClick(form.findChild<QToolButton*>("tbZoom1to1"), Qt::LeftButton);
  // offset - 20 Right presses and 20 Up presses take the right half from (20, 20) to (offset, 0).
  for (int i = 20; i < offset; ++i) f.Key(Qt::Key_Right);
  for (int i = 0; i < 20; ++i) f.Key(Qt::Key_Up);
  QCOMPARE(f.Image(1).Position, (TPlanePoint{offset, 0}));
  QTest::mouseClick(form.btOK(), Qt::LeftButton);
  TDibImage glued;
  QCOMPARE(form.BuildPanorama(glued), int(kPanoramaDone));
  DibHolder result(glued);
  QCOMPARE(glued.Header->biWidth, width);
  QCOMPARE(glued.Header->biHeight, height);
  const int stride = DibImageRowStride(*glued.Header);
  for (int y = 0; y < height; ++y)
    QVERIFY2(std::memcmp(DibRow(glued, y), DibRow(photo.Image, y), 3 * width) == 0,
             qPrintable(QString("row %1").arg(y)));
  QCOMPARE(DibImageRowStride(*photo.Image.Header), stride);
}

void PanoramaFormTest::RecordAndPlayBackPoints() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  struct Probe {
    const char* name;
    QPoint screen;
    int anchor;
  };
  TTrackSizeBar* horz = form.HorzTrackSizeBar();
  TTrackSizeBar* vert = form.VertTrackSizeBar();
  // Each probe is a screen point in one part of the dialog and the anchor code RecordPoint should
  // store for it.
  const std::vector<Probe> probes = {
      {"Start", ScreenCentre(form.btOK()), paButtonPanel},
      {"list", form.ListView()->mapToGlobal(QPoint(5, 5)), paListView},
      {"canvas", f.Canvas()->mapToGlobal(f.ClientOf(60, 50)), paCanvas},
      {"vertical arrows", ScreenCentre(vert->UpDown()), paBottomLeft},
      {"vertical thumb", vert->mapToGlobal(vert->ThumbRect().center()), paVertThumb},
      {"horizontal arrows", ScreenCentre(horz->UpDown()), paTopRight},
      {"horizontal thumb", horz->mapToGlobal(horz->ThumbRect().center()), paHorzThumb},
      {"status bar", ScreenCentre(form.StatusBar()), paBottomLeft},
      {"tool panel", form.mapToGlobal(QPoint(200, 5)), paTopLeft},
  };
  for (const Probe& probe : probes) {
    std::array<std::uint8_t, 20> data{};
    // Bytes RecordPoint does not write keep 0xEE, so byte 8 shows what it leaves alone.
    data.fill(0xEE);
    std::uint8_t scaleX = 1, scaleY = 1;
    QPoint stored;
    // The scale flags are passed Y first, then X.
    form.RecordPoint(probe.screen, stored, data, scaleY, scaleX);
    QVERIFY2(data[0] == probe.anchor, probe.name);
    QCOMPARE(data[1], std::uint8_t{0});
    std::int32_t zoom = 0;
    // Bytes 4 to 7 hold the zoom at recording time in native byte order.
    std::memcpy(&zoom, data.data() + 4, 4);
    QCOMPARE(zoom, form.Zoom());
    QCOMPARE(data[8], std::uint8_t{0xEE});
    // Only the canvas and the matching thumb store plane coordinates on an axis; the flag for that
    // axis is then 0.
    const bool planeX = probe.anchor == paCanvas || probe.anchor == paHorzThumb;
    const bool planeY = probe.anchor == paCanvas || probe.anchor == paVertThumb;
    QCOMPARE(int(scaleX), planeX ? 0 : 1);
    QCOMPARE(int(scaleY), planeY ? 0 : 1);
    QPoint back;
    form.PlaybackPoint(stored, data, back);
    // Playback at the same layout must give back the exact screen point.
    QVERIFY2(back == probe.screen, probe.name);
  }
  // The Start button is found relative to its panel wherever the dialog is.
  std::array<std::uint8_t, 20> data{};
  std::uint8_t sx = 1, sy = 1;
  QPoint stored;
  form.RecordPoint(ScreenCentre(form.btOK()), stored, data, sy, sx);
  // The stored point is relative to the button panel, so it follows the panel when the dialog
  // moves.
  QCOMPARE(stored, form.ButtonPanel()->mapFromGlobal(ScreenCentre(form.btOK())));
  form.move(form.pos() + QPoint(37, 21));
  QCoreApplication::processEvents();
  QPoint back;
  form.PlaybackPoint(stored, data, back);
  QCOMPARE(back, ScreenCentre(form.btOK()));
}

void PanoramaFormTest::PlaybackRestoresOnlyReducedZooms() {
  FormFixture f(ThreePictures());
  TPanoramaForm& form = *f.form;
  struct Case {
    // The zoom when recorded, the zoom at playback, and the zoom PlaybackPoint must leave.
    int recorded, present, played;
  };
  // A recorded reduction is restored (-2 over 1:1); a recorded 2:1 or 1:1 keeps the present zoom.
  for (const Case c : {Case{-2, 1, -2}, Case{2, 1, 1}, Case{1, -3, -3}, Case{-4, -4, -4}}) {
    form.SetPanoramaZoom(c.recorded);
    std::array<std::uint8_t, 20> data{};
    std::uint8_t sx = 1, sy = 1;
    QPoint stored;
    form.RecordPoint(f.Canvas()->mapToGlobal(QPoint(40, 30)), stored, data, sy, sx);
    QCOMPARE(int(data[0]), int(paCanvas));
    form.SetPanoramaZoom(c.present);
    QPoint screen;
    form.PlaybackPoint(stored, data, screen);
    QCOMPARE(form.Zoom(), c.played);
    // The point lands on the same plane pixel.
    QCOMPARE(form.ClientToPanorama(f.Canvas()->mapFromGlobal(screen)),
             form.ClientToPanorama(form.PanoramaToClient(stored)));
  }
}

void PanoramaFormTest::EnsureVisibleScrolls() {
  // Two 3000 by 2500 pictures make the canvas far larger than the view, so it scrolls.
  FormFixture f({QSize(3000, 2500), QSize(3000, 2500)});
  TPanoramaForm& form = *f.form;
  form.SetPanoramaZoom(1);
  QScrollBar* v = form.CanvasWindow()->verticalScrollBar();
  QScrollBar* h = form.CanvasWindow()->horizontalScrollBar();
  const int height = f.Canvas()->height();
  // 20 pixels below the visible bottom edge: it ends 42 above it.
  v->setValue(100);
  form.EnsureVisible(QPoint(10, 100 + height + 20));
  // The point ends 42 pixels above the view's bottom edge, and the horizontal bar stays put.
  QCOMPARE(f.ClientOf(10, 100 + height + 20).y(), height - 42);
  QCOMPARE(h->value(), 0);
  // Above the view with a canvas coordinate of 8: to the top.
  v->setValue(300);
  form.EnsureVisible(QPoint(10, 8));
  QCOMPARE(v->value(), 0);
  // Above the view further down: exactly to it.
  v->setValue(300);
  form.EnsureVisible(QPoint(10, 200));
  QCOMPARE(v->value(), 200);
  // Inside the view: nothing moves.
  form.EnsureVisible(QPoint(50, 250));
  QCOMPARE(v->value(), 200);
  // Sideways at 1:2.
  form.SetPanoramaZoom(-2);
  h->setValue(0);
  const int width = f.Canvas()->width();
  form.EnsureVisible(QPoint(2 * (width + 10), 410));
  // At 1:2 the plane x 2*(width+10) is client x width+10; after the scroll it ends 42 pixels in
  // from the right edge.
  QCOMPARE(f.ClientOf(2 * (width + 10), 0).x(), width - 42);
}

void PanoramaFormTest::HelpButtonOpensTopic14() {
  FormFixture f(ThreePictures());
  int topic = 0;
  // Swaps in a handler that records the topic, and puts the old one back before comparing so a
  // failure cannot leave it in place.
  const THelpHandler previous = SetHelpHandler([&topic](int context) { topic = context; });
  QTest::mouseClick(f.form->findChild<QToolButton*>("btHelp"), Qt::LeftButton);
  SetHelpHandler(previous);
  QCOMPARE(topic, 14);
}

QTEST_MAIN(PanoramaFormTest)
#include "PanoramaFormTest.moc"
