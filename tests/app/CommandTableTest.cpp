/*
 * Qt Test cases for the main window's command table. They check that each chosen command is
 * reported once with its source, menu, toolbar, button or key, under the tool mode in force when
 * reported. Example items and the window list must be reported too, and enabling must follow
 * TCommandState. init opens a fresh main window through MainWindowFixture and hooks a recorder of
 * CommandChosen into choices_. cleanup closes the window, so each case starts with no image
 * windows and an empty record.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"

using namespace velmora;

namespace {

// Gives the word used in each recorded line; "?" is reached only for a value outside the four
// listed sources.
const char* SourceName(TCommandSource source) {
  switch (source) {
    case TCommandSource::Menu: return "menu";
    case TCommandSource::ToolBar: return "toolbar";
    case TCommandSource::Button: return "button";
    case TCommandSource::Key: return "key";
  }
  return "?";
}

}  // namespace

class CommandTableTest : public QObject {
  Q_OBJECT

  template <typename T>
  T* Find(const char* name) {
    // qFatal ends the whole test program, so a missing object name stops the run instead of
    // handing back a null pointer.
    T* w = app_.window->findChild<T*>(name);
    if (!w) qFatal("no component %s", name);
    return w;
  }

  // The widget and its subwindow are both deleted on close. UpdateEnabling is called by hand so
  // the controls that need an image window are on before a case clicks them.
  void AddWindow() {
    auto* widget = new QWidget;
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = app_.window->MdiArea()->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    app_.window->MdiArea()->setActiveSubWindow(sub);
    app_.window->UpdateEnabling();
  }

  // Actions are looked up first, then widgets, since names such as mmnWindow belong to menus
  // rather than actions; a name that is neither ends the run.
  bool IsEnabled(const char* name) {
    if (auto* action = app_.window->findChild<QAction*>(name)) return action->isEnabled();
    if (auto* widget = app_.window->findChild<QWidget*>(name)) return widget->isEnabled();
    qFatal("no component %s", name);
  }

  // Every choice with the tool mode in force when it was reported: a report
  // made before the handler still sees the old mode.
  void RecordChoices() {
    choices_.clear();
    connect(&app_.window->Commands(), &TCommandTable::CommandChosen, this,
            [this](const QString& name, TCommandSource source) {
              // arg(name, SourceName(source)) fills %1 and %2 in one call, then the next arg puts
              // the mode number into %3.
              choices_ << QString("%1 %2 mode %3")
                              .arg(name, SourceName(source))
                              .arg(app_.window->ToolMode());
            });
  }

 private slots:
  // Each case gets a freshly opened window, and the recorder is reconnected to it.
  void init() {
    QVERIFY(app_.Open());
    RecordChoices();
  }
  void cleanup() { app_.Close(); }

  void eachChoiceIsReportedOnceWithItsSource() {
    AddWindow();
    Find<QAction>("mnCascade")->trigger();
    QTest::mouseClick(Find<QToolButton>("tbZoomIn"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("btWhite"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("btTile"), Qt::LeftButton);
    // The tool mode trails by one step. Zoom In is reported under tmNone and then sets tmZoomIn.
    // White is reported under tmZoomIn and sets tmRefWhite. The Tile button is reported as mnTile
    // under tmRefWhite.
    const QStringList expected = {
        QString("mnCascade menu mode %1").arg(tmNone),
        QString("tbZoomIn toolbar mode %1").arg(tmNone),
        QString("btWhite button mode %1").arg(tmZoomIn),
        // A toolbar button that runs a menu command chooses that command.
        QString("mnTile toolbar mode %1").arg(tmRefWhite),
    };
    QCOMPARE(choices_, expected);
    QCOMPARE(app_.window->ToolMode(), tmRefWhite);
  }

  void anExampleItemIsReportedAndRunsItsExample() {
    // The spy records RunExampleRequested; its first argument must be 3, the number of the chosen
    // example item.
    QSignalSpy run(app_.window, &TfrmMDIParent::RunExampleRequested);
    // The test folder has no examples: the player says so.
    ScriptedUserChannel channel;
    // For the lifetime of this scope the message boxes go to the scripted channel, which records
    // the not-found message instead of showing it.
    ScopedUserChannel answering(channel);
    Find<QAction>("mnExample3")->trigger();
    QCOMPARE(choices_, QStringList{QString("mnExample3 menu mode %1").arg(tmNone)});
    QCOMPARE(run.size(), 1);
    QCOMPARE(run.first().first().toInt(), 3);
    QCOMPARE(channel.Boxes().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(channel.Boxes()[0].text).startsWith("Example Example3.shw not found"));
  }

  void choosingAWindowFromTheWindowMenuIsReported() {
    AddWindow();
    auto* menu = Find<QMenu>("mmnWindow");
    // Emitting aboutToShow builds the window entries such as mnWindow1 without opening the menu.
    emit menu->aboutToShow();  // lists the windows
    Find<QAction>("mnWindow1")->trigger();
    QCOMPARE(choices_, QStringList{QString("mnWindow1 menu mode %1").arg(tmNone)});
  }

  void aShortcutIsAKeyChoice() {
    AddWindow();
    app_.window->activateWindow();
    // The key click reaches the window's shortcuts only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(app_.window));
    QTest::keyClick(app_.window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(choices_, QStringList{QString("mnZoom1to1 key mode %1").arg(tmNone)});
    // The same item from its menu afterwards is the menu's again.
    Find<QAction>("mnZoom1to1")->trigger();
    QCOMPARE(choices_.last(), QString("mnZoom1to1 menu mode %1").arg(tmNone));
  }

  // Each control against the states, in the order of `kStates`.
  void enablingFollowsTheRules() {
    TCommandState one;
    one.imageWindows = 1;
    one.windowActive = true;
    TCommandState recording = one, two = one, areas = one, autoCorrectable = one;
    recording.recording = true;
    two.imageWindows = 2;
    areas.activeHasAreas = true;
    autoCorrectable.activeCanAutoCorrect = true;
    // Index i in this array matches character i of each enabled string below. For example,
    // btNextWindow "000100" is on only with two windows, and mnSaveAs "010111" is off while
    // recording.
    const TCommandState states[] = {{}, one, recording, two, areas, autoCorrectable};
    const struct {
      const char* control;
      const char* enabled;  // per state: none, one, recording, two, areas, auto
    } cases[] = {
        {"mnSaveAs", "010111"},     {"tbSaveAs", "010111"},      {"mnPrintImage", "011111"},
        {"tbPrintAll", "011111"},   {"btStart", "011111"},       {"btWhite", "011111"},
        {"tbZoomIn", "011111"},     {"mnZoom1to1", "011111"},    {"tbZoom1to1", "011111"},
        {"mmnImage", "011111"},     {"mmnWindow", "011111"},     {"mnShowPlayer", "100000"},
        {"mnShowMaker", "100000"},  {"btNextWindow", "000100"},  {"btDeleteAreas", "000010"},
        {"cbAuto", "000001"},       {"mnOpen", "111111"},        {"tbOpen", "111111"},
        {"mmnOptions", "111111"},   {"bt_Parameters", "111111"}, {"mnExample1", "111111"},
    };
    for (size_t i = 0; i < std::size(states); ++i) {
      // The table is given each state directly, not one the window worked out for itself.
      app_.window->Commands().UpdateEnabling(states[i]);
      for (const auto& [control, enabled] : cases) {
        const bool expected = enabled[i] == '1';
        // The failure text names the control and the state index, so a broken rule points at its
        // case.
        QVERIFY2(IsEnabled(control) == expected,
                 qPrintable(QString("%1 in state %2").arg(control).arg(i)));
      }
    }
  }

  // The window's own state after events, without being told: a window
  // opened and closed behind its back, and recording an example.
  void enablingFollowsTheWindowAfterEvents() {
    auto* saveAs = Find<QToolButton>("tbSaveAs");
    QVERIFY(!saveAs->isEnabled());
    // A subwindow is added without calling UpdateEnabling. QTRY_VERIFY polls, because the window
    // notices the change later in the event loop.
    auto* sub = app_.window->MdiArea()->addSubWindow(new QWidget);
    sub->show();
    QTRY_VERIFY(saveAs->isEnabled());
    // Recording turns Save As off both on the toolbar and in the menu, while printing stays
    // available.
    app_.window->SetRecordingExample(true);
    QVERIFY(!saveAs->isEnabled());
    QVERIFY(!Find<QAction>("mnSaveAs")->isEnabled());
    QVERIFY(Find<QAction>("mnPrintImage")->isEnabled());
    app_.window->SetRecordingExample(false);
    QVERIFY(saveAs->isEnabled());
    // The subwindow is deleted outright, not closed, and enabling must still follow.
    delete sub;
    QTRY_VERIFY(!saveAs->isEnabled());
  }

  void highlightingAMenuItemIsReported() {
    AddWindow();
    QSignalSpy highlighted(&app_.window->Commands(), &TCommandTable::CommandHighlighted);
    auto* menu = Find<QMenu>("mmnWindow");
    menu->popup(app_.window->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Down highlights the first entry of the Window menu, expected to be mnTile. Closing the menu
    // without choosing leaves choices_ empty.
    QTest::keyClick(menu, Qt::Key_Down);
    menu->close();
    QVERIFY(!highlighted.isEmpty());
    QCOMPARE(highlighted.first().first().toString(), QString("mnTile"));
    QVERIFY(choices_.isEmpty());
  }

 private:
  // A new main window is opened in init and closed in cleanup for every case.
  testing::MainWindowFixture app_;
  QStringList choices_;
};

QTEST_MAIN(CommandTableTest)
#include "CommandTableTest.moc"
