// Recording examples on the main window: clicks and drags driven through the
// window system (offscreen, or on the X server of the test run) become the
// commands of the example.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/ExampleRecorder.h"
#include "app/ExampleScreen.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ExampleAnchors.h"
#include "examples/ShowList.h"
#include "examples/ui/MasterDlg.h"
#include "imaging/Bmp.h"
#include "panorama/Panorama.h"
#include "platform/ui/SyntheticPointer.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

std::string Describe(const TShowList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const TShowCommand& c = *list.Items(i);
    if (!out.empty()) out += " ";
    if (c.Kind == sckEvent)
      out += std::to_string(c.Event.Action) + "/" + std::to_string(c.Event.Anchor);
    else
      out += "kind" + std::to_string(c.Kind);
  }
  return out;
}

// Works the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> work) {
  // The timer is heap-allocated and polls every 10 ms, so it must be armed before the call that
  // opens the dialog: that call blocks in the dialog's own event loop, and the timer fires from
  // inside it.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, work] {
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing modal is up yet, or it is not shown; keep polling on the next tick.
    if (!modal || !modal->isVisible()) return;
    // Stopping before `work` runs matters because `work` usually clicks and so spins the event
    // loop; a still-running timer could fire again and call `work` a second time.
    timer->stop();
    timer->deleteLater();
    work(modal);
  });
  timer->start(10);
}

}  // namespace

// Each test drives the real main window through mouse and key events while recording, then reads
// the show list back through `Describe` and `EventAt`.
class ExampleRecorderTest : public QObject {
  Q_OBJECT

  testing::MainWindowFixture app_;
  // Given to the fixture when each window opens; tests queue answers for message boxes here and
  // read back the boxes that were shown.
  ScriptedUserChannel channel_;

  TfrmMDIParent& Main() { return *app_.window; }
  TShowList& List() { return Main().ShowList(); }
  TMasterDlg& Maker() { return Main().Recorder().Dialog(); }
  QAbstractButton* Button(const char* name) { return Main().findChild<QAbstractButton*>(name); }

  // Generates a picture of the given size in the fixture's folder and returns its path, or an
  // empty string if the bitmap could not be written.
  QString WritePicture(const char* name, int width, int height) {
    DibHolder picture = testing::MakePicture(width, height);
    const auto path = app_.folder->Dir() / name;
    if (WriteBmpFile(path, picture.Get().Header, picture.Get().Bits) != 0) return {};
    return QString::fromStdString(path.string());
  }

  // The hook makes the open command take `file` without showing a dialog; the result is whatever
  // child is active afterwards, which may be null if opening failed.
  TfrmMDIChild* OpenPicture(const QString& file) {
    Main().SetPictureDialogHook([file](bool, int&) { return file; });
    Main().mnOpenClick();
    return Main().ActiveChild();
  }

  // The dialog must be exposed before its start button is clicked, otherwise the click may not
  // reach it; the final check confirms the recorder accepted the start.
  void StartRecording() {
    Main().ShowMakerRequested();
    QVERIFY(QTest::qWaitForWindowExposed(&Maker()));
    QTest::mouseClick(Maker().btStart(), Qt::LeftButton);
    QVERIFY(Main().Recorder().Recording());
  }

  // No bounds check: `i` must be below `List().Count()`.
  const TShowEvent& EventAt(int i) { return List().Items(i)->Event; }

