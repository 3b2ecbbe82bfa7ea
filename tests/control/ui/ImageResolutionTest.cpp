/*
 * Exercises the image-resolution dialog, TResolutionForm, through its named child controls and
 * through the AskResolution entry point. Each test builds a form from a printer resolution and a
 * program configuration, then calls InitResolution with the picture's resolution before reading
 * labels, edits and the UserX/UserY values. The ResolutionMode stored in the configuration picks
 * whether display, printer or user-defined values fill the edits, and only OK writes a newly
 * chosen mode back. Typed values are judged by what the edit then shows, what is stored and how
 * many beeps a DialogHooksProbe records.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "control/ui/ImageResolution.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// A fixed printer description is passed to the forms, so the printer label and the printer-mode
// values of 600 x 1200 are known without a real printer.
const TPrinterResolution kLaser{"Office Laser", 600, 1200};

// Edits are found by object name through Control from DialogTestSupport, so renaming a control in
// the form breaks these lookups.
QLineEdit* Horizontal(const QWidget& form) { return Control<QLineEdit>(form, "edtHorizontal"); }
QLineEdit* Vertical(const QWidget& form) { return Control<QLineEdit>(form, "edtVertical"); }

}  // namespace

class ImageResolutionTest : public QObject {
  Q_OBJECT

 private slots:
  void userDefinedShowsThePictureResolution() {
    TProgramConfiguration config = DefaultConfiguration();
    TResolutionForm form(nullptr, kLaser, config);
    // The labels, edits and user values checked below are the ones InitResolution(300, 72) filled
    // in.
    form.InitResolution(300, 72);
    QCOMPARE(form.windowTitle(), QString("Image Resolution"));
    QCOMPARE(Control<QLabel>(form, "lbCurrentResolution")->text(), QString("300 x 72 dpi"));
    QCOMPARE(Control<QLabel>(form, "lbPrinterRes")->text(), QString("600 x 1200 dpi"));
    QCOMPARE(Control<QLabel>(form, "lbPrinterName")->text(), QString("Office Laser"));
    // The display resolution depends on the screen running the test, so the expected text is built
    // from the form's own DisplayX and DisplayY.
    QCOMPARE(Control<QLabel>(form, "lbDisplayRes")->text(),
             QString("%1 x %2 dpi").arg(form.DisplayX()).arg(form.DisplayY()));
    QCOMPARE(Control<QRadioButton>(form, "rbDispaly")->text(), QString("Display"));
    QCOMPARE(Control<QRadioButton>(form, "rbPrinter")->text(), QString("Printer"));
    QCOMPARE(Control<QRadioButton>(form, "rbUser")->text(), QString("User-Defined"));
    // With the default configuration the user-defined button is checked, which is why the edits
    // are enabled and hold the picture's own 300 and 72.
    QVERIFY(Control<QRadioButton>(form, "rbUser")->isChecked());
    QVERIFY(Horizontal(form)->isEnabled());
    QCOMPARE(Horizontal(form)->text(), QString("300"));
    QCOMPARE(Vertical(form)->text(), QString("72"));
    QCOMPARE(Horizontal(form)->maxLength(), 5);
    QCOMPARE(Vertical(form)->maxLength(), 5);
    QCOMPARE(form.UserX(), 300);
    QCOMPARE(form.UserY(), 72);
    SaveFormPicture(form, "ResolutionForm.png");
  }

  // Modes 0, 1 and 2 match the display, printer and user-defined buttons, and only user-defined
  // leaves the edits enabled.
  void theModeChoosesTheValues_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editable");
    QTest::newRow("display") << 0 << false;
    QTest::newRow("printer") << 1 << false;
    QTest::newRow("user-defined") << 2 << true;
  }
  void theModeChoosesTheValues() {
    QFETCH(int, mode);
    QFETCH(bool, editable);
    TProgramConfiguration config = DefaultConfiguration();
    config.ResolutionMode = mode;
    TResolutionForm form(nullptr, kLaser, config);
    form.InitResolution(150, 150);
    // Expected values are indexed by mode: mode 1 expects kLaser's 600 x 1200 and mode 2 the
    // picture's 150 x 150.
    const int x[] = {form.DisplayX(), 600, 150};
    const int y[] = {form.DisplayY(), 1200, 150};
    QCOMPARE(Horizontal(form)->isEnabled(), editable);
    QCOMPARE(Vertical(form)->isEnabled(), editable);
    QCOMPARE(form.UserX(), x[mode]);
    QCOMPARE(form.UserY(), y[mode]);
    QCOMPARE(Horizontal(form)->text(), QString::number(x[mode]));
  }

  void clickingAButtonTakesItsValuesAndOkStoresTheMode() {
    TProgramConfiguration config = DefaultConfiguration();
    TResolutionForm form(nullptr, kLaser, config);
    form.InitResolution(300, 300);
    form.show();
    // Choosing Printer copies 600 x 1200 into the user values and disables the edits; going back
    // to user-defined keeps 600 rather than restoring the picture's 300.
    Control<QRadioButton>(form, "rbPrinter")->click();
    QCOMPARE(form.UserX(), 600);
    QCOMPARE(form.UserY(), 1200);
    QVERIFY(!Horizontal(form)->isEnabled());
    Control<QRadioButton>(form, "rbUser")->click();
    QCOMPARE(Horizontal(form)->text(), QString("600"));
    // OK stores mode 2 because user-defined was the last button chosen.
    Control<QPushButton>(form, "btOK")->click();
    QCOMPARE(config.ResolutionMode, 2);
    config.ResolutionMode = 2;
    // A second form starts in mode 2; choosing Display and then Cancel must leave the stored mode
    // at 2.
    TResolutionForm second(nullptr, kLaser, config);
    second.InitResolution(300, 300);
    second.show();
    Control<QRadioButton>(second, "rbDispaly")->click();
    Control<QPushButton>(second, "btCancel")->click();
    QCOMPARE(config.ResolutionMode, 2);
  }

  void typedValuesAreChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("beeps");
    QTest::newRow("valid") << "240" << "240" << 240 << 0;
    // Zero and negative numbers beep once and are replaced by 1 in both the edit and UserX;
    // letters and empty text beep and bring back the previous 300.
    QTest::newRow("negative") << "-5" << "1" << 1 << 1;
    QTest::newRow("zero") << "0" << "1" << 1 << 1;
    QTest::newRow("letters") << "abc" << "300" << 300 << 1;
    QTest::newRow("empty") << "" << "300" << 300 << 1;
  }
  void typedValuesAreChecked() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(int, beeps);
    DialogHooksProbe probe;
    TProgramConfiguration config = DefaultConfiguration();
    TResolutionForm form(nullptr, kLaser, config);
    form.InitResolution(300, 200);
    // setText runs the same check as typing, and the vertical value of 200 must stay untouched.
    Horizontal(form)->setText(typed);
    QCOMPARE(Horizontal(form)->text(), shown);
    QCOMPARE(form.UserX(), stored);
    QCOMPARE(form.UserY(), 200);
    QCOMPARE(probe.Beeps(), beeps);
  }

  void withoutAPrinterThePdfResolutionIsOffered() {
    // Only meaningful without installed printers, when CurrentPrinterResolution falls back to a
    // 1200 x 1200 entry whose name contains PDF.
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed");
    const TPrinterResolution printer = CurrentPrinterResolution();
    QCOMPARE(printer.X, 1200);
    QCOMPARE(printer.Y, 1200);
    QVERIFY(printer.Name.contains("PDF"));
    TProgramConfiguration config = DefaultConfiguration();
    config.ResolutionMode = 1;
    // With no printer given, the form uses that fallback, so printer mode 1 yields a user value of
    // 1200.
    TResolutionForm form(nullptr, std::nullopt, config);
    form.InitResolution(96, 96);
    QCOMPARE(form.UserX(), 1200);
    SaveFormPicture(form, "ResolutionFormPdf.png");
  }

  void askResolutionHandsBackTheValues() {
    DialogHooksProbe probe;
    TProgramConfiguration config = DefaultConfiguration();
    // WhenModal registers a callback run on the dialog once AskResolution opens it; it sets the
    // vertical edit to 450 and presses OK, so x keeps 300 and y becomes 450.
    WhenModal([](QWidget* modal) {
      Vertical(*modal)->setText("450");
      Control<QPushButton>(*modal, "btOK")->click();
    });
    std::int32_t x = 0, y = 0;
    QVERIFY(AskResolution(nullptr, 300, 72, x, y, config));
    QCOMPARE(x, 300);
    QCOMPARE(y, 450);
    // A valid entry produces no message boxes.
    QVERIFY(probe.Boxes().empty());
  }
};

QTEST_MAIN(ImageResolutionTest)
#include "ImageResolutionTest.moc"
