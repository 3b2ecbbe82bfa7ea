// Undo, redo and the look before the last step, on the main window: where
// the commands stand (after everything an example can click), their keys,
// captions and enabling, the caption's modified mark through save, undo and
// redo with the close question following it, and the backslash key and
// the button that show the picture before its last step.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "imaging/Bmp.h"
#include "windows/MDIChild.h"

using namespace velmora;

// Each slot runs against a fresh main window and program folder: init opens the fixture with this
// test's channel, and cleanup closes it. The channel answers every message box the window raises,
// so no slot waits on a real dialog.
class HistoryCommandsTest : public QObject {
  Q_OBJECT

  testing::MainWindowFixture app_;
  // The fixture's Open clears it. Slots queue answers such as IDCANCEL and then read Boxes() to
  // see which questions were asked and with what text.
  ScriptedUserChannel channel_;

  // Valid only between init and cleanup, while the fixture holds a window.
  TfrmMDIParent& Main() { return *app_.window; }
  // Finds by object name and returns null when no action has that name; the enabling lambda below
  // relies on this to fall back to a tool button of the same name.
  QAction* Item(const char* name) { return Main().findChild<QAction*>(name); }
  QToolButton* Button(const char* name) { return Main().findChild<QToolButton*>(name); }
  // An absolute path inside the fixture's folder, in the form the picture dialog hook hands back
  // to the window.
  QString Path(const char* name) const {
    return QString::fromStdString((app_.folder->Dir() / name).string());
  }

  // A picture whose every pixel the gray conversion changes, opened as
  // "Open image..." opens it.
  TfrmMDIChild* Open(const char* name = "scene.bmp") {
    // The 40x30 gradient is written to disk first, so the window opens a real file. A nonzero
    // result from WriteBmpFile returns null, which callers catch with QVERIFY.
    DibHolder picture(testing::MakeGradientPicture(40, 30));
    if (WriteBmpFile(app_.folder->Dir() / name, picture.Get().Header, picture.Get().Bits) != 0)
      return nullptr;
    const QString path = Path(name);
    // The hook stands in for the file dialog and ignores both of its arguments. The lambda copies
    // the path, so it stays valid after this helper returns; afterwards the new window is the
    // active child.
    Main().SetPictureDialogHook([path](bool, int&) { return path; });
    Main().mnOpenClick();
    return Main().ActiveChild();
  }

  // The same hook as Open, so "Save as" writes to the given name in the test folder without a
  // dialog.
  void SaveAs(const char* name) {
    const QString path = Path(name);
    Main().SetPictureDialogHook([path](bool, int&) { return path; });
    Main().mnSaveAsClick();
  }

  // A whole-picture snapshot; two snapshots compare equal only when every pixel matches.
  static std::vector<TRGBPixel> Pixels(const TfrmMDIChild* child) {
    return testing::AllPixels(child->Image());
  }

  // The pixel the window shows at the picture's pixel (x, y).
  static QRgb Shown(TfrmMDIChild* child, int x, int y) {
    // Grabs what the viewport actually draws and maps the picture point through ImageToClient, so
    // the read stays right at any zoom (the backslash test uses 2).
    return child->viewport()->grab().toImage().pixel(child->ImageToClient(QPoint(x, y)));
  }

  // Turns a picture pixel into the opaque QRgb form that the grabbed image's pixel() returns, so
  // the two can be compared.
  static QRgb Rgb(TRGBPixel p) { return qRgb(p.Red, p.Green, p.Blue); }

