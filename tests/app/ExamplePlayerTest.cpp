// The example player on the real main window: hand-built examples played
// through the synthesized pointer, offscreen and (the same tests) on an X
// server, where the real cursor moves.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <sstream>
#include <utility>

#include "ExampleSnapshot.h"
#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "app/ExamplePlayer.h"
#include "app/ExampleScreen.h"
#include "app/ImageInformation.h"
#include "app/MainWindow.h"
#include "collections/CollectionFile.h"
#include "collections/CollectionPanel.h"
#include "control/ui/Progress.h"
#include "control/Configuration.h"
#include "TestPictures.h"
#include "examples/ExampleAnchors.h"
#include "imaging/PictureFiles.h"
#include "examples/ShowList.h"
#include "examples/player/PlayShow.h"
#include "imaging/Bmp.h"
#include "platform/UserChannel.h"
#include "platform/ui/PointerPlatform.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

constexpr int kPlayTimeoutMs = 20000;

TShowEvent EventAt(std::uint8_t action, std::uint8_t anchor, QPoint p, int window = -1) {
  TShowEvent e;
  e.Action = action;
  e.Anchor = anchor;
  e.X = p.x();
  e.Y = p.y();
  e.WindowId = window;
  return e;
}

// A move to a point and a click there.
void AddClick(TShowList& show, std::uint8_t anchor, QPoint p, int window = -1) {
  show.AddEvent(EventAt(acMoveTo, anchor, p, window));
  show.AddEvent(EventAt(acLeftClick, anchor, p, window));
}

QPoint CentreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// Every note shown while it runs, with the class of the modal box (if any)
// that was up at the time.
class NoteLog : public QObject {
 public:
  NoteLog(const QLabel* label, std::function<void(const QString& note)> onNote = {})
      : label_(label), onNote_(std::move(onNote)) {
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start(1);
  }
  QStringList seen;

 private:
  void Look() {
    const QString note = label_->text();
    if (note == last_) return;
    last_ = note;
    if (note.isEmpty()) return;
    const QWidget* modal = QApplication::activeModalWidget();
    seen << note + (modal ? QString(" | ") + modal->metaObject()->className() : QString());
    if (onNote_) onNote_(note);
  }

  const QLabel* label_;
  std::function<void(const QString&)> onNote_;
  QString last_;
  QTimer timer_;
};

// Calls `act` whenever `watched` receives an event of `type`.
class OnEvent : public QObject {
 public:
  OnEvent(QObject* watched, QEvent::Type type, std::function<void()> act)
      : type_(type), act_(std::move(act)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) act_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> act_;
};

}  // namespace

class ExamplePlayerTest : public QObject {
  Q_OBJECT

  TfrmMDIParent& Main() { return *app_.window; }
  TExamplePlayer& Player() { return Main().Player(); }
  QString Note() { return Main().ShowNoteLabel()->text(); }
  std::filesystem::path Folder() { return app_.folder->Dir().Path(); }

  // A small picture in the Images folder of the program.
  std::string WritePicture(const char* name, int width = 40, int height = 30) {
    std::filesystem::create_directories(Folder() / "Images");
    DibHolder picture = testing::RandomPicture(width, height, 5);
    const std::filesystem::path path = Folder() / "Images" / name;
    WriteBmpFile(path, picture.Get().Header, picture.Get().Bits);
    return path.string();
  }

  // `example` saved as Mine.shw in the Images folder of the program.
  std::filesystem::path SaveInImages(TShowList& example) {
    std::filesystem::create_directories(Folder() / "Images");
    const std::filesystem::path file = Folder() / "Images" / "Mine.shw";
    return example.SaveToFile(file) ? file : std::filesystem::path();
  }

  // Anchor 1: from the top-left corner of the main window's client area
  // (a window manager's frame is no part of it).
  QPoint FromMain(QPoint global) { return global - ClientOnScreen(&Main()).topLeft(); }

  // The header of an example recorded on this very window, so that nothing
  // scales.
  void Prepare(TShowList& show) {
    show.Clear();
    show.Header.ReferenceWidth = Main().InformationButton()->mapTo(&Main(), QPoint(0, 0)).x();
    show.Header.ReferenceHeight = Main().LowPanel()->height();
    show.Header.WindowState = 0;
  }

