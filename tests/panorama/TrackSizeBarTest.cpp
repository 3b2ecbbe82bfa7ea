/*
 * Drives TTrackSizeBar through Qt events and checks its border limits, thumb geometry, drags,
 * arrows, keyboard steps, signals and painting. MakeBar gives every test the same shown 400-pixel
 * bar with start position 20, range 300 and borders 50 and 200. AlongBar and AlongOf express
 * points as distance along and across the bar, so each test runs for both orientations. Mouse
 * input goes through SendMouse or QTest, and QSignalSpy counts the OnChangingBorder signals each
 * action fires.
 */
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "panorama/TrackSizeBar.h"

using namespace velmora;

namespace {

// A bar of 400 pixels along, shown, with a span from 20 to 320.
std::unique_ptr<TTrackSizeBar> MakeBar(TTrackSizeBar::TOrientation orientation) {
  auto bar = std::make_unique<TTrackSizeBar>(nullptr, orientation);
  if (orientation == TTrackSizeBar::tsbHorizontal)
    bar->resize(400, TTrackSizeBar::Thickness());
  else
    bar->resize(TTrackSizeBar::Thickness(), 400);
  bar->SetStartPosition(20);
  bar->SetRange(300);
  bar->SetBorder2(200);
  bar->SetBorder1(50);
  bar->show();
  return bar;
}

// Builds a widget point from a distance along the bar and a distance across it, swapping the axes
// for a vertical bar.
QPoint AlongBar(const TTrackSizeBar& bar, int along, int across) {
  return bar.Orientation() == TTrackSizeBar::tsbHorizontal ? QPoint(along, across)
                                                           : QPoint(across, along);
}

int AlongOf(const TTrackSizeBar& bar, QPoint p) {
  return bar.Orientation() == TTrackSizeBar::tsbHorizontal ? p.x() : p.y();
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  // Moves report no changed button, while presses and releases report the left one. The held
  // buttons are passed separately. sendEvent delivers the event synchronously, so its effect is
  // visible on return.
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// QtTest runs the private slots in turn. Each _data slot supplies the rows for the slot of the
// same name without it.
class TrackSizeBarTest : public QObject {
  Q_OBJECT

 private slots:
  void BorderLimits();
  void DragMovesTheThumbBorderInIncrements_data();
  void DragMovesTheThumbBorderInIncrements();
  void ThumbHitRectangle_data();
  void ThumbHitRectangle();
  void SpanLeftOfTheCanvas();
  void UpDownArrows_data();
  void UpDownArrows();
  void KeyboardStepsAndTheFirstBorder();
  void PaintsAtAnySize();
};

void TrackSizeBarTest::BorderLimits() {
  TTrackSizeBar bar;
  // A default bar has range 100 with border 2 at range - 1, and the thumb on border 2.
  QCOMPARE(bar.Range(), 100);
  QCOMPARE(bar.Border1(), 0);
  QCOMPARE(bar.Border2(), 99);
  QCOMPARE(bar.ThumbSide(), TTrackSizeBar::thsBorder2);
  bar.SetBorder2(150);
  QCOMPARE(bar.Border2(), 99);
  bar.SetBorder1(-5);
  QCOMPARE(bar.Border1(), 0);
  bar.SetBorder2(40);
  // Border 1 is held at or below border 2, and border 2 at or above border 1.
  bar.SetBorder1(70);
  QCOMPARE(bar.Border1(), 40);
  bar.SetBorder2(10);
  QCOMPARE(bar.Border2(), 40);
  // Border 1 alone is not limited by the range.
  bar.SetRange(20);
  QCOMPARE(bar.Border1(), 40);
  // The range limits border 2 last, even below border 1.
  bar.SetBorder2(500);
  // Only the range clamp applies last here, so border 2 becomes 19, below border 1 at 40.
  QCOMPARE(bar.Border2(), 19);
}

void TrackSizeBarTest::DragMovesTheThumbBorderInIncrements_data() {
  QTest::addColumn<int>("orientation");
  QTest::addColumn<int>("distance");
  QTest::addColumn<int>("moved");
  // Row orientation 0 is the horizontal bar, matching the casts in the tests.
  for (int o : {0, 1}) {
    const char* name = o == 0 ? "horizontal" : "vertical";
    // With increment 4, a drag moves by whole increments toward zero: +7 gives 4, -3 gives 0 and
    // -9 gives -8.
    QTest::addRow("%s +7", name) << o << 7 << 4;
    QTest::addRow("%s +8", name) << o << 8 << 8;
    QTest::addRow("%s -3", name) << o << -3 << 0;
    QTest::addRow("%s -9", name) << o << -9 << -8;
  }
}

void TrackSizeBarTest::DragMovesTheThumbBorderInIncrements() {
  QFETCH(int, orientation);
  QFETCH(int, distance);
  QFETCH(int, moved);
  auto bar = MakeBar(static_cast<TTrackSizeBar::TOrientation>(orientation));
  bar->SetIncrement(4);
  QSignalSpy changing2(bar.get(), &TTrackSizeBar::OnChangingBorder2);
  QSignalSpy changing1(bar.get(), &TTrackSizeBar::OnChangingBorder1);
  const QRect thumb = bar->ThumbRect();
  QVERIFY(!thumb.isEmpty());
  // Grab the thumb off its centre, within the widened hit rectangle.
  const QPoint grab = AlongBar(*bar, AlongOf(*bar, thumb.center()) + 9, 1);
  QVERIFY(bar->GetThumbHitRect().contains(grab));
  SendMouse(bar.get(), QEvent::MouseButtonPress, grab, Qt::LeftButton);
  // A press inside the hit rectangle starts tracking, and the press itself fires no signal.
  QVERIFY(bar->Tracking());
  const QPoint to = grab + AlongBar(*bar, distance, 0);
  SendMouse(bar.get(), QEvent::MouseMove, to, Qt::LeftButton);
  QCOMPARE(bar->Border2(), 200 + moved);
  // Every move fires, even one that changes nothing.
  SendMouse(bar.get(), QEvent::MouseMove, to, Qt::LeftButton);
  QCOMPARE(changing2.count(), 2);
  SendMouse(bar.get(), QEvent::MouseButtonRelease, to, Qt::NoButton);
  QVERIFY(!bar->Tracking());
  // Two moves and the release fire three signals in all.
  QCOMPARE(changing2.count(), 3);
  QCOMPARE(changing2.at(0).at(0).value<TTrackSizeBar*>(), bar.get());
  QCOMPARE(changing1.count(), 0);
  QCOMPARE(bar->Border1(), 50);
}

void TrackSizeBarTest::ThumbHitRectangle_data() {
  QTest::addColumn<int>("orientation");
  QTest::newRow("horizontal") << 0;
  QTest::newRow("vertical") << 1;
}

void TrackSizeBarTest::ThumbHitRectangle() {
  QFETCH(int, orientation);
  auto bar = MakeBar(static_cast<TTrackSizeBar::TOrientation>(orientation));
  const bool horizontal = orientation == 0;
  // Along the bar, the thumb of border 2 sits at Origin plus start position 20 plus border 200.
  const int t = bar->Origin() + 20 + 200;  // the thumb of border 2
  QCOMPARE(bar->Origin(), horizontal ? bar->height() : 0);
  const QRect thumb = bar->ThumbRect();
  // The thumb's tip is two pixels inside the track's far edge. The thumb is 10 pixels along
  // (t-4..t+5) and 11 across.
  const int tip = horizontal ? bar->TrackRect().bottom() + 1 - 2 : bar->TrackRect().right() + 1 - 2;
  QCOMPARE(thumb, horizontal ? QRect(QPoint(t - 4, tip - 9), QPoint(t + 5, tip + 1))
                             : QRect(QPoint(tip - 9, t - 4), QPoint(tip + 1, t + 5)));
  // Widened by its own length both ways, across the whole thickness.
  const QRect hit = bar->GetThumbHitRect();
  // The hit rectangle runs from t-14 to t+15 along, 30 pixels, and covers the full bar thickness.
  QCOMPARE(hit, horizontal ? QRect(QPoint(t - 14, 0), QPoint(t + 15, bar->height() - 1))
                           : QRect(QPoint(0, t - 14), QPoint(bar->width() - 1, t + 15)));
  // A press outside it grabs nothing.
  SendMouse(bar.get(), QEvent::MouseButtonPress, AlongBar(*bar, t - 20, 2), Qt::LeftButton);
  QVERIFY(!bar->Tracking());
  // The first border's thumb stands one pixel before it.
  bar->SetThumbSide(TTrackSizeBar::thsBorder1);
  // The first border's thumb is one pixel before it: Origin + 20 + 50 - 1.
  const int t1 = bar->Origin() + 20 + 50 - 1;
  QCOMPARE(AlongOf(*bar, bar->ThumbRect().topLeft()), t1 - 4);
}

void TrackSizeBarTest::SpanLeftOfTheCanvas() {
  auto bar = MakeBar(TTrackSizeBar::tsbHorizontal);
  // A start of -30 puts the span's beginning 30 pixels before the canvas origin.
  bar->SetStartPosition(-30);
  // The track starts at position 0 of the canvas.
  QCOMPARE(bar->TrackRect().left(), bar->Origin());
  // Border 1 at 10 lies left of the visible track: its thumb is not drawn.
  bar->SetBorder1(10);
  bar->SetThumbSide(TTrackSizeBar::thsBorder1);
  QVERIFY(bar->ThumbRect().isEmpty());
  QVERIFY(bar->GetThumbHitRect().isEmpty());
  // Border 1 at 35 lies inside it.
  bar->SetBorder1(35);
  QVERIFY(!bar->ThumbRect().isEmpty());
  // A span longer than the bar ends before the arrows.
  bar->SetRange(5000);
  // The track stays more than three pixels short of the arrows.
  QVERIFY(bar->TrackRect().right() < bar->UpDown()->geometry().left() - 3);
  QCOMPARE(bar->UpDown()->geometry().right(), bar->width() - 2);
}

void TrackSizeBarTest::UpDownArrows_data() {
  QTest::addColumn<int>("orientation");
  QTest::addColumn<bool>("firstArrow");
  QTest::addColumn<int>("moved");
  // The left (upper) arrow subtracts, the right (lower) one adds.
  QTest::newRow("horizontal left") << 0 << true << -3;
  QTest::newRow("horizontal right") << 0 << false << 3;
  QTest::newRow("vertical upper") << 1 << true << -3;
  QTest::newRow("vertical lower") << 1 << false << 3;
}

void TrackSizeBarTest::UpDownArrows() {
  QFETCH(int, orientation);
  QFETCH(bool, firstArrow);
  QFETCH(int, moved);
  auto bar = MakeBar(static_cast<TTrackSizeBar::TOrientation>(orientation));
  bar->SetIncrement(3);
  QSignalSpy changing(bar.get(), &TTrackSizeBar::OnChangingBorder2);
  QToolButton* arrow = firstArrow ? bar->DownArrow() : bar->UpArrow();
  const QPoint first = bar->DownArrow()->mapTo(bar.get(), bar->DownArrow()->rect().center());
  const QPoint second = bar->UpArrow()->mapTo(bar.get(), bar->UpArrow()->rect().center());
  // The first arrow lies left of (above) the second.
  QVERIFY(AlongOf(*bar, first) < AlongOf(*bar, second));
  QTest::mouseClick(arrow, Qt::LeftButton);
  QCOMPARE(bar->Border2(), 200 + moved);
  // Each click fires exactly one signal and moves by one increment.
  QCOMPARE(changing.count(), 1);
  QTest::mouseClick(arrow, Qt::LeftButton);
  QCOMPARE(bar->Border2(), 200 + 2 * moved);
  // PointInUpDown takes global coordinates.
  QVERIFY(bar->PointInUpDown(arrow->mapToGlobal(arrow->rect().center())));
  QVERIFY(!bar->PointInUpDown(bar->mapToGlobal(bar->ThumbRect().center())));
  // The arrows' rectangle as laid out: 2 cx along, cy across, 1 from the end.
  const QRect updown = bar->UpDown()->geometry();
  if (orientation == 0) {
    QCOMPARE(updown.top(), 2);
    QCOMPARE(updown.right(), bar->width() - 2);
  } else {
    QCOMPARE(updown.left(), 2);
    QCOMPARE(updown.bottom(), bar->height() - 2);
  }
}

void TrackSizeBarTest::KeyboardStepsAndTheFirstBorder() {
  auto bar = MakeBar(TTrackSizeBar::tsbHorizontal);
  // With increment 5 and the thumb on border 1, steps, arrows and drags all move border 1 only.
  bar->SetIncrement(5);
  bar->SetThumbSide(TTrackSizeBar::thsBorder1);
  QSignalSpy changing1(bar.get(), &TTrackSizeBar::OnChangingBorder1);
  QSignalSpy changing2(bar.get(), &TTrackSizeBar::OnChangingBorder2);
  bar->StepUp();
  QCOMPARE(bar->Border1(), 55);
  bar->StepDown();
  bar->StepDown();
  QCOMPARE(bar->Border1(), 45);
  QTest::mouseClick(bar->UpArrow(), Qt::LeftButton);
  QCOMPARE(bar->Border1(), 50);
  const QPoint grab = bar->ThumbRect().center();
  SendMouse(bar.get(), QEvent::MouseButtonPress, grab, Qt::LeftButton);
  SendMouse(bar.get(), QEvent::MouseMove, grab + QPoint(11, 0), Qt::LeftButton);
  SendMouse(bar.get(), QEvent::MouseButtonRelease, grab + QPoint(11, 0), Qt::NoButton);
  // A drag of 11 moves two whole increments, to 60.
  QCOMPARE(bar->Border1(), 60);
  QCOMPARE(bar->Border2(), 200);
  // Signals: 1 step up, 2 steps down, 1 click, 1 drag move and 1 release make 6.
  QCOMPARE(changing1.count(), 6);
  QCOMPARE(changing2.count(), 0);
  // Steps stop at the limits and still fire.
  bar->SetBorder1(0);
  bar->StepDown();
  QCOMPARE(bar->Border1(), 0);
  QCOMPARE(changing1.count(), 7);
}

void TrackSizeBarTest::PaintsAtAnySize() {
  // Even a 40-pixel bar must lay its arrows out at non-negative coordinates and grab at its own
  // size.
  for (int length : {40, 120, 1600}) {
    for (int o : {0, 1}) {
      auto bar = MakeBar(static_cast<TTrackSizeBar::TOrientation>(o));
      if (o == 0)
        bar->resize(length, bar->height());
      else
        bar->resize(bar->width(), length);
      const QImage image = bar->grab().toImage();
      QCOMPARE(image.size(), bar->size());
      QVERIFY(bar->UpDown()->geometry().left() >= 0);
      QVERIFY(bar->UpDown()->geometry().top() >= 0);
    }
  }
  // The selected interval is white and the rest of the track is shaded.
  auto bar = MakeBar(TTrackSizeBar::tsbHorizontal);
  const QImage image = bar->grab().toImage();
  // The sample row is three pixels into the track. base is where position 0 of the span lies.
  const int y = bar->TrackRect().top() + 3;
  const int base = bar->Origin() + 20;
  // Position 100 lies between borders 50 and 200. Positions 20 and 250 lie outside them but inside
  // the range of 300.
  QCOMPARE(QColor(image.pixel(base + 100, y)), QColor(Qt::white));
  QVERIFY(QColor(image.pixel(base + 20, y)) != QColor(Qt::white));
  QVERIFY(QColor(image.pixel(base + 250, y)) != QColor(Qt::white));
}

// Generates main for the test class. The .moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TrackSizeBarTest)
#include "TrackSizeBarTest.moc"
