/*
 * Drives the main window through its slots and checks what the user sees: enabling, pressed tool
 * buttons, status reports, the Window menu, title bars, tiling and toolbar icons. It also checks
 * the lower panel's layout and the placement mapping that lets recorded examples find controls
 * that have moved. Each slot gets a fresh window and folder from the fixture through init and
 * cleanup. AddWindow inserts plain RefusingWidget sub-windows when only the count of windows
 * matters, while CreateImageWindow makes real image windows with pictures and marks. Messages to
 * the window are posted as TMainWindowEvent and delivered at once with sendPostedEvents.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
#include "app/ToolIcons.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "examples/ShowCommands.h"
#include "model/ImageDocument.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"
#include "windows/TitleWidth.h"

using namespace velmora;

namespace {

// An image window stand-in whose close can be refused.
class RefusingWidget : public QWidget {
 public:
  // Cleanup sets this back to false on every remaining window before the fixture closes.
  bool refuse = false;

 protected:
  // Ignoring the event leaves the sub-window open. An accepted close deletes it, because both it
  // and its sub-window carry WA_DeleteOnClose.
  void closeEvent(QCloseEvent* event) override {
    if (refuse) event->ignore(); else event->accept();
  }
};

}  // namespace

// The fixture member app_ is declared at the end and lives as long as the test object; init and
// cleanup open and close it around each slot.
class MainWindowTest : public QObject {
  Q_OBJECT

  template <typename T>
  T* Find(const char* name) {
    // qFatal stops the whole test program, not just this check, so a renamed or missing component
    // halts every later slot.
    T* w = app_.window->findChild<T*>(name);
    if (!w) qFatal("no component %s", name);
    return w;
  }

  // The new sub-window is made active, and enabling is recomputed at once, so callers can check
  // buttons right after.
  RefusingWidget* AddWindow() {
    auto* widget = new RefusingWidget;
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = app_.window->MdiArea()->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    app_.window->MdiArea()->setActiveSubWindow(sub);
    app_.window->UpdateEnabling();
    return widget;
  }

  QToolButton* Button(const char* name) { return Find<QToolButton>(name); }

  // Answers the next message box of the program (OK), noting its text, for
  // as long as the returned timer lives.
  QTimer* AnswerNextBox(QString& text) {
    // The timer has no parent, so the caller owns it and must stop it or delete it (a unique_ptr
    // in the busy test). Polling every 10 ms still runs while a modal box holds its own event
    // loop. The captured text must outlive the timer, and only a QMessageBox is answered.
    auto* poll = new QTimer;
    connect(poll, &QTimer::timeout, this, [poll, &text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      poll->stop();
      box->button(QMessageBox::Ok)->click();
    });
    poll->start(10);
    return poll;
  }

  // Only checkable, checked buttons with an object name count; unnamed internal buttons are
  // skipped.
  QStringList PressedButtons() {
    QStringList pressed;
    for (QToolButton* b : app_.window->findChildren<QToolButton*>())
      if (b->isCheckable() && b->isChecked() && !b->objectName().isEmpty())
        pressed << b->objectName();
    return pressed;
  }

 private slots:
  // No channel is given here, so message boxes are real. Slots that expect one install a channel
  // of their own or answer through AnswerNextBox.
  void init() { QVERIFY(app_.Open()); }
  void cleanup() {
    for (auto* sub : app_.window->MdiArea()->subWindowList())
      if (auto* w = dynamic_cast<RefusingWidget*>(sub->widget())) w->refuse = false;
    app_.Close();
  }

  // With no window, every picture button, Start and the Image and Window menus are off, while the
  // player and maker items are on. One window reverses all of these. Next window needs a second
  // window to bring forward.
  void enablingFollowsTheImageWindows() {
    const char* imageButtons[] = {"tbZoomIn", "tbPrint", "tbPrintAll", "tbZoom1to1",
                                  "tbZoomOut", "tbAdjustWindowSize", "tbCutFragment",
                                  "tbInternalArea", "tbExternalArea", "bt_CloseAll",
                                  "tbInformation", "btTile", "bt_FromImage",
                                  "bt_SelectRegions", "btWhite", "btGray", "btBlack", "tbSaveAs"};
    for (const char* name : imageButtons) QVERIFY2(!Button(name)->isEnabled(), name);
    QVERIFY(!Find<QPushButton>("btStart")->isEnabled());
    QVERIFY(!Find<QMenu>("mmnImage")->menuAction()->isEnabled());
    QVERIFY(!Find<QMenu>("mmnWindow")->menuAction()->isEnabled());
    QVERIFY(Find<QAction>("mnShowPlayer")->isEnabled());
    QVERIFY(Find<QAction>("mnShowMaker")->isEnabled());
    QVERIFY(!Button("btNextWindow")->isEnabled());

    AddWindow();
    for (const char* name : imageButtons) QVERIFY2(Button(name)->isEnabled(), name);
    QVERIFY(Find<QPushButton>("btStart")->isEnabled());
    QVERIFY(Find<QMenu>("mmnImage")->menuAction()->isEnabled());
    QVERIFY(!Find<QAction>("mnShowPlayer")->isEnabled());
    QVERIFY(!Find<QAction>("mnShowMaker")->isEnabled());
    QVERIFY(!Button("btNextWindow")->isEnabled());  // one window

    AddWindow();
    QVERIFY(Button("btNextWindow")->isEnabled());
  }

  // A toolbar tool sets its mode and hint. A reference button then takes over the mode and lifts
  // the tool. Clicking the reference button again keeps it down, while a second click on a toolbar
  // tool returns to tmNone with an empty hint.
  void referenceButtonLiftsTheToolButton() {
    AddWindow();
    Button("tbZoomIn")->click();
    QCOMPARE(app_.window->ToolMode(), tmZoomIn);
    QVERIFY(Button("tbZoomIn")->isChecked());
    QCOMPARE(app_.window->ToolHint(),
             QString("Click image to zoom in; click and drag to marquee zoom."));

    Button("btWhite")->click();
    QCOMPARE(app_.window->ToolMode(), tmRefWhite);
    QVERIFY(!Button("tbZoomIn")->isChecked());
    QVERIFY(Button("btWhite")->isChecked());
    QCOMPARE(app_.window->ToolHint(), QString("Click and drag to select a region; click on the "
                                              "label to make a region active."));

    Button("btWhite")->click();
    QVERIFY2(Button("btWhite")->isChecked(), "a reference button stays down");

    Button("tbCutFragment")->click();
    QCOMPARE(app_.window->ToolMode(), tmCutFragment);
    QVERIFY(!Button("btWhite")->isChecked());
    Button("tbCutFragment")->click();
    QCOMPARE(app_.window->ToolMode(), tmNone);  // a second click lifts a toolbar tool
    QCOMPARE(app_.window->ToolHint(), QString());
  }

  void toolModeMessageReleasesTheButtons() {
    AddWindow();
    Button("btGray")->click();
    // Posting and then sending the posted events delivers the message before the checks. A mode
    // set this way also releases the reference button.
    QCoreApplication::postEvent(app_.window, new TMainWindowEvent(kMsgSetToolMode, tmZoomOut));
    QCoreApplication::sendPostedEvents(app_.window);
    QCOMPARE(app_.window->ToolMode(), tmZoomOut);
    QVERIFY(!Button("btGray")->isChecked());
  }

  void closeAllStopsAtARefusingWindow() {
    AddWindow();
    RefusingWidget* second = AddWindow();
    AddWindow();
    // Three windows, with the first active and the second refusing to close.
    app_.window->MdiArea()->setActiveSubWindow(app_.window->MdiArea()->subWindowList()[0]);
    second->refuse = true;
    // Closing goes through the active window, which moves on after each close.
    app_.window->mnCloseAllClick();
    QCoreApplication::processEvents();
    // Which window becomes active after each close decides how many are closed before the refusal,
    // so one or two may remain; the refusing window must be among them.
    QVERIFY(app_.window->MdiArea()->subWindowList().size() >= 1);
    QVERIFY(app_.window->MdiArea()->subWindowList().size() <= 2);
    bool secondOpen = false;
    for (auto* sub : app_.window->MdiArea()->subWindowList()) secondOpen |= sub->widget() == second;
    QVERIFY(secondOpen);

    second->refuse = false;
    app_.window->mnCloseAllClick();
    QCoreApplication::processEvents();
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 0);
  }

  void colorFromAPictureJoinsTheCollectionAndIsOfferedAtExit() {
    TCollectionPanel& palette = app_.window->Palette();
    const int before = palette.Collection().Count();
    // The lowest byte of the value becomes red, the next green and the third blue: 0x00332211
    // gives r 0x11, g 0x22, b 0x33. The new color is both added and selected.
    QCoreApplication::postEvent(app_.window, new TMainWindowEvent(kMsgAddColor, 0x00332211));
    QCoreApplication::sendPostedEvents(app_.window);
    QCOMPARE(palette.Collection().Count(), before + 1);
    std::uint8_t r = 0, g = 0, b = 0;
    std::string name;
    QVERIFY(palette.Collection().GetSelectedColor(r, g, b, name));
    QCOMPARE(int(r), 0x11);
    QCOMPARE(int(g), 0x22);
    QCOMPARE(int(b), 0x33);
    QVERIFY(palette.Modified());

    // A local channel answers the exit question. Exactly one box appears, the collection's, and
    // the user channel is cleared again afterwards.
    ScriptedUserChannel channel;
    SetUserChannel(&channel);
    app_.window->close();  // answered No: nothing saved, the program still closes
    SetUserChannel(nullptr);
    QCOMPARE(channel.Boxes().size(), size_t(1));
    QCOMPARE(QString::fromStdString(channel.Boxes()[0].text),
             QString("Collection was modified. Save it?"));
  }

  void areaAndReferenceMarksDriveTheirButtons() {
    // Made with white and black references and marked as coming from a file, with no areas yet.
    TfrmMDIChild* child = app_.window->CreateImageWindow(
        testing::MakePicture(16, 16).Release(), "a.bmp", MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    child->SetFromFile(true);
    app_.window->UpdateEnabling();
    QVERIFY(!Button("btDeleteAreas")->isEnabled());
    QVERIFY(Find<QCheckBox>("cbAuto")->isEnabled());

    AddMark(child->Document(), rkInternalArea, TRect{1, 1, 5, 5}, 0);
    AddMark(child->Document(), rkWhite, TRect{1, 1, 2, 2}, 0);
    AddMark(child->Document(), rkBlack, TRect{3, 3, 4, 4}, 0);
    app_.window->UpdateEnabling();
    QVERIFY(Button("btDeleteAreas")->isEnabled());
    // With both white and black regions marked, Auto is turned off.
    QVERIFY2(!Find<QCheckBox>("cbAuto")->isEnabled(), "white and black marked: no Auto");

    // Delete all areas empties the areas and then disables itself.
    Button("btDeleteAreas")->click();
    QCOMPARE(child->Document().Areas.Count(), 0);
    QVERIFY(!Button("btDeleteAreas")->isEnabled());
  }

  // Whatever changes the mode, the pressed buttons are those of the mode
  // in force.
  void buttonsAlwaysShowTheModeInForce() {
    AddWindow();
    auto* operations = Find<QComboBox>("cbx_LayerOperations");
    const char* tools[] = {"tbZoomIn", "tbZoomOut", "tbCutFragment", "tbInternalArea",
                           "tbExternalArea"};
    // For each operation, the combo box is first put on another index (1 before 0, else 0), so
    // that setting the target index is always a change. Operation 0 drops any tool to tmNone with
    // nothing pressed; every other operation switches to region selection with bt_SelectRegions
    // pressed.
    for (int to = 0; to < operations->count(); ++to)
      for (const char* tool : tools) {
        operations->setCurrentIndex(to == 0 ? 1 : 0);
        Button(tool)->click();
        QVERIFY2(Button(tool)->isChecked(), tool);
        operations->setCurrentIndex(to);
        const TToolMode expected = to == 0 ? tmNone : tmSelectRegion;
        QCOMPARE(app_.window->ToolMode(), expected);
        QVERIFY2(!Button(tool)->isChecked(), tool);
        QCOMPARE(PressedButtons(), to == 0 ? QStringList() : QStringList{"bt_SelectRegions"});
      }
    // A mode set by message also leaves exactly its own button pressed.
    QCoreApplication::postEvent(app_.window, new TMainWindowEvent(kMsgSetToolMode, tmZoomOut));
    QCoreApplication::sendPostedEvents(app_.window);
    QCOMPARE(PressedButtons(), QStringList{"tbZoomOut"});
  }

  void statusBarEmptiesWithTheLastWindow() {
    TfrmMDIChild* child = app_.window->CreateImageWindow(
        testing::MakePicture(40, 30).Release(), "a.bmp", MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    // Marked saved, so Close all below asks no question.
    child->SetSaved(true);
    app_.window->UpdateEnabling();
    Button("tbZoomIn")->click();
    // With the zoom tool active, moving the pointer to client point (3,4) at 1:1 reports picture
    // pixel (3,4).
    QTest::mouseMove(child->viewport(), QPoint(3, 4));
    app_.window->UpdateEnabling();
    QVERIFY(app_.window->PixelReport().startsWith("(3,4)"));
    QVERIFY(!app_.window->ToolHint().isEmpty());
    QCOMPARE(app_.window->ZoomReport(), QString("Zoom 1:1"));
    // A negative zoom is a reduction: -4 reads as 1:4.
    child->SetZoom(-4);
    QCOMPARE(app_.window->ZoomReport(), QString("Zoom 1:4"));

    // Once the last window is gone, every status panel is empty.
    app_.window->mnCloseAllClick();
    QCoreApplication::processEvents();
    QCOMPARE(app_.window->PixelReport(), QString());
    QCOMPARE(app_.window->ToolHint(), QString());
    QCOMPARE(app_.window->ZoomReport(), QString());
  }

  void windowMenuListsTheWindowsWithTheActiveChecked() {
    QStringList names;
    for (const char* name : {"first.bmp", "second.bmp", "third.bmp"})
      app_.window
          ->CreateImageWindow(testing::MakePicture(20, 10).Release(), name, MakeRGB(255, 255, 255),
                              MakeRGB(0, 0, 0))
          ->SetSaved(true);
    auto* menu = Find<QMenu>("mmnWindow");
    const auto listed = [&] {
      // The menu's window items are checked only after aboutToShow; each reads "&n name (zoom)",
      // prefixed here with "*" when checked.
      emit menu->aboutToShow();
      QStringList items;
      for (QAction* a : menu->actions())
        if (a->objectName().startsWith("mnWindow"))
          items << (a->isChecked() ? "*" : "") + a->text();
      return items;
    };
    // The window created last is the active one, so the third item is checked.
    QCOMPARE(listed(), (QStringList{"&1 first.bmp (1:1)", "&2 second.bmp (1:1)",
                                    "*&3 third.bmp (1:1)"}));
    // Choosing an item brings that window to front.
    for (QAction* a : menu->actions())
      if (a->objectName() == "mnWindow1") a->trigger();
    QCOMPARE(QString::fromStdString(app_.window->ActiveChild()->FileName()), QString("first.bmp"));
    QCOMPARE(listed(), (QStringList{"*&1 first.bmp (1:1)", "&2 second.bmp (1:1)",
                                    "&3 third.bmp (1:1)"}));
    // With every window closed, no window items remain.
    app_.window->mnCloseAllClick();
    QCOMPARE(listed(), QStringList());
  }

  // The operation's controls come and go; the main window keeps its width.
  void operationBoxNeverResizesTheWindow() {
    auto* operations = Find<QComboBox>("cbx_LayerOperations");
    // For every ordered pair of operations, switching from one to the other leaves the window's
    // size as it was.
    app_.window->resize(1100, 760);  // the size of a first start
    QCoreApplication::processEvents();
    QCOMPARE(app_.window->width(), 1100);
    for (int from = 0; from < operations->count(); ++from)
      for (int to = 0; to < operations->count(); ++to) {
        operations->setCurrentIndex(from);
        QCoreApplication::processEvents();
        const QSize before = app_.window->size();
        operations->setCurrentIndex(to);
        QCoreApplication::processEvents();
        QCOMPARE(app_.window->size(), before);
      }
    // The window can shrink to the first-start width of 1100.
    QVERIFY(app_.window->minimumSizeHint().width() <= 1100);
  }

  // Examples recorded while the lower panel stretched across the main
  // window find Start and "Create a new window" where they stand now, at
  // any window width; one recorded maximised also where a window manager
  // made the window as wide as the screen. A click on the empty panel where
  // they stood then stays a click on nothing.
  void rightHandControlsOfTheEarlierLayoutAreFound() {
    // Checked at three widths (the smallest, the 1100 a recording used, and a wider 1500) and for
    // two headers. The maximised header claims a 1920-pixel screen.
    TfrmMDIParent& main = *app_.window;
    const QWidget* panel = main.LowPanel();
    TShowHeader normal;
    TShowHeader maximised;
    maximised.WindowState = 2;
    maximised.ScreenWidth = 1920;
    for (const int width : {main.minimumSizeHint().width(), 1100, 1500}) {
      main.resize(width, 760);
      QTRY_COMPARE(main.width(), width);
      const int left = main.mapToGlobal(QPoint(0, 0)).x();
      for (const TShowHeader& header : {normal, maximised}) {
        const TLowPanelPlacement placement = main.LowPanelPlacement(header);
        for (const char* name : {"btStart", "cbx_CreateNewImage"}) {
          const QWidget* control = Find<QWidget>(name);
          // A point a third of the way across and halfway down the control, as a recorded click
          // might hit it.
          const QPoint local(control->width() / 3, control->height() / 2);
          const QPoint now = control->mapToGlobal(local);
          // Recorded at the right edge of the earlier panel of the start
          // width (the window is not maximised), inside the row's margin.
          const QPoint then = placement.ToReference(now);
          // The click is recorded at the right edge of the old panel. With the window at global x
          // 0 and Start 80 wide, for example, local x is 26 and then is 1100 - 6 - 80 + 26 = 1040.
          QCOMPARE(then, QPoint(left + 1100 - 6 - control->width() + local.x(), now.y()));
          QCOMPARE(placement.FromReference(then), now);
          // Only the maximised header maps this point, shifted by 820 pixels for the 1920-wide
          // screen, back to the control; under the normal header it stays where it is.
          const QPoint screenWide = then + QPoint(1920 - 1100, 0);
          QCOMPARE(placement.FromReference(screenWide),
                   header.WindowState == 2 ? now : screenWide);
          // Where the old place lies inside the current window, that spot is now empty panel: a
          // click recorded there is left as is and hits no child.
          if (then.x() < left + main.width()) {
            const QPoint nothing = placement.ToReference(then);
            QCOMPARE(placement.FromReference(nothing), nothing);
            QCOMPARE(panel->childAt(panel->mapFromGlobal(nothing)), nullptr);
          }
        }
        // Every other control stays where it is.
        const QWidget* operations = Find<QWidget>("cbx_LayerOperations");
        // Controls that did not move map to themselves both ways.
        const QPoint other = operations->mapToGlobal(operations->rect().center());
        QCOMPARE(placement.ToReference(other), other);
        QCOMPARE(placement.FromReference(other), other);
      }
    }
  }

  // Recorded examples find the controls of the lower panel from the main
  // window's left and bottom edges: each keeps its place there, for every
  // operation, from the smallest window to a wide and tall one.
  void lowerPanelControlsKeepTheirPlaces() {
    TfrmMDIParent& main = *app_.window;
    auto* operations = Find<QComboBox>("cbx_LayerOperations");
    const char* const names[] = {"cbx_LayerOperations", "btWhite", "btGray", "cbAuto",
                                 "rb_ColorBrightness", "ud_Gamma", "bt_Parameters",
                                 "ud_LayerRange", "ud_FilterPasses", "btStart",
                                 "bt_SelectRegions", "PaletteBox", "cbx_CreateNewImage"};
    // Each visible control's place is measured from the window's bottom-left corner, so y is
    // negative, and listed with its size. Controls an operation hides are skipped.
    const auto places = [&] {
      QStringList seen;
      for (const char* name : names) {
        const QWidget* w = Find<QWidget>(name);
        if (!w->isVisibleTo(&main)) continue;
        const QPoint p = w->mapTo(&main, QPoint(0, 0)) - QPoint(0, main.height());
        seen << QString("%1 %2,%3 %4x%5").arg(name).arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
      }
      return seen;
    };
    // The larger of the hint and the set minimum: the smallest size the window can really take.
    const QSize smallest = main.minimumSizeHint().expandedTo(main.minimumSize());
    QVERIFY(smallest.width() <= 1000 && smallest.height() <= 700);
    // For every operation, the places listed at the smallest size must match those at 1500x950
    // exactly.
    for (int operation = 0; operation < operations->count(); ++operation) {
      operations->setCurrentIndex(operation);
      main.resize(smallest);
      QTRY_COMPARE(main.size(), smallest);
      const QStringList atSmallest = places();
      main.resize(1500, 950);
      QTRY_COMPARE(main.size(), QSize(1500, 950));
      QCOMPARE(places(), atSmallest);
    }
  }

  // The busy flag as a playing example watches it: on while Start runs (its
  // progress lets a timer look), off after it, and told by BusyChanged; a
  // run that fails with a message ends with the flag off as well.
  void busyIsOnWhileStartRunsAndOffAfterSuccessOrFailure() {
    // Run once with a gray conversion that succeeds and once with a Start that fails, each in its
    // own window, with the progress delay at 0.
    for (const bool succeeds : {true, false}) {
      TfrmMDIChild* child = app_.window->CreateImageWindow(
          testing::MakeGradientPicture(16, 16), "a.bmp", MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
      ProgramConfig.CreateNewWindow = false;
      ProgramConfig.ProgressDelay = 0;
      QList<bool> changes;
      auto connection = connect(app_.window, &TfrmMDIParent::BusyChanged, this,
                                [&changes](bool busy) { changes << busy; });
      bool busyWhileRunning = false;
      QString shown;
      QTimer::singleShot(0, this, [&] { busyWhileRunning = app_.window->Busy(); });
      // Dismisses the failure warning with OK and keeps its text. The timer is deleted at the end
      // of each pass.
      std::unique_ptr<QTimer> answering(AnswerNextBox(shown));
      if (succeeds) {
        app_.window->mnConvertToGrayClick();
        QVERIFY(!child->Saved());
        QVERIFY(busyWhileRunning);
      } else {
        // "Correct layer" with nothing marked stops with a warning.
        ProgramConfig.LayerOperation = 1;
        app_.window->btStartClick();
        QCOMPARE(shown, QString("No reference region has been selected. Process is stopped."));
      }
      disconnect(connection);
      // BusyChanged must report on first and off last.
      QVERIFY(!changes.isEmpty());
      QCOMPARE(changes.first(), true);
      QCOMPARE(changes.last(), false);
      QVERIFY(!app_.window->Busy());
      // Marked saved so that Close all asks nothing before the next pass.
      child->SetSaved(true);
      app_.window->mnCloseAllClick();
    }
  }

  // Help asked for from a modal dialog takes clicks while the dialog is up.
  void helpBesideAModalDialogTakesClicks() {
    // Stays -1 if the timer never ran, which makes the final compare fail.
    int contextAfterClick = -1;
    bool listEnabled = false;
    // Fires inside the modal loop that mmnOptionsClick starts, so the dialog is up when it looks.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      dialog->findChild<QPushButton*>("btHelp")->click();
      HelpViewer& help = app_.window->Help();
      QVERIFY(QTest::qWaitForWindowExposed(&help));
      // This dialog opens help at context 3.
      QCOMPARE(help.CurrentContext(), 3);
      auto* list = help.findChild<QListWidget*>("lstTopics");
      QListWidgetItem* first = list->item(0);
      const QRect rect = list->visualItemRect(first);
      // Through the window system, where a window blocked by the dialog
      // would drop the click.
      QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {},
                        list->viewport()->mapTo(&help, rect.center()));
      contextAfterClick = help.CurrentContext();
      listEnabled = list->isEnabled();
      dialog->findChild<QPushButton*>("btCancel")->click();
    });
    // Returns only after Cancel closes the dialog inside the timer.
    app_.window->mmnOptionsClick();
    QVERIFY(listEnabled);
    QCOMPARE(contextAfterClick, 0);  // the first topic: the contents
  }

  // Every toolbar button shows an icon and keeps its hint; the drawn icons
  // (all there is without an icon theme) are distinct pictures at 1x and 2x.
  void toolbarButtonsShowIconsWithTheirHints() {
    // Each named button must have a non-null icon, show the icon only, and keep the tooltip listed
    // here.
    const std::pair<const char*, const char*> buttons[] = {
        {"tbOpen", "Open image"}, {"tbSaveAs", "Save image as"},
        {"tbPrint", "Print active image"}, {"tbPrintAll", "Print all images"},
        {"tbZoomIn", "Zoom In"}, {"tbZoomOut", "Zoom Out"},
        {"tbZoom1to1", "Set image scale to 1:1"}, {"tbAdjustWindowSize", "Adjust window size"},
        {"tbInternalArea", "Internal Area"}, {"tbExternalArea", "External Area"},
        {"btDeleteAreas", "Delete all areas"}, {"tbCutFragment", "Cut fragment"},
        {"tbInformation", "Image information"}, {"btTile", "Arrange images side by side"},
        {"btNextWindow", "Bring another window to front"}, {"bt_CloseAll", "Close all images"}};
    for (const auto& [name, hint] : buttons) {
      QToolButton* button = Button(name);
      QVERIFY2(!button->icon().isNull(), name);
      QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
      QCOMPARE(button->toolTip(), QString(hint));
    }
    QSet<QByteArray> pictures;
    // Every drawn icon up to BeforeAfter, at 24 and 48 pixels.
    for (int i = 0; i <= int(TToolIcon::BeforeAfter); ++i)
      for (int size : {24, 48}) {
        const QImage image = DrawToolIcon(TToolIcon(i), size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
        // More than a twentieth of the pixels must be opaque: over 28 of 576 at 24, and over 115
        // of 2304 at 48.
        QVERIFY2(opaque > size * size / 20, qPrintable(QString("icon %1 at %2").arg(i).arg(size)));
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                   image.sizeInBytes()));
      }
    // Equal raw bytes collapse in the set, so a full count means every icon differs from every
    // other at both sizes.
    QCOMPARE(pictures.size(), 2 * (int(TToolIcon::BeforeAfter) + 1));
  }

  // Panel 0 shows a pixel of the window in front only: another window
  // coming to the front empties it, and a window behind writes nothing.
  void thePixelReportBelongsToTheActiveWindow() {
    TfrmMDIChild* first = app_.window->CreateImageWindow(testing::MakeGradientPicture(20, 10),
                                                         "first", {}, {});
    // Picture point (1,1) is reported while the first window is active.
    first->ReportPixel(QPoint(1, 1));
    QVERIFY(app_.window->PixelReport().startsWith("(1,1)"));
    TfrmMDIChild* second = app_.window->CreateImageWindow(testing::MakeGradientPicture(20, 10),
                                                          "second", {}, {});
    // The new window comes to the front, and the report empties until that window reports a pixel;
    // the window behind writes nothing.
    QCOMPARE(app_.window->ActiveChild(), second);
    QCOMPARE(app_.window->PixelReport(), QString());
    first->ReportPixel(QPoint(2, 2));
    QCOMPARE(app_.window->PixelReport(), QString());
    second->ReportPixel(QPoint(3, 3));
    QVERIFY(app_.window->PixelReport().startsWith("(3,3)"));
  }

  // However narrow its picture, a window's title bar shows its whole name.
  void aNarrowWindowKeepsItsNameReadable() {
    // A picture only 6 pixels wide gives a narrow window whose title must still fit.
    TfrmMDIChild* window = app_.window->CreateImageWindow(testing::MakeGradientPicture(6, 200),
                                                          "/tmp/narrow.bmp", {}, {});
    auto* sub = qobject_cast<QMdiSubWindow*>(window->OuterWindow());
    // Builds the title-bar option the way the style would draw it, 20 pixels high, to ask the
    // style for the label's width.
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.text = ShownTitle(*sub);
    option.titleBarFlags = sub->windowFlags();
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, sub->width(), 20);
    const QRect label =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
    // A picture made in the program, never saved, carries the modified mark.
    QCOMPARE(option.text, QString("narrow.bmp* (1:1)"));
    // The shown title's text advance must fit in the label rectangle.
    QVERIFY2(option.fontMetrics.horizontalAdvance(option.text) <= label.width(),
             qPrintable(QString("label %1 px wide in a window %2 px wide")
                            .arg(label.width())
                            .arg(sub->width())));
  }

  // Tile keeps the windows side by side while they stay usably wide; many
  // windows fill rows instead, none overlapping, the area covered.
  void tileArrangesManyWindowsInRows() {
    // Thirty 300x200 pictures with long names, far more than fit side by side.
    constexpr int kWindows = 30;
    for (int i = 0; i < kWindows; ++i)
      app_.window->CreateImageWindow(testing::MakeGradientPicture(300, 200),
                                     QString("a long name of a picture %1.jpg").arg(i).toStdString(),
                                     {}, {});
    app_.window->mnTileClick();
    const auto windows = app_.window->MdiArea()->subWindowList();
    const QRect area = app_.window->MdiArea()->viewport()->rect();
    int covered = 0;
    // Each window must be at least 150 wide, lie inside the viewport and overlap none of the
    // windows before it.
    for (int i = 0; i < kWindows; ++i) {
      const QRect g = windows[i]->geometry();
      QVERIFY2(g.width() >= 150, qPrintable(QString("window %1 is %2 px wide").arg(i).arg(g.width())));
      QVERIFY(area.contains(g));
      covered += g.width() * g.height();
      for (int j = 0; j < i; ++j) QVERIFY(!g.intersects(windows[j]->geometry()));
    }
    // With no overlaps and everything inside, areas that add up to the viewport's area mean the
    // viewport is fully covered.
    QCOMPARE(covered, area.width() * area.height());
  }

  void tileSetsWindowsSideBySide() {
    AddWindow();
    AddWindow();
    app_.window->mnTileClick();
    const auto windows = app_.window->MdiArea()->subWindowList();
    // Two windows in one row: same top and height, the first entirely left of the second.
    QCOMPARE(windows[0]->geometry().top(), windows[1]->geometry().top());
    QCOMPARE(windows[0]->geometry().height(), windows[1]->geometry().height());
    QVERIFY(windows[0]->geometry().right() < windows[1]->geometry().left());
  }

 private:
  // Created with the test object; only its Open and Close happen per slot.
  testing::MainWindowFixture app_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
