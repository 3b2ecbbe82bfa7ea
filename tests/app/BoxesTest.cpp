/*
 * Qt Test cases for the small dialogs and text helpers: the technique tip box and its texts, the
 * JPEG quality dialog, the image information texts, help-file parsing and the help viewer. Modal
 * dialogs are driven by ClickWhenShown or by a zero-delay timer. Either one is queued before Run
 * or exec and fires inside that dialog's own event loop. The cases share no state, and each builds
 * its own objects.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "app/HelpFile.h"
#include "app/HelpViewer.h"
#include "app/ImageInformation.h"
#include "app/JPEGOption.h"
#include "app/TipUnit.h"

using namespace velmora;

class BoxesTest : public QObject {
  Q_OBJECT

  // Clicks a button of the next modal dialog once it is up.
  static void ClickWhenShown(const char* buttonName) {
    // A zero-delay single shot runs only once the event loop turns, which here is inside the modal
    // loop that Run or exec starts, so it must be queued just before that call.
    QTimer::singleShot(0, [buttonName] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      auto* button = dialog->findChild<QPushButton*>(buttonName);
      QVERIFY(button);
      button->click();
    });
  }

 private slots:
  void techniqueTextsAreExact() {
    QCOMPARE(TechniqueText(1),
             QString("Automatic color correction.\r\n\r\nDo you want to view Technique 1?"));
    QCOMPARE(TechniqueText(15), QString("Use of \"hatching\" for layer correction.\r\n\r\n"
                                        "Do you want to view Technique 15?"));
    // A number past the known techniques yields an empty string, not a failure.
    QVERIFY(TechniqueText(17).isEmpty());
  }

  void nextAfterSixteenWrapsAndYesRunsTheShownExample() {
    int number = 16;
    bool show = true;
    // The box takes number and show by reference and writes them back, so the test reads both
    // variables after each action.
    TTipBox box(number, show);
    QCOMPARE(box.findChild<QLabel*>("lbTipNumber")->text(), QString("Technique 16"));
    // Next from the last technique, 16, wraps to 1 and stores it in number at once.
    box.findChild<QPushButton*>("btNext")->click();
    QCOMPARE(number, 1);
    QCOMPARE(box.findChild<QLabel*>("lbTipNumber")->text(), QString("Technique 1"));
    ClickWhenShown("btYes");
    // Run returns the number of the example to run, and Yes on technique 1 gives 1; number then
    // moves one past the technique shown.
    QCOMPARE(box.Run(), 1);  // Yes runs Example1
    QCOMPARE(number, 2);  // the next start shows technique 2
  }

  void noRunsNothingButStillAdvances() {
    int number = 5;
    bool show = true;
    TTipBox box(number, show);
    // The check box starts checked here, so one click turns it off.
    box.findChild<QCheckBox*>("chbDisplay")->click();
    QCOMPARE(show, false);  // the check box writes its setting at once
    ClickWhenShown("btNo");
    QCOMPARE(box.Run(), 0);
    QCOMPARE(number, 6);
  }

  // The quality takes the keys first: the arrows move it and Enter saves
  // with it (OK is the default button); after a Tab, Enter is still OK.
  void jpegQualityTakesTheKeysAndEnterIsOk() {
    // The same run is made twice, once with Enter straight on the slider and once after a Tab has
    // moved the focus.
    for (const bool tab : {false, true}) {
      TJPEGOptions dialog;
      dialog.SetQuality(75);
      auto* slider = dialog.findChild<QScrollBar*>("scbQuality");
      // With the dialog as context the lambda is queued before exec and runs inside its modal
      // loop.
      QTimer::singleShot(0, &dialog, [&] {
        // A failed check must not leave the dialog waiting for a user.
        const auto close = qScopeGuard([&] {
          if (dialog.isVisible()) dialog.reject();
        });
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(slider));
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Left);
        // Starting from 75, Right, Right and Left give 75 + 1 + 1 - 1 = 76, and the label follows
        // the scroll bar.
        QCOMPARE(dialog.findChild<QLabel*>("lbQuality")->text(), QString("76"));
        if (tab) QTest::keyClick(slider, Qt::Key_Tab);
        // Return goes to whatever widget holds the focus: the slider, or after a Tab the next
        // control.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
      });
      QCOMPARE(dialog.exec(), int(QDialog::Accepted));
      QCOMPARE(dialog.Quality(), 76);
    }
  }

  void imageInformationTexts() {
    TBitmapInfoHeader h{};
    h.biBitCount = 24;
    h.biWidth = 1000;
    h.biHeight = 800;
    h.biXPelsPerMeter = 11811;  // 299.99 dpi
    h.biYPelsPerMeter = 2835;
    const auto t = DescribeImage(h);
    QCOMPARE(t.BitDepth, QString("24 bit"));
    QCOMPARE(t.Width, QString("1000 pixels"));
    QCOMPARE(t.Height, QString("800 pixels"));
    // 11811 px/m is 11811 * 0.0254 = 299.99 dpi, shown rounded as 300; 2835 px/m is 72.009 dpi,
    // shown as 72.
    QCOMPARE(t.Resolution, QString("300 x 72 dpi"));
    QCOMPARE(t.FullSize, QString("2344 K"));  // (3000 * 800 + 40) / 1024 = 2343.79
  }

  void helpFileTopicsByContext() {
    THelpFile file;
    // The text mixes a preamble before the first #topic, CRLF line ends and a topic with a
    // non-numeric context. Only contexts 0, 7 and 13 survive, and the bad topic is dropped
    // together with its line "lost".
    file.Parse("preamble\n#topic 0 Contents\nall\n#topic 7 First step\r\nline one\r\n"
               "#topic x broken\nlost\n#topic 13 Support\n");
    QCOMPARE(file.Topics().size(), 3);
    QCOMPARE(file.Topic(7)->Title, QString("First step"));
    // The CRLF of the source comes back as a single newline in the body.
    QCOMPARE(file.Topic(7)->Body, QString("line one\n"));
    // An unknown context gives a null topic.
    QVERIFY(!file.Topic(8));
  }

  void shippedHelpFileHasEveryContext() {
    HelpViewer viewer;
    for (int context : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
      // Each shown context must be reported back by CurrentContext; ShowContents reports context
      // 0.
      viewer.ShowContext(context);
      QCOMPARE(viewer.CurrentContext(), context);
    }
    viewer.ShowContents();
    QCOMPARE(viewer.CurrentContext(), 0);
  }
};

QTEST_MAIN(BoxesTest)
#include "BoxesTest.moc"