  // Key clicks sent to the main window reach its shortcuts only once it is the active window.
  void Activate() {
    Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Main()));
  }

 private slots:
  void init() {
    QVERIFY(app_.Open(&channel_));
    // Makes operations replace the picture in its own window, so they become steps of that
    // window's history. The replaced-picture test sets this to true, and every init sets it back.
    ProgramConfig.CreateNewWindow = false;
  }
  void cleanup() { app_.Close(); }

  void theCommandsComeAfterEverythingAnExampleClicks() {
    // Edit comes after Help, and the history buttons come after Close all, so the places of
    // everything left of them stay unchanged.
    const QList<QAction*> menus = Main().menuBar()->actions();
    QStringList names;
    for (const QAction* menu : menus) names << menu->objectName();
    QCOMPARE(names, (QStringList{"mmnFile", "mmnImage", "mmnWindow", "mmnExamples", "mmnHelp",
                                 "mmnEdit"}));
    auto* edit = Main().findChild<QMenu*>("mmnEdit");
    QCOMPARE(edit->title(), QString("&Edit"));
    QCOMPARE(edit->actions().first(), Item("mnUndo"));

    auto* bar = Main().findChild<QToolBar*>("ToolBar");
    QStringList buttons;
    for (QAction* action : bar->actions())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        buttons << button->objectName();
    // mid() keeps bt_CloseAll and everything after it, so this asserts that these four are the
    // last buttons, in this order.
    QCOMPARE(buttons.mid(buttons.indexOf("bt_CloseAll")),
             (QStringList{"bt_CloseAll", "tbUndo", "tbRedo", "tbBeforeAfter"}));
    // Strictly right of Close all's right edge, so the new buttons do not overlap it.
    QVERIFY(Button("tbUndo")->x() > Button("bt_CloseAll")->geometry().right());
    for (const char* name : {"tbUndo", "tbRedo", "tbBeforeAfter"}) {
      QVERIFY2(!Button(name)->icon().isNull(), name);
      // No picture is open after init, so none of the history buttons may be usable.
      QVERIFY2(!Button(name)->isEnabled(), name);
    }
    QCOMPARE(Button("tbUndo")->toolTip(), QString("Undo"));
    QCOMPARE(Button("tbRedo")->toolTip(), QString("Redo"));
    QCOMPARE(Button("tbBeforeAfter")->toolTip(), QString(kBeforeAfterHint));
    QVERIFY(Button("tbBeforeAfter")->isCheckable());

    QVERIFY(Item("mnUndo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    // Redo answers to both of these keys.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)})
      QVERIFY(Item("mnRedo")->shortcuts().contains(key));
  }

  void theRulesFollowTheActiveHistory() {
    // A hand-built state passed straight to UpdateEnabling, so the enabling rules are checked
    // without any picture or history behind them.
    TCommandState state;
    state.imageWindows = 1;
    state.windowActive = true;
    // tbUndo and tbBeforeAfter have no action of that name, so Item returns null and the button's
    // own state is read.
    const auto enabled = [&](const char* name) {
      QAction* item = Item(name);
      return item ? item->isEnabled() : Button(name)->isEnabled();
    };
    Main().Commands().UpdateEnabling(state);
    for (const char* name : {"mnUndo", "tbUndo", "mnRedo", "tbRedo", "mnBeforeAfter"})
      QVERIFY2(!enabled(name), name);
    // The Edit menu stays enabled even with nothing to undo or redo.
    QVERIFY(Main().findChild<QMenu*>("mmnEdit")->menuAction()->isEnabled());
    state.activeCanUndo = true;
    Main().Commands().UpdateEnabling(state);
    // The before/after look needs something to undo; it follows activeCanUndo, not activeCanRedo.
    for (const char* name : {"mnUndo", "tbUndo", "mnBeforeAfter", "tbBeforeAfter"})
      QVERIFY2(enabled(name), name);
    QVERIFY(!enabled("mnRedo"));
    state.activeCanUndo = false;
    state.activeCanRedo = true;
    Main().Commands().UpdateEnabling(state);
    // Only redo possible: both redo controls are on and undo stays off.
    QVERIFY(enabled("mnRedo") && enabled("tbRedo") && !enabled("tbUndo"));
  }

  // Chosen by key, menu or button, each is a command of the table, named
  // and observed as every other.
  void undoAndRedoNameTheirStepAndAreObserved() {
    TfrmMDIChild* child = Open();
    QVERIFY(child);
    const auto opened = Pixels(child);
    Main().mnConvertToGrayClick();
    const auto gray = Pixels(child);
    QVERIFY(gray != opened);
    // The caption carries the name of the step it would undo. After that one step is undone, Undo
    // reads plain "&Undo" and is disabled.
    QCOMPARE(Item("mnUndo")->text(), QString("&Undo Convert to Grayscale"));
    QCOMPARE(Button("tbUndo")->toolTip(), QString("Undo Convert to Grayscale"));
    QVERIFY(Button("tbUndo")->isEnabled());
    QVERIFY(!Button("tbRedo")->isEnabled());

    // Connected after the gray conversion, so only the six history commands below are recorded,
    // each with the source it came through.
    QSignalSpy chosen(&Main().Commands(), &TCommandTable::CommandChosen);
    Activate();
    QTest::keyClick(&Main(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Pixels(child), opened);
    QCOMPARE(Item("mnRedo")->text(), QString("&Redo Convert to Grayscale"));
    QCOMPARE(Item("mnUndo")->text(), QString("&Undo"));
    QVERIFY(!Item("mnUndo")->isEnabled());
    QTest::mouseClick(Button("tbRedo"), Qt::LeftButton);
    QCOMPARE(Pixels(child), gray);
    Item("mnUndo")->trigger();
    QCOMPARE(Pixels(child), opened);
    QTest::keyClick(&Main(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Pixels(child), gray);
    QTest::keyClick(&Main(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z undoes, and Ctrl+Shift+Z redoes rather than undoing, so the pair ends on the gray
    // picture.
    QTest::keyClick(&Main(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Pixels(child), gray);

    QStringList seen;
    // Each entry holds the command name as argument 0 and its TCommandSource as argument 1,
    // written as "name number". A menu item's trigger() counts as Menu, and the toolbar click
    // counts as ToolBar.
    for (const QList<QVariant>& c : chosen)
      seen << c[0].toString() + " " +
                  QString::number(static_cast<int>(c[1].value<TCommandSource>()));
    const auto key = QString::number(static_cast<int>(TCommandSource::Key));
    QCOMPARE(seen, (QStringList{"mnUndo " + key,
                                "mnRedo " + QString::number(int(TCommandSource::ToolBar)),
                                "mnUndo " + QString::number(int(TCommandSource::Menu)),
                                "mnRedo " + key, "mnUndo " + key, "mnRedo " + key}));
  }

  // A picture replaced in place (a rotation) comes back with its name, its
  // regions and the zoom it had; a new window starts a history of its own.
  void aReplacedPictureComesBackWithItsNameMarksAndZoom() {
    TfrmMDIChild* child = Open();
    // Zoom 3 and one white mark before the rotation. The 40x30 picture comes back 30 wide, as a
    // new unnamed picture at 1:1 with no regions.
    child->SetZoom(3);
    AddMark(child->Document(), rkWhite, TRect{2, 2, 9, 9});
    Main().mnRotate90Click();
    QCOMPARE(child->ImageWidth(), 30);
    QCOMPARE(child->Zoom(), 1);
    QCOMPARE(child->windowTitle(), QString("New 0[*] (1:1)"));
    QCOMPARE(child->Document().Regions.Count(), 0);
    QCOMPARE(Item("mnUndo")->text(), QString::fromUtf8("&Undo Rotate 90\u00B0"));
    // Undo restores the width, zoom, file name and mark. The window is unmodified again, since it
    // is back to the file as opened.
    Main().mnUndoClick();
    QCOMPARE(child->ImageWidth(), 40);
    QCOMPARE(child->Zoom(), 3);
    QCOMPARE(child->windowTitle(), QString("scene.bmp[*] (3:1)"));
    QCOMPARE(child->Document().Regions.Count(), 1);
    QVERIFY(!child->isWindowModified());

    ProgramConfig.CreateNewWindow = true;
    // With CreateNewWindow on, the result goes to a new window with an empty history, and Undo
    // follows it and is disabled. The old window keeps its undone rotation as a redo.
    Main().mnConvertToGrayClick();
    TfrmMDIChild* result = Main().ActiveChild();
    QVERIFY(result != child);
    QVERIFY(!Item("mnUndo")->isEnabled());
    QVERIFY(!result->History().CanUndo());
    QVERIFY(child->History().CanRedo() && !child->History().CanUndo());
  }

  void theModifiedMarkAndTheCloseQuestionFollowSaveUndoAndRedo() {
    TfrmMDIChild* child = Open();
    // The outer frame carries the "[*]" title placeholder, while ShownCaption renders the mark as
    // "*".
    QWidget* frame = child->OuterWindow();
    QCOMPARE(frame->windowTitle(), QString("scene.bmp[*] (1:1)"));
    QVERIFY(!frame->isWindowModified());
    QCOMPARE(child->ShownCaption(), QString("scene.bmp (1:1)"));

    Main().mnConvertToGrayClick();
    QVERIFY(frame->isWindowModified());
    QCOMPARE(child->ShownCaption(), QString("scene.bmp* (1:1)"));
    Main().mnUndoClick();
    QVERIFY(!frame->isWindowModified());  // back to the file as opened
    Main().mnRedoClick();
    QVERIFY(frame->isWindowModified());

    SaveAs("saved.bmp");
    QVERIFY(!frame->isWindowModified());
    QCOMPARE(child->ShownCaption(), QString("saved.bmp (1:1)"));
    // The mark compares against the saved state, not against the number of steps. Undoing past the
    // save marks the window modified and unsaved, and redoing back clears both.
    Main().mnUndoClick();  // past the save
    QVERIFY(frame->isWindowModified());
    QVERIFY(!child->Saved());
    Main().mnRedoClick();
    QVERIFY(!frame->isWindowModified());
    QVERIFY(child->Saved());

    // The close and exit questions follow the mark: asked while it shows...
    Main().mnUndoClick();
    // Clears earlier boxes, so only the two close questions are counted.
    channel_.Clear();
    channel_.QueueAnswer(IDCANCEL);
    Item("mnCloseImage")->trigger();
    QCOMPARE(Main().ImageWindowCount(), 1);
    channel_.QueueAnswer(IDCANCEL);
    // Cancelling the exit question makes close() refuse. Both questions name saved.bmp, the file
    // name the "Save as" gave the picture.
    QVERIFY(!Main().close());  // Exit
    QCOMPARE(channel_.Boxes().size(), std::size_t(2));
    for (const auto& box : channel_.Boxes())
      QCOMPARE(QString::fromStdString(box.text),
               "Save [" + Path("saved.bmp") + "] before closing?");
    // ... and not once redone back to what was saved.
    Main().mnRedoClick();
    Item("mnCloseImage")->trigger();
    // A window redone to its saved state closes without a question, so the box count stays at 2.
    // QTRY waits in case the window goes away after trigger() returns.
    QTRY_COMPARE(Main().ImageWindowCount(), 0);
    QCOMPARE(channel_.Boxes().size(), std::size_t(2));
  }

  void theBackslashKeyAndTheButtonShowThePictureBeforeTheLastStep() {
    TfrmMDIChild* child = Open();
    // Zoom 2, so that Shown's mapping from picture to screen is scaled, and the look is checked
    // not to change the zoom.
    child->SetZoom(2);
    const TRGBPixel opened = testing::GetPixel(child->Image(), 10, 5);
    Main().mnConvertToGrayClick();
    const TRGBPixel gray = testing::GetPixel(child->Image(), 10, 5);
    QCOMPARE(Shown(child, 10, 5), Rgb(gray));
    // Empty while no look is shown; the status label below holds the look's caption only while it
    // lasts.
    QCOMPARE(Main().ComparisonReport(), QString());

    Activate();
    child->setFocus();
    // Pressing backslash shows the picture from before the last step. Only the display changes:
    // the picture data stays gray and the zoom stays 2.
    QTest::keyPress(child, Qt::Key_Backslash);
    QVERIFY(child->ShowingBefore());
    QCOMPARE(Shown(child, 10, 5), Rgb(opened));
    QCOMPARE(child->Zoom(), 2);
    auto* status = Main().findChild<QLabel*>("StatusCompare");
    QCOMPARE(status->text(), QString("Before Convert to Grayscale"));
    QCOMPARE(testing::GetPixel(child->Image(), 10, 5), gray);  // the picture stays
    QTest::keyRelease(child, Qt::Key_Backslash);
    QVERIFY(!child->ShowingBefore());
    QCOMPARE(Shown(child, 10, 5), Rgb(gray));
    QCOMPARE(status->text(), QString());

    // The button and the menu item toggle the same look and stay in step: checking one shows the
    // checked state in the other.
    QTest::mouseClick(Button("tbBeforeAfter"), Qt::LeftButton);
    QVERIFY(child->ShowingBefore());
    QVERIFY(Item("mnBeforeAfter")->isChecked());
    QCOMPARE(Shown(child, 10, 5), Rgb(opened));
    Item("mnBeforeAfter")->trigger();
    QVERIFY(!child->ShowingBefore());
    QVERIFY(!Button("tbBeforeAfter")->isChecked());
    // A change of the picture ends the look.
    QTest::mouseClick(Button("tbBeforeAfter"), Qt::LeftButton);
    QVERIFY(child->ShowingBefore());
    // Undo ends the look and releases the button; the window then shows the undone picture itself.
    Main().mnUndoClick();
    QVERIFY(!child->ShowingBefore());
    QVERIFY(!Button("tbBeforeAfter")->isChecked());
    QCOMPARE(Shown(child, 10, 5), Rgb(opened));
    // With nothing to undo, the key shows the picture as it is.
    QTest::keyPress(child, Qt::Key_Backslash);
    QVERIFY(!child->ShowingBefore());
    QTest::keyRelease(child, Qt::Key_Backslash);
  }
};

// Builds main(), which creates the application and runs every private slot in order, with init and
// cleanup around each.
QTEST_MAIN(HistoryCommandsTest)
#include "HistoryCommandsTest.moc"