  void WaitForEnd(QSignalSpy& finished) {
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kPlayTimeoutMs);
  }

  // A key of the user's keyboard, through the window system.
  void UserKey(Qt::Key key) {
    QWindow* window = Main().windowHandle();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyRelease, key, Qt::NoModifier);
  }

  // A click of the user's mouse on a widget, through the window system.
  void UserClick(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
  }

  bool BoxShown(const std::string& text) {
    for (const auto& box : channel_.Boxes())
      if (box.text == text) return true;
    return false;
  }

 private slots:
  void init() {
    QVERIFY(app_.Open(&channel_));
    Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Main()));
    ProgramConfig.ExampleSpeed = 20;
  }
  void cleanup() {
    if (app_.window) Player().StopPlayback();
    app_.Close();
  }

  // The example of the brief: a picture opened from the Images folder, a
  // click on a button that opens a modal box, notes, a click on the box's
  // OK, a delay. The modal box does not hold the player up.
  void PlaysPictureClicksNotesAndDelays() {
    const std::string picture = WritePicture("Tiny.bmp");
    QToolButton* info = Main().findChild<QToolButton*>("tbInformation");
    QVERIFY(info);
    // The OK button's place in the information box, measured on a box of
    // the same kind.
    QPoint okOffset;
    {
      TBitmapInfoHeader header{};
      header.biSize = 40;
      header.biWidth = 40;
      header.biHeight = 30;
      header.biBitCount = 24;
      header.biPlanes = 1;
      TImageInformationForm box(header, &Main());
      box.show();
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      okOffset = CentreOf(box.findChild<QPushButton*>("btOK")) - ClientOnScreen(&box).topLeft();
    }

    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddImageFile(picture);
    AddClick(show, saMainTop, FromMain(CentreOf(info)));
    show.AddNote("The box\r\nis up", 100);
    AddClick(show, saDialog, okOffset);
    show.AddNote("The box is closed", 100);
    show.AddDelay(30);

    NoteLog notes(Main().ShowNoteLabel());

    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(true);
    QVERIFY(Player().Playing());
    QVERIFY(Main().windowTitle().startsWith("Velmora 3.72, example: Untitled, Esc - stop"));
    QVERIFY(Main().findChild<QWidget*>("PanelShowNote")->isVisible());
    WaitForEnd(finished);

    QCOMPARE(notes.seen, QStringList({"The box\nis up | velmora::TImageInformationForm",
                                "The box is closed"}));
    QCOMPARE(Main().ImageWindowCount(), 1);
    QCOMPARE(QString::fromStdString(Main().ActiveChild()->FileName()),
             QString::fromStdString(picture));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(BoxShown("Example is over"));
    QVERIFY(!Player().Playing());
    QCOMPARE(Main().windowTitle(), QString("Velmora 3.72"));
    QCOMPARE(Note(), QString());
    QVERIFY(!Main().findChild<QWidget*>("PanelShowNote")->isVisible());

    // The user's hands are free again: a click reaches the button.
    QSignalSpy clicked(info, &QToolButton::clicked);
    QTimer::singleShot(0, this, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    UserClick(info);
    QTRY_COMPARE(clicked.count(), 1);
  }

  // While playing, the user's clicks and keys are swallowed with a beep;
  // Page Up and Page Down change the speed, beeping at the limits; Esc
  // stops at once, in the middle of a wait.
  void UserInputWhilePlaying() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddNote("waiting", 60000);
    show.AddNote("never shown", 10);
    QSignalSpy ended(&Player(), &TExamplePlayer::PlaybackEnded);
    Player().StartPlayback(true);
    QTRY_COMPARE(Note(), QString("waiting"));

    auto* box = Main().findChild<QAbstractButton*>("cbx_CreateNewImage");
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    channel_.Clear();
    UserClick(box);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(channel_.Beeps(), 1);
    UserKey(Qt::Key_A);
    QCOMPARE(channel_.Beeps(), 2);

    ProgramConfig.ExampleSpeed = 19;
    UserKey(Qt::Key_PageUp);
    QCOMPARE(ProgramConfig.ExampleSpeed, 20);
    UserKey(Qt::Key_PageUp);
    QCOMPARE(ProgramConfig.ExampleSpeed, 20);
    QCOMPARE(channel_.Beeps(), 3);
    ProgramConfig.ExampleSpeed = 2;
    UserKey(Qt::Key_PageDown);
    UserKey(Qt::Key_PageDown);
    QCOMPARE(ProgramConfig.ExampleSpeed, 1);
    QCOMPARE(channel_.Beeps(), 4);

    UserKey(Qt::Key_Escape);
    QVERIFY(!Player().Playing());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(!BoxShown("Example is over"));
    QCOMPARE(Note(), QString());
    UserClick(box);
    QTRY_COMPARE(clicked.count(), 1);
  }

  // A target beyond the screen is clamped to its last pixel; a drag by the
  // title bar (action 9) carries the image window along.
  void ClampsTargetsAndDragsWindows() {
    const std::string picture = WritePicture("Drag.bmp", 200, 100);
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddImageFile(picture);
    // Into the image window's frame, 30 pixels right of its left edge and
    // 8 below its top: on the title bar.
    show.AddEvent(EventAt(acMoveTo, saImageFrame, {30, 8}, 0));
    show.AddNote("drag", 100);
    show.AddEvent(EventAt(acMoveWindow, saImageFrame, {90, 48}, 0));
    show.AddEvent(EventAt(acMoveTo, saMainTop, {100000, 100000}));

    std::optional<QPoint> before;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString&) {
      before = Main().ActiveImageWindow()->pos();
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);

    QVERIFY(before);
    QCOMPARE(Main().ActiveImageWindow()->pos() - *before, QPoint(60, 40));
    const QRect screen = Main().screen()->geometry();
    QCOMPARE(QCursor::pos(), QPoint(screen.width() - 1, screen.height() - 1));
    QVERIFY(!BoxShown("Example is over"));
  }

  // Before a glide into a picture, the click it leads to comes into view;
  // the cursor then lands on that picture pixel.
  void BringsImageTargetsIntoView() {
    const std::string picture = WritePicture("Large.bmp", 300, 200);
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddImageFile(picture);
    show.AddNote("zoomed in", 100);
    AddClick(show, saImageClient, {5, 5}, 0);
    show.AddNote("clicked", 100);
    QPoint cursorAtClick;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString& note) {
      TfrmMDIChild* child = Main().ActiveChild();
      if (note == "zoomed in") {
        child->SetZoom(4);
        child->SetHorzPosition(1 << 20);  // scrolled to the far corner
        child->SetVertPosition(1 << 20);
      } else {
        cursorAtClick = QCursor::pos();
      }
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    TfrmMDIChild* child = Main().ActiveChild();
    QCOMPARE(child->Zoom(), 4);
    const QPoint client = child->ImageToClient(QPoint(5, 5));
    QVERIFY(client.x() >= 0 && client.x() < child->ClientWidth());
    QVERIFY(client.y() >= 0 && client.y() < child->ClientHeight());
    QCOMPARE(cursorAtClick, child->ImageToScreen(QPoint(5, 5)));
  }

  // While an operation runs the player holds still, and goes on after it.
  void WaitsWhileBusy() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddNote("first", 50);
    show.AddNote("second", 50);
    int ticksWhileBusy = 0;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString& note) {
      if (note != "first") return;
      Main().SetBusy(true);
      QTimer::singleShot(100, this, [&] {
        ticksWhileBusy = Player().NextIndex();
        Main().SetBusy(false);
      });
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QCOMPARE(ticksWhileBusy, 1);
    QCOMPARE(notes.seen, QStringList({"first", "second"}));
  }

  // A right click opens the image window's menu; a double click on its
  // title bar maximises it.
  void RightAndDoubleClicks() {
    const std::string picture = WritePicture("Menu.bmp", 200, 100);
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddImageFile(picture);
    show.AddEvent(EventAt(acMoveTo, saImageClient, {20, 20}, 0));
    show.AddEvent(EventAt(acRightClick, saImageClient, {20, 20}, 0));
    show.AddNote("menu", 100);
    // A click above the menu (on the title bar) closes it.
    AddClick(show, saImageFrame, {150, 8}, 0);
    show.AddEvent(EventAt(acMoveTo, saImageFrame, {60, 8}, 0));
    show.AddEvent(EventAt(acLeftDouble, saImageFrame, {60, 8}, 0));
    show.AddNote("double", 100);
    QStringList popups;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString&) {
      const QWidget* popup = QApplication::activePopupWidget();
      popups << (popup && popup == static_cast<QWidget*>(Main().ActiveChild()->ChildMenu()) ? "child menu"
                 : popup                                          ? "other popup"
                                                                  : "none");
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QCOMPARE(popups, QStringList({"child menu", "none"}));
    QVERIFY(Main().ActiveImageWindow()->isMaximized());
  }

  // Positions anchored to the main window scale by today's toolbar (the
  // information button's left) and lower panel against the recorded ones.
  void ScalesByToolbarAndLowerPanel() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.Header.ReferenceWidth *= 2;
    show.Header.ReferenceHeight *= 4;
    TShowEvent move = EventAt(acMoveTo, saMainTop, {400, 240});
    move.ScaleX = move.ScaleY = 1;
    show.AddEvent(move);
    show.AddNote("arrived", 10);
    // Where the window is while the example plays: afterwards it is put
    // back as the user had it.
    QPoint cursor, expected;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString&) {
      cursor = QCursor::pos();
      expected = ClientOnScreen(&Main()).topLeft() + QPoint(200, 60);
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QCOMPARE(cursor, expected);
  }

  // A click into the open operation list hits the item it was recorded on
  // also where the list, opened near the screen's bottom edge, is pushed up
  // to stay on the screen.
  void ClicksIntoAListPushedByTheScreenEdge() {
    if (!KnowsWindowPositions()) QSKIP("the program cannot place its window at the screen's edge here");
    QComboBox* operations = Main().LayerOperations();
    QAbstractItemView* list = operations->view();
    const int target = operations->currentIndex() + 1;
    QVERIFY(target < operations->count());
    // Places from the main window's bottom-left corner.
    const auto fromBottom = [&](QPoint global) {
      return global - QPoint(ClientOnScreen(&Main()).left(), ClientOnScreen(&Main()).bottom() + 1);
    };
    const auto itemPlace = [&] {
      operations->showPopup();
      const QModelIndex item = operations->model()->index(target, operations->modelColumn());
      const QPoint centre = list->viewport()->mapToGlobal(list->visualRect(item).center());
      operations->hidePopup();
      return fromBottom(centre);
    };
    // The box's bottom a pixel above the screen's: the list, which opens
    // with the current item over the box, reaches beyond the edge.
    const QRect screen = Main().screen()->geometry();
    const auto putBoxLow = [&] {
      const int boxBottom = operations->mapToGlobal(QPoint(0, operations->height())).y();
      Main().move(Main().pos() + QPoint(0, screen.bottom() - 1 - boxBottom));
    };
    Main().setWindowState(Qt::WindowNoState);
    Main().resize(Main().minimumSize());
    Main().move(screen.topLeft());
    QTRY_COMPARE(Main().pos(), screen.topLeft());
    const QPoint recorded = itemPlace();
    putBoxLow();
    QTRY_COMPARE(operations->mapToGlobal(QPoint(0, operations->height())).y(), screen.bottom() - 1);
    QVERIFY(recorded.y() - itemPlace().y() > list->sizeHintForRow(target) / 2);

    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddNote("low", 50);
    AddClick(show, saMainBottom, fromBottom(CentreOf(operations)));
    AddClick(show, saMainBottom, recorded);
    // The notes take room above the lower panel while the example plays.
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString&) { putBoxLow(); });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QCOMPARE(notes.seen, QStringList("low"));
    QCOMPARE(operations->currentIndex(), target);
    QVERIFY(!list->isVisible());
  }

  // An event for an image window that is not there is skipped after a
  // grace; the rest plays.
  void SkipsEventsOfMissingWindows() {
    if (!KnowsWindowPositions()) QSKIP("here a missing window stops the example with a message");
    TShowList& show = Main().ShowList();
    Prepare(show);
    AddClick(show, saImageClient, {5, 5}, 7);
    show.AddNote("after the missing window", 100);
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    QElapsedTimer clock;
    clock.start();
    qint64 noteAt = 0;
    NoteLog notes(Main().ShowNoteLabel(), [&](const QString&) { noteAt = clock.elapsed(); });
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QCOMPARE(notes.seen, QStringList{"after the missing window"});
    // Both events waited for the window.
    QVERIFY(noteAt >= 2 * kMissingTargetGraceMs);
  }

  // Where windows tell no position (Wayland) the player cannot tell an
  // example that points into a window that never opened from a desktop
  // that did not bring it up: it stops with a message that names the step,
  // not with "Example is over" over a result that is not there.
  void StopsWithAMessageWhereAStepCannotBeCarriedOut() {
    if (KnowsWindowPositions()) QSKIP("here an event of a missing window is skipped");
    TShowList& show = Main().ShowList();
    Prepare(show);
    AddClick(show, saImageClient, {5, 5}, 7);
    show.AddNote("never shown", 10);
    QSignalSpy ended(&Player(), &TExamplePlayer::PlaybackEnded);
    channel_.Clear();
    Player().StartPlayback(true);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 4 * kMissingTargetGraceMs);
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text,
             std::string("Step 1 of the example cannot be carried out on this desktop: the window it "
                         "points into is not open. The example stops."));
    QCOMPARE(Player().NextIndex(), 0);
    QCOMPARE(Note(), QString());
  }

  // A picture that is gone stops playback before anything after it, with
  // the message of "Open image..." that names it (not "Example is over").
  void MissingPictureIsNamedAndStops() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    const std::string gone = (Folder() / "Images" / "Gone.bmp").string();
    show.AddImageFile(gone);
    show.AddNote("never shown", 10);
    QSignalSpy ended(&Player(), &TExamplePlayer::PlaybackEnded);
    channel_.Clear();
    Player().StartPlayback(true);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text, "File " + gone + " not found.");
    QCOMPARE(Main().ImageWindowCount(), 0);
    QCOMPARE(Note(), QString());
  }

  // While a picture opens, the user's input stays out but for what
  // answers the open's own progress window: a click on Open (where the
  // cursor rests) is swallowed with a beep, Cancel in the progress window
  // is pressed and stops the example.
  void GuardStaysOnWhileAPictureOpens() {
    // A JPEG file reports its progress while it is read.
    std::filesystem::create_directories(Folder() / "Images");
    const std::string picture = (Folder() / "Images" / "Large.jpg").string();
    DibHolder large = testing::RandomPicture(1600, 1200, 5);
    QVERIFY(WritePictureFile(picture, large.Get(), 95, {}));
    ProgramConfig.ProgressDelay = 0;
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddImageFile(picture);
    show.AddNote("never shown", 10);
    int openDialogs = 0;
    Main().SetPictureDialogHook([&openDialogs](bool, int&) {
      ++openDialogs;
      return QString();
    });
    auto* open = Main().findChild<QToolButton*>("tbOpen");
    QSignalSpy openClicked(open, &QToolButton::clicked);
    TProgressForm& progress = Main().Progress();
    bool clicked = false;
    OnEvent onShow(&progress, QEvent::Show, [&] {
      QTimer::singleShot(0, this, [&] {
        if (clicked || !progress.isVisible()) return;
        clicked = true;
        UserClick(open);
        UserClick(progress.findChild<QPushButton*>("btCancel"));
      });
    });
    QSignalSpy ended(&Player(), &TExamplePlayer::PlaybackEnded);
    channel_.Clear();
    Player().StartPlayback(true);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kPlayTimeoutMs);
    QVERIFY(clicked);
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(openClicked.count(), 0);
    QCOMPARE(openDialogs, 0);
    QCOMPARE(channel_.Beeps(), 1);
    QVERIFY(channel_.Boxes().empty());
    QCOMPARE(Main().ImageWindowCount(), 0);
  }

  // The window comes back as the user had it: maximised before, normal
  // while the example recorded in a normal window plays, maximised after;
  // and the size of a normal window after an example that played
  // maximised and was stopped.
  void GivesTheWindowBackAsItWas() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddNote("playing", 50);
    Main().showMaximized();
    QTRY_VERIFY(Main().isMaximized());
    bool maximisedWhilePlaying = true;
    NoteLog notes(Main().ShowNoteLabel(),
                  [&](const QString&) { maximisedWhilePlaying = Main().isMaximized(); });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QVERIFY(!maximisedWhilePlaying);
    QVERIFY(Main().isMaximized());

    Main().showNormal();
    QTRY_VERIFY(!Main().isMaximized());
    Main().resize(Main().minimumSizeHint().expandedTo(QSize(900, 680)));
    QTRY_COMPARE(Main().size(), Main().minimumSizeHint().expandedTo(QSize(900, 680)));
    const QSize normal = Main().size();
    show.Header.WindowState = 2;
    show.AddNote("long", 60000);
    Player().StartPlayback(false);
    QVERIFY(Main().isMaximized());
    UserKey(Qt::Key_Escape);
    QVERIFY(!Player().Playing());
    QVERIFY(!Main().isMaximized());
    QTRY_COMPARE(Main().size(), normal);
  }

  // A player that rests because another program is active says so after a
  // while, and the note comes back when it goes on.
  void TellsWhyItWaitsWhileInactive() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    // The program leaves the foreground while "first" waits out its own
    // time, so the delay after it is what plays once it is back. That time
    // is long enough for the notes' watcher to see "first" and deactivate
    // even when the event loop is held up for several milliseconds just
    // after playback starts.
    show.AddNote("first", 300);
    show.AddDelay(200);  // the note that was covered is seen again meanwhile
    show.AddNote("second", 10);
    bool deactivated = false;
    NoteLog notes(Main().ShowNoteLabel(), [this, &deactivated](const QString& note) {
      if (note == "first" && !std::exchange(deactivated, true))
        QWindowSystemInterface::handleWindowActivated(nullptr);
      if (note == kInactiveNote)
        QTimer::singleShot(0, this, [this] {
          QWindowSystemInterface::handleWindowActivated(Main().windowHandle());
        });
    });
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    QElapsedTimer clock;
    clock.start();
    Player().StartPlayback(false);
    WaitForEnd(finished);
    QVERIFY(clock.elapsed() >= kInactiveNoteAfterMs);
    QCOMPARE(notes.seen, (QStringList{"first", kInactiveNote, "first", "second"}));
  }

  // The snapshot's settings and collection are in force from the start;
  // the technique settings stay; an unreadable snapshot changes nothing.
  void RestoresTheSnapshot() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    TProgramConfiguration recorded = ProgramConfig;
    recorded.LayerRange = 33;
    recorded.TechniqueNumber = 9;
    std::ostringstream snapshot;
    WriteConfiguration(snapshot, false, recorded);
    TRefColorList colours;
    colours.Add(std::make_unique<TRefColor>(TRefColor{false, 10, 20, 30, "Sky"}));
    WriteCollectionStream(snapshot, colours);
    show.Snapshot = snapshot.str();
    ProgramConfig.LayerRange = 5;
    ProgramConfig.TechniqueNumber = 4;
    Main().SetToolMode(tmZoomIn);
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    QCOMPARE(Main().ToolMode(), tmNone);
    QVERIFY(!Main().findChild<QToolButton*>("tbZoomIn")->isChecked());
    QCOMPARE(ProgramConfig.LayerRange, 33);
    QCOMPARE(ProgramConfig.TechniqueNumber, 4);
    QCOMPARE(Main().Palette().Collection().Count(), 1);
    QCOMPARE(Main().findChild<QLineEdit*>("edt_LayerRange")->text(), QString("33"));
    WaitForEnd(finished);
    QCOMPARE(ProgramConfig.LayerRange, 33);

    show.Snapshot = "not a configuration";
    ProgramConfig.LayerRange = 7;
    Main().SetToolMode(tmZoomOut);
    Player().StartPlayback(false);
    QCOMPARE(ProgramConfig.LayerRange, 7);
    QCOMPARE(Main().ToolMode(), tmNone);
    QCOMPARE(Main().Palette().Collection().Count(), 1);
    QTRY_COMPARE(finished.count(), 2);
  }

  // A header that says minimised plays in a window the user can see.
  void MinimisedHeaderPlaysRestored() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.Header.WindowState = 1;
    show.AddDelay(10);
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Player().StartPlayback(false);
    QVERIFY(!Main().isMinimized());
    WaitForEnd(finished);
  }

  // The Examples menu runs the example of its number from the Images
  // folder; open pictures are closed first when the user agrees, and a
  // picture with unsaved work asks its own save question before: Cancel
  // there keeps every window and plays nothing.
  void ExamplesMenuRunsItsExample() {
    WritePicture("Open.bmp");
    WritePicture("Kept.bmp");
    for (const char* name : {"Kept.bmp", "Open.bmp"})
      QVERIFY(Main().OpenImageFile(QString::fromStdString((Folder() / "Images" / name).string())));
    Main().ActiveChild()->SetSaved(false);
    const std::string unsaved = Main().ActiveChild()->FileName();
    ProgramConfig.PromptToSave = true;
    TShowList example;
    example.Header.ReferenceWidth = Main().InformationButton()->mapTo(&Main(), QPoint(0, 0)).x();
    example.Header.ReferenceHeight = Main().LowPanel()->height();
    example.AddNote("example five", 10);
    example.Snapshot = testing::ExampleSnapshot();
    QVERIFY(example.SaveToFile(Folder() / "Images" / "Example5.shw"));

    channel_.Clear();
    channel_.QueueAnswer(IDNO);
    Main().findChild<QAction*>("mnExample5")->trigger();
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text,
             std::string("You must close all images before running an example. Close all images "
                         "and run an example?"));
    QVERIFY(!Player().Playing());
    QCOMPARE(Main().ImageWindowCount(), 2);

    const std::string saveQuestion = "Save [" + unsaved + "] before closing?";
    channel_.Clear();
    channel_.QueueAnswer(IDYES);
    channel_.QueueAnswer(IDCANCEL);
    Main().findChild<QAction*>("mnExample5")->trigger();
    QCOMPARE(channel_.Boxes().size(), std::size_t(2));
    QCOMPARE(channel_.Boxes()[1].text, saveQuestion);
    QVERIFY(!Player().Playing());
    QCOMPARE(Main().ImageWindowCount(), 2);

    channel_.Clear();
    channel_.QueueAnswer(IDYES);
    channel_.QueueAnswer(IDNO);
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    Main().findChild<QAction*>("mnExample5")->trigger();
    QVERIFY(Player().Playing());
    QCOMPARE(Main().ImageWindowCount(), 0);
    // The saved picture closed without a question; the other asked once.
    QCOMPARE(channel_.Boxes().size(), std::size_t(2));
    QCOMPARE(channel_.Boxes()[1].text, saveQuestion);
    QVERIFY(ProgramConfig.PromptToSave);
    QVERIFY(Main().windowTitle().contains("example: Example5.shw"));
    WaitForEnd(finished);
    QVERIFY(BoxShown("Example is over"));

    channel_.Clear();
    Main().findChild<QAction*>("mnExample9")->trigger();
    QVERIFY(!Player().Playing());
    QVERIFY(BoxShown("Example Example9.shw not found in " + (Folder() / "Images").string() + "."));
  }

  // The techniques box's Yes runs the example of the technique on show.
  void TechniquesBoxYesRunsItsExample() {
    ProgramConfig.TechniqueNumber = 16;
    channel_.Clear();
    QTimer::singleShot(0, this, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      box->findChild<QPushButton*>("btNext")->click();
      box->findChild<QPushButton*>("btYes")->click();
    });
    Main().ShowTechniquesBox();
    QVERIFY(BoxShown("Example Example1.shw not found in " + (Folder() / "Images").string() + "."));
    QCOMPARE(ProgramConfig.TechniqueNumber, 2);
  }

  // "Play Example..." shows the player dialog and with it the note panel;
  // Play One plays through the player and the dialog comes back.
  void PlayerDialogPlaysThroughThePlayer() {
    TShowList example;
    example.Header.ReferenceWidth = Main().InformationButton()->mapTo(&Main(), QPoint(0, 0)).x();
    example.Header.ReferenceHeight = Main().LowPanel()->height();
    example.AddNote("from the dialog", 100);
    example.Snapshot = testing::ExampleSnapshot();
    const std::filesystem::path file = SaveInImages(example);
    QVERIFY(!file.empty());

    Main().findChild<QAction*>("mnShowPlayer")->trigger();
    TPlayShowDlg& dialog = Player().PlayerDialog();
    QVERIFY(dialog.isVisible());
    QVERIFY(Main().findChild<QWidget*>("PanelShowNote")->isVisible());
    dialog.SetFiles({QString::fromStdString(file.string())});
    NoteLog notes(Main().ShowNoteLabel());
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    dialog.findChild<QPushButton*>("btPlayOne")->click();
    QVERIFY(Player().Playing());
    QVERIFY(!dialog.isVisible());
    WaitForEnd(finished);
    QVERIFY(dialog.isVisible());
    QCOMPARE(notes.seen, QStringList{"from the dialog"});
    QVERIFY(!BoxShown("Example is over"));
    QCOMPARE(Main().ShowList().Count(), 0);
    dialog.hide();
    QVERIFY(!Main().findChild<QWidget*>("PanelShowNote")->isVisible());
  }

  // Play One with a picture of unsaved work open asks its save question
  // first; Cancel keeps the picture, plays nothing and brings the dialog
  // back.
  void PlayerDialogAsksToSaveFirst() {
    TShowList example;
    example.AddNote("never shown", 10);
    example.Snapshot = testing::ExampleSnapshot();
    const std::filesystem::path file = SaveInImages(example);
    QVERIFY(!file.empty());
    Main().findChild<QAction*>("mnShowPlayer")->trigger();
    TPlayShowDlg& dialog = Player().PlayerDialog();
    dialog.SetFiles({QString::fromStdString(file.string())});
    QVERIFY(Main().OpenImageFile(QString::fromStdString(WritePicture("Unsaved.bmp"))));
    Main().ActiveChild()->SetSaved(false);
    ProgramConfig.PromptToSave = true;

    channel_.Clear();
    channel_.QueueAnswer(IDCANCEL);
    QSignalSpy finished(&Player(), &TExamplePlayer::PlaybackFinished);
    dialog.findChild<QPushButton*>("btPlayOne")->click();
    QCOMPARE(channel_.Boxes().size(), std::size_t(1));
    QCOMPARE(channel_.Boxes()[0].text,
             "Save [" + Main().ActiveChild()->FileName() + "] before closing?");
    QVERIFY(!Player().Playing());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(Main().ImageWindowCount(), 1);
    QVERIFY(dialog.isVisible());
  }

  // Play All going on to its next example closes the previous example's
  // results without a question: the user's input was kept off since.
  void PlayAllGoesOnWithoutAskingAboutTheExamplesResults() {
    std::filesystem::create_directories(Folder() / "Images");
    QStringList files;
    for (const char* name : {"One.shw", "Two.shw"}) {
      TShowList example;
      example.AddNote(name, 10);
      example.Snapshot = testing::ExampleSnapshot();
      const std::filesystem::path file = Folder() / "Images" / name;
      QVERIFY(example.SaveToFile(file));
      files << QString::fromStdString(file.string());
    }
    Main().findChild<QAction*>("mnShowPlayer")->trigger();
    TPlayShowDlg& dialog = Player().PlayerDialog();
    dialog.SetFiles(files);
    dialog.SetPauseMs(10);
    ProgramConfig.PromptToSave = true;
    channel_.Clear();
    QSignalSpy ended(&Player(), &TExamplePlayer::PlaybackEnded);
    // The first example leaves an unsaved result, as a correction does.
    connect(&Player(), &TExamplePlayer::PlaybackEnded, this, [this, &ended] {
      if (ended.count() == 1)
        QVERIFY(!Main().CreateImageWindow(testing::MakePicture(16, 12).Release(), "New 0", {}, {})
                     ->Document().Saved);
    });
    dialog.findChild<QPushButton*>("btPlayAll")->click();
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 2 && dialog.isVisible(), 10000);
    QCOMPARE(channel_.Boxes().size(), std::size_t(0));
    QCOMPARE(Main().ImageWindowCount(), 0);
  }

  // Closing the program while it plays leaves nobody's input swallowed.
  void ClosingStopsPlayback() {
    TShowList& show = Main().ShowList();
    Prepare(show);
    show.AddDelay(60000);
    Player().StartPlayback(false);
    QVERIFY(Player().Playing());
    Main().close();
    QVERIFY(!Player().Playing());
  }

 private:
  testing::MainWindowFixture app_;
  ScriptedUserChannel channel_;
};

QTEST_MAIN(ExamplePlayerTest)
#include "ExamplePlayerTest.moc"