  // Opens menu `name` of the menu bar with a click on its title and chooses
  // `item` from it, the pointer passing over the item first.
  void ChooseFromMenu(const char* name, const char* item) {
    QMenuBar* bar = Main().menuBar();
    auto* menu = Main().findChild<QMenu*>(name);
    QVERIFY(menu);
    // The menu opens through a click on its title in the bar, so that click itself goes through
    // the recorder.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The menu shows asynchronously, so wait for it instead of checking once.
    QTRY_VERIFY(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(item);
    QVERIFY(action);
    const QPoint at = menu->actionGeometry(action).center();
    // Moving first to 2 px above the centre, then onto it, gives a real pointer movement over the
    // item before the click.
    QTest::mouseMove(menu, at - QPoint(0, 2));
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    QTRY_VERIFY(!menu->isVisible());
  }

 private slots:
  // Every test gets a freshly opened main window, and `cleanup` closes it, so no recording or
  // image carries over between tests.
  void init() { QVERIFY(app_.Open(&channel_)); }
  void cleanup() { app_.Close(); }

  void MakeExampleShowsTheDialogAndTheNotePanel() {
    Main().ShowMakerRequested();
    QVERIFY(QTest::qWaitForWindowExposed(&Maker()));
    QVERIFY(Main().findChild<QWidget*>("PanelShowNote")->isVisible());
    QVERIFY(Maker().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Maker().windowTitle(), QString("Make Example"));
    Maker().close();
    QVERIFY(!Main().findChild<QWidget*>("PanelShowNote")->isVisible());
  }

  // The header is taken from the screen and window at the moment recording starts.
  void RecordTakesHeaderAndSnapshot() {
    StartRecording();
    const TExampleScreen screen(Main());
    QCOMPARE(List().Header.Version, 4);
    QCOMPARE(List().Header.ReferenceWidth, screen.ReferenceWidth());
    QCOMPARE(List().Header.ReferenceHeight, Main().LowPanel()->height());
    QCOMPARE(List().Header.ScreenWidth, screen.ScreenWidth());
    QVERIFY(List().Header.ReferenceWidth > 0);
    // The settings block (magic and 404 bytes), then the collection.
    QVERIFY(List().Snapshot.size() > 415);
    // Checks the seven-character magic of the settings block, which starts at offset 4 of the
    // snapshot.
    QCOMPARE(List().Snapshot.substr(4, 7), std::string("QVC0037"));
    QCOMPARE(List().Count(), 0);
    QVERIFY(Main().RecordingExample());
  }

  // The picture is marked unsaved so that closing it asks a question; answering cancel keeps it
  // open, and recording must then be refused with the close-images message.
  void RecordRefusedWhileAnImageStaysOpen() {
    TfrmMDIChild* child = OpenPicture(WritePicture("a.bmp", 40, 30));
    QVERIFY(child);
    child->SetSaved(false);
    Main().ShowMakerRequested();
    channel_.QueueAnswer(IDCANCEL);  // the save question of the picture
    QTest::mouseClick(Maker().btStart(), Qt::LeftButton);
    QVERIFY(!Main().Recorder().Recording());
    QVERIFY(!Maker().btStart()->isChecked());
    QVERIFY(!Main().RecordingExample());
    QCOMPARE(channel_.Boxes().back().text, std::string(kCloseImagesFirst));
    QCOMPARE(Main().ImageWindowCount(), 1);
  }

  void ClickWithoutMovementIsMoveAndClick() {
    StartRecording();
    QTest::mouseClick(Main().findChild<QWidget*>("cbx_LayerOperations"), Qt::LeftButton);
    // `Describe` gives "Action/Anchor" per event; a plain click with no prior movement still
    // produces two events.
    QCOMPARE(Describe(List()), std::string("8/2 2/2"));
    const QPoint at = Main().LayerOperations()->mapToGlobal(
        Main().LayerOperations()->rect().center());
    // X counts from the left of the main window's client area.
    QCOMPARE(EventAt(1).X, at.x() - ClientOnScreen(&Main()).left());
    // Y counts from the row just below the client area (`bottom()` is the last row, so +1). For
    // example, with client top 100 and height 500, `bottom()` is 599, and a click at y 580 stores
    // 580 − 600 = −20.
    QCOMPARE(EventAt(1).Y, at.y() - ClientOnScreen(&Main()).bottom() - 1);
    QCOMPARE(EventAt(1).ScaleX, 1);
    // Controls of the main window store scale 1 and window id −1.
    QCOMPARE(EventAt(1).WindowId, -1);
  }

  // A click into a drop-down list that the screen's bottom edge pushed up
  // is recorded where the item lies in the list opened unhindered, so that
  // it plays back on the item wherever the list stands then.
  void AClickIntoAPushedListIsRecordedWhereTheListOpensUnhindered() {
    StartRecording();
    QComboBox* operations = Main().LayerOperations();
    QAbstractItemView* list = operations->view();
    const int target = operations->currentIndex() + 1;
    const QModelIndex item = operations->model()->index(target, operations->modelColumn());
    // Uses the same origin as the previous test, the left edge and the first row below the client
    // area.
    const auto fromBottom = [&](QPoint global) {
      return global - QPoint(ClientOnScreen(&Main()).left(), ClientOnScreen(&Main()).bottom() + 1);
    };
    const QRect screen = Main().screen()->geometry();
    // The window is made small and placed at the screen's top-left so the popup first opens with
    // room below it. That position is taken as the unhindered one.
    Main().setWindowState(Qt::WindowNoState);
    Main().resize(Main().minimumSize());
    Main().move(screen.topLeft());
    QTRY_COMPARE(Main().pos(), screen.topLeft());
    operations->showPopup();
    const QPoint unhindered = fromBottom(list->viewport()->mapToGlobal(list->visualRect(item).center()));
    operations->hidePopup();
    const int boxBottom = operations->mapToGlobal(QPoint(0, operations->height())).y();
    // Shifts the window down so the combo box's bottom lands at `screen.bottom() - 1`. For
    // example, with the box bottom at 300 and the screen bottom at 1079, the window moves down 778
    // px, leaving the box bottom at 1078 and no room below for the list.
    const QPoint low = Main().pos() + QPoint(0, screen.bottom() - 1 - boxBottom);
    Main().move(low);
    QTRY_COMPARE(Main().pos(), low);

    QTest::mouseClick(operations, Qt::LeftButton);
    QTRY_VERIFY(list->isVisible());
    const QPoint at = list->visualRect(item).center();
    // Proves the list really was pushed up; otherwise the final comparison would pass trivially.
    QVERIFY(fromBottom(list->viewport()->mapToGlobal(at)).y() < unhindered.y());
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(operations->currentIndex(), target);
    QCOMPARE(Describe(List()), std::string("8/2 2/2 8/2 2/2"));
    // Despite the list's new place, the recorded click equals the unhindered position measured
    // earlier.
    QCOMPARE(QPoint(EventAt(3).X, EventAt(3).Y), unhindered);
  }

  void OpenFromTheToolbarRecordsTheMoveAndTheFile() {
    const QString file = WritePicture("b.bmp", 60, 40);
    StartRecording();
    Main().SetPictureDialogHook([file](bool, int&) { return file; });
    QTest::mouseClick(Button("tbOpen"), Qt::LeftButton);
    QCOMPARE(Main().ImageWindowCount(), 1);
    // A file chosen from the open dialog is stored as a non-event command carrying the path in
    // `Text`.
    QCOMPARE(Describe(List()), std::string("8/1 kind3"));
    QCOMPARE(QString::fromStdString(List().Items(1)->Text), file);
    QVERIFY(Main().Recorder().Recording() && !Main().Recorder().Paused());
    // Cancelling the dialog records no file.
    Main().SetPictureDialogHook([](bool, int&) { return QString(); });
    QTest::mouseClick(Button("tbOpen"), Qt::LeftButton);
    // With the hook returning an empty string, only the click event is added.
    QCOMPARE(Describe(List()), std::string("8/1 kind3 8/1"));
  }

  void AMenuWalkIsAClickOnTheTitleMovesOverTheItemsAndTheCommand() {
    StartRecording();
    OpenPicture(WritePicture("m.bmp", 40, 30));
    // Drops what opening the picture recorded, so the list holds only the menu walk.
    List().ClearItems();
    ChooseFromMenu("mmnWindow", "mnCascade");
    const std::string walk = Describe(List());
    // `rfind(..., 0) == 0` is a starts-with test. The number of hover events in the middle may
    // vary, so only the start and the last 12 characters are fixed.
    QVERIFY2(walk.rfind("8/1 2/1 8/1", 0) == 0, walk.c_str());
    QVERIFY2(walk.size() > 12 && walk.substr(walk.size() - 12) == " 8/1 8/1 2/1", walk.c_str());
    QVERIFY2(walk.find("0/") == std::string::npos, walk.c_str());
    const QMenu* window = Main().findChild<QMenu*>("mmnWindow");
    const QPoint item = window->actionGeometry(window->findChild<QAction*>("mnCascade")).center();
    const TShowEvent& click = EventAt(List().Count() - 1);
    // Menu clicks count from the client area's top-left, not from its bottom as main-window
    // controls do.
    QCOMPARE(QPoint(click.X, click.Y),
             window->mapToGlobal(item) - ClientOnScreen(&Main()).topLeft());
  }

  void OpenFromTheMenuDropsTheWholeWalk() {
    const QString file = WritePicture("f.bmp", 30, 20);
    StartRecording();
    QTest::mouseClick(Main().findChild<QWidget*>("cbx_LayerOperations"), Qt::LeftButton);
    // Closes the combo's list so the menu bar can take the next click; the combo click stays
    // recorded.
    Main().LayerOperations()->hidePopup();
    Main().SetPictureDialogHook([file](bool, int&) { return file; });
    ChooseFromMenu("mmnFile", "mnOpen");
    QCOMPARE(Main().ImageWindowCount(), 1);
    // After a file is opened from the menu, none of the walk's events remain; only the earlier
    // combo click and the file command are left.
    QCOMPARE(Describe(List()), std::string("8/2 2/2 kind3"));
  }

  void OpenByKeyDropsNothing() {
    const QString file = WritePicture("g.bmp", 30, 20);
    StartRecording();
    QTest::mouseClick(Button("btWhite"), Qt::LeftButton);
    Main().SetPictureDialogHook([file](bool, int&) { return file; });
    // The key press must reach the main window, so it is activated first.
    Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Main()));
    QTest::keyClick(&Main(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Main().ImageWindowCount(), 1);
    QCOMPARE(Describe(List()), std::string("8/2 2/2 kind3"));
  }

