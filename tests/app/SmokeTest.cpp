#include <QMdiArea>
#include <QtTest>

#include "app/MainWindow.h"

class SmokeTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowStartsEmpty() {
    velmora::TfrmMDIParent window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Velmora 3.72"));
    QVERIFY(window.MdiArea() != nullptr);
    QCOMPARE(window.MdiArea()->subWindowList().size(), 0);
  }
};

QTEST_MAIN(SmokeTest)
#include "SmokeTest.moc"
