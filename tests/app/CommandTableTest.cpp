#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"

using namespace velmora;

namespace {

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
    T* w = app_.window->findChild<T*>(name);
    if (!w) qFatal("no component %s", name);
    return w;
  }

  void AddWindow() {
    auto* widget = new QWidget;
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = app_.window->MdiArea()->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    app_.window->MdiArea()->setActiveSubWindow(sub);
    app_.window->UpdateEnabling();
  }

  // Every choice with the tool mode in force when it was reported: a report
  // made before the handler still sees the old mode.
  void RecordChoices() {
    choices_.clear();
    connect(&app_.window->Commands(), &TCommandTable::CommandChosen, this,
            [this](const QString& name, TCommandSource source) {
              choices_ << QString("%1 %2 mode %3")
                              .arg(name, SourceName(source))
                              .arg(app_.window->ToolMode());
            });
  }

 private slots:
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

  void aShortcutIsAKeyChoice() {
    AddWindow();
    app_.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app_.window));
    QTest::keyClick(app_.window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(choices_, QStringList{QString("mnZoom1to1 key mode %1").arg(tmNone)});
    // The same item from its menu afterwards is the menu's again.
    Find<QAction>("mnZoom1to1")->trigger();
    QCOMPARE(choices_.last(), QString("mnZoom1to1 menu mode %1").arg(tmNone));
  }

  void highlightingAMenuItemIsReported() {
    AddWindow();
    QSignalSpy highlighted(&app_.window->Commands(), &TCommandTable::CommandHighlighted);
    auto* menu = Find<QMenu>("mmnWindow");
    menu->popup(app_.window->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Down);
    menu->close();
    QVERIFY(!highlighted.isEmpty());
    QCOMPARE(highlighted.first().first().toString(), QString("mnTile"));
    QVERIFY(choices_.isEmpty());
  }

 private:
  testing::MainWindowFixture app_;
  QStringList choices_;
};

QTEST_MAIN(CommandTableTest)
#include "CommandTableTest.moc"