  void ADragInAnImageWindowIsRecordedInPicturePixels() {
    const QString file = WritePicture("c.bmp", 80, 60);
    StartRecording();
    TfrmMDIChild* child = OpenPicture(file);
    QVERIFY(child);
    QTest::mouseClick(Button("btWhite"), Qt::LeftButton);
    // Leaves only the drag in the list.
    List().ClearItems();
    QWidget* view = child->viewport();
    // Positions are chosen in picture pixels and mapped to the viewport, so the recorded events
    // can be compared with them directly.
    const QPoint from = child->ImageToClient(QPoint(10, 12));
    const QPoint to = child->ImageToClient(QPoint(30, 25));
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QCOMPARE(Describe(List()), std::string("8/4 0/4 8/4 1/4"));
    QCOMPARE(QPoint(EventAt(0).X, EventAt(0).Y), QPoint(10, 12));
    QCOMPARE(QPoint(EventAt(3).X, EventAt(3).Y), QPoint(30, 25));
    // Events inside an image window store scale 0 and that window's id.
    QCOMPARE(EventAt(0).ScaleX, 0);
    QCOMPARE(EventAt(0).WindowId, child->Id());
    // The drag made exactly one region in the picture.
    QCOMPARE(child->Document().Regions.Count(), 1);
    // Save image as and the zoom submenus are off while recording.
    QVERIFY(!Button("tbSaveAs")->isEnabled());
  }

