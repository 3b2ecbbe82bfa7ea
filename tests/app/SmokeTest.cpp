/*
 * Starts the main window against a temporary program folder and checks that it opens with the
 * expected title and an empty MDI area. It also checks that a fresh start raises a modal
 * techniques box, which a polling timer finds and closes.
 */
#include <QMdiArea>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "app/MainWindow.h"

class SmokeTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowStartsEmpty() {
    velmora::testing::ProgramFolderFixture folder;
    velmora::TfrmMDIParent window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Velmora 3.72"));
    QVERIFY(window.MdiArea() != nullptr);
    QCOMPARE(window.MdiArea()->subWindowList().size(), 0);
  }

  // A fresh start offers the techniques box once start-up has finished.
  void freshStartShowsTheTechniquesBox() {
    velmora::testing::ProgramFolderFixture folder(/*showTechniques=*/true);
    bool shown = false;
    // The timer is started before the window exists, so it is already polling when start-up opens
    // the modal box. Closing the box releases the event loop that QTRY keeps turning for up to
    // 5000 ms.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      shown = box->windowTitle() == "Techniques of color correction";
      box->close();
      poll.stop();
    });
    poll.start();
    velmora::TfrmMDIParent window;
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
  }
};

QTEST_MAIN(SmokeTest)
#include "SmokeTest.moc"