  void ThePopupMenuRecordsItsCommandFromTheClickThatOpenedIt() {
    StartRecording();
    TfrmMDIChild* child = OpenPicture(WritePicture("d.bmp", 80, 60));
    QVERIFY(child);
    List().ClearItems();
    QMenu* menu = child->ChildMenu();
    const QPoint at = child->ImageToClient(QPoint(20, 20));
    QTest::mouseClick(child->viewport(), Qt::RightButton, {}, at);
    // Depending on the platform, a context menu opens on press or on release; if the click did not
    // open it, deliver the context-menu event directly.
    if (!menu->isVisible()) {  // the platform opens context menus on release
      QContextMenuEvent open(QContextMenuEvent::Mouse, at, child->viewport()->mapToGlobal(at));
      QApplication::sendEvent(child->viewport(), &open);
    }
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->findChild<QMenu*>("mnZoomIn")->menuAction()->isEnabled());
    QVERIFY(!menu->findChild<QMenu*>("mnZoomOut")->menuAction()->isEnabled());
    QAction* cancel = menu->findChild<QAction*>("mnCancel");
    const QPoint item = menu->actionGeometry(cancel).center();
    QTest::mouseClick(menu, Qt::LeftButton, {}, item);
    // The events start in the image window and end in the popup menu.
    QCOMPARE(Describe(List()), std::string("8/4 6/4 8/5 2/5"));
    const QPoint clicked = child->viewport()->mapToGlobal(at);
    const QPoint chosen = menu->mapToGlobal(item);
    // The choice is stored as an offset from the click that opened the menu, so it plays back
    // relative to wherever the menu opens.
    QCOMPARE(QPoint(EventAt(3).X, EventAt(3).Y), chosen - clicked);
  }

  void MovingAnImageWindowByItsCaption() {
    StartRecording();
    TfrmMDIChild* child = OpenPicture(WritePicture("e.bmp", 80, 60));
    QVERIFY(child);
    auto* frame = qobject_cast<QMdiSubWindow*>(child->OuterWindow());
    List().ClearItems();
    // Half of the child's top offset inside the frame falls in the title bar above the picture.
    const QPoint caption(frame->width() / 3, child->geometry().top() / 2);
    // The hover comes before the press so that the sub-window knows the pointer is over its
    // caption.
    QTest::mouseMove(frame, caption);  // the sub-window picks its operation on hover
    QTest::mousePress(frame, Qt::LeftButton, {}, caption);
    QTest::mouseMove(frame, caption + QPoint(30, 20));
    const QPoint end = frame->mapToGlobal(caption + QPoint(30, 20));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, caption + QPoint(30, 20));
    QCOMPARE(Describe(List()), std::string("8/6 9/1"));
    // The press is stored in the frame's own coordinates.
    QCOMPARE(QPoint(EventAt(0).X, EventAt(0).Y), caption);
    QCOMPARE(EventAt(1).X, end.x() - ClientOnScreen(&Main()).left());
    // The drop point counts from the main client area's top-left.
    QCOMPARE(EventAt(1).Y, end.y() - ClientOnScreen(&Main()).top());
  }

  void TheCloseButtonOfAnImageWindowIsMeasuredFromItsRightEdge() {
    StartRecording();
    TfrmMDIChild* child = OpenPicture(WritePicture("k.bmp", 80, 60));
    QVERIFY(child);
    auto* frame = qobject_cast<QMdiSubWindow*>(child->OuterWindow());
    List().ClearItems();
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = static_cast<int>(frame->windowState());
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    // Builds the title-bar rectangle the style uses: inset by the frame border on each side, with
    // height `height - border`.
    option.rect = QRect(border, border, frame->width() - 2 * border, height - border);
    const QPoint close = frame->style()
                             ->subControlRect(QStyle::CC_TitleBar, &option,
                                              QStyle::SC_TitleBarCloseButton, frame)
                             .center();
    const QPoint global = frame->mapToGlobal(close);
    const QRect bounds(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    QTest::mouseMove(frame, close);
    QTest::mouseClick(frame, Qt::LeftButton, {}, close);
    QCOMPARE(Describe(List()), std::string("8/7 2/7"));
    // X counts from one past the frame's right edge, so it is negative. For example, with the
    // frame at left 200 and width 300, a button centred at global x 480 stores 480 − 500 = −20.
    QCOMPARE(EventAt(1).X, global.x() - (bounds.left() + bounds.width()));
    QCOMPARE(EventAt(1).Y, global.y() - bounds.top());
    QTRY_COMPARE(Main().ImageWindowCount(), 0);
  }

  void ClicksInADialogAreMeasuredFromTheDialog() {
    StartRecording();
    QVERIFY(OpenPicture(WritePicture("h.bmp", 40, 30)));
    List().ClearItems();
    QPoint ok;
    QPoint dialogCorner;
    // `ok` and `dialogCorner` are filled inside the dialog's loop, before the toolbar click below
    // returns.
    WhenModal([&](QWidget* box) {
      auto* button = box->findChild<QPushButton*>();
      QVERIFY(button);
      ok = button->mapToGlobal(button->rect().center());
      dialogCorner = ClientOnScreen(box).topLeft();
      QTest::mouseClick(button, Qt::LeftButton);
    });
    // This click blocks until the dialog armed above has been closed by its button.
    QTest::mouseClick(Button("tbInformation"), Qt::LeftButton);
    QCOMPARE(Describe(List()), std::string("8/1 2/1 8/3 2/3"));
    // Dialog clicks count from the dialog's own client top-left.
    QCOMPARE(QPoint(EventAt(3).X, EventAt(3).Y), ok - dialogCorner);
    QCOMPARE(EventAt(3).ScaleX, 1);
  }

  void ThePanoramaDialogMeasuresItsOwnPoints() {
    StartRecording();
    QVERIFY(OpenPicture(WritePicture("p1.bmp", 60, 40)));
    QVERIFY(OpenPicture(WritePicture("p2.bmp", 60, 40)));
    QPoint stored;
    WhenModal([&](QWidget* modal) {
      auto* panorama = qobject_cast<TPanoramaForm*>(modal);
      QVERIFY(panorama);
      List().ClearItems();
      QWidget* view = panorama->ListView()->viewport();
      const QPoint inList(5, 6);
      // The stored point is in the list view's coordinates, not its viewport's, which differ by
      // the view's frame.
      stored = view->mapTo(panorama->ListView(), inList);  // the list view's client point
      QTest::mouseClick(view, Qt::LeftButton, {}, inList);
      panorama->reject();
    });
    // Triggering the action runs the dialog modally; `WhenModal` clicks in it and then rejects it.
    Main().findChild<QAction*>("mnPanorama")->trigger();
    QCOMPARE(Describe(List()), std::string("8/8 2/8"));
    QCOMPARE(EventAt(1).AnchorData[0], 5);  // on the list view
    QCOMPARE(QPoint(EventAt(1).X, EventAt(1).Y), stored);
  }

  // Undo from the Edit menu is a walk through the menus like any other; the
  // toolbar's Redo a click like any other button's.
  void TheHistoryCommandsAreRecordedAsEveryOther() {
    StartRecording();
    TfrmMDIChild* child = OpenPicture(WritePicture("u.bmp", 40, 30));
    // Turned off so the gray conversion changes the open picture itself and leaves one undo step
    // in its history.
    ProgramConfig.CreateNewWindow = false;
    Main().mnConvertToGrayClick();
    List().ClearItems();
    ChooseFromMenu("mmnEdit", "mnUndo");
    const std::string walk = Describe(List());
    QVERIFY2(walk.rfind("8/1 2/1 8/1", 0) == 0, walk.c_str());
    QVERIFY2(walk.size() > 12 && walk.substr(walk.size() - 12) == " 8/1 8/1 2/1", walk.c_str());
    // The walk undid that step.
    QVERIFY(!child->History().CanUndo());
    List().ClearItems();
    QTest::mouseClick(Button("tbRedo"), Qt::LeftButton);
    // A toolbar button gives just two events.
    QCOMPARE(Describe(List()), std::string("8/1 2/1"));
    QVERIFY(child->History().CanUndo());
  }

  void TheRecordersOwnButtonsAndSynthesizedInputRecordNothing() {
    StartRecording();
    List().ClearItems();
    // While recording, this click on the recorder's own button adds nothing to the list.
    QTest::mouseClick(Maker().btStart(), Qt::LeftButton);
    QCOMPARE(List().Count(), 0);
    SyntheticPointer pointer;
    QWidget* combo = Main().LayerOperations();
    // The platform-level pointer produces input that does not come from a user; the wait gives
    // those events time to arrive before checking that nothing was recorded.
    pointer.MoveTo(combo->mapToGlobal(combo->rect().center()));
    pointer.Click(Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(List().Count(), 0);
    // Stopping ends the recording without adding anything to the list.
    QTest::mouseClick(Maker().btStop(), Qt::LeftButton);
    QCOMPARE(List().Count(), 0);
    QVERIFY(!Main().RecordingExample());
  }
};

// Creates the application object the window fixture needs, then runs every private slot as a test,
// with `init` and `cleanup` around each one.
QTEST_MAIN(ExampleRecorderTest)
#include "ExampleRecorderTest.moc"
