/*
 * Exercises the image-size dialog TImageSizeForm and its free helpers FormatSize and ParseSize,
 * which convert between pixel counts and text in pixels, inches or centimetres using a resolution
 * in pels per metre. A form is filled by InitImageSize(width, height, horizontal pels per metre,
 * vertical pels per metre); with proportions on, typing into one edit recomputes the other and
 * updates NewWidth and NewHeight. Invalid entries beep and restore the last good size, and
 * changing units rewrites both edits without changing the stored pixels. Start stores units and
 * proportions in the configuration, Cancel stores nothing, and AskImageSize wraps the whole modal
 * exchange.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "control/ui/ImageSize.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// 300 dots per inch in pels per metre: 300 / 0.0254 = 11811.02, cut to 11811.
constexpr std::int32_t k300Dpi = 11811;

QLineEdit* WidthEdit(const QWidget& form) { return Control<QLineEdit>(form, "edtWidth"); }
QLineEdit* HeightEdit(const QWidget& form) { return Control<QLineEdit>(form, "edtHeight"); }
QComboBox* Units(const QWidget& form) { return Control<QComboBox>(form, "cmbUnits"); }
QCheckBox* Proportions(const QWidget& form) { return Control<QCheckBox>(form, "chbProportions"); }

// cmbUnitsChange is called directly after the index is set, so the edits are rewritten in the new
// units before this returns.
void ChooseUnits(TImageSizeForm& form, int units) {
  Units(form)->setCurrentIndex(units);
  form.cmbUnitsChange();
}

}  // namespace

class ImageSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void showsThePictureAndItsSize() {
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    // 3780 pels per metre is about 96 dpi (3780 x 0.0254 = 96.01), hence the "300x96 dpi" label.
    form.InitImageSize(300, 200, k300Dpi, 3780);
    QCOMPARE(form.windowTitle(), QString("Image Size"));
    QCOMPARE(Control<QLabel>(form, "lbWidth")->text(), QString("300 pixels"));
    QCOMPARE(Control<QLabel>(form, "lbHeight")->text(), QString("200 pixels"));
    QCOMPARE(Control<QLabel>(form, "lbResolution")->text(), QString("300x96 dpi"));
    QCOMPARE(Units(form)->count(), 3);
    QCOMPARE(Units(form)->itemText(0), QString("pixels"));
    QCOMPARE(Units(form)->itemText(1), QString("inches"));
    QCOMPARE(Units(form)->itemText(2), QString("cm"));
    QCOMPARE(WidthEdit(form)->text(), QString("300"));
    QCOMPARE(HeightEdit(form)->text(), QString("200"));
    QCOMPARE(WidthEdit(form)->maxLength(), 5);
    QCOMPARE(HeightEdit(form)->maxLength(), 5);
    QCOMPARE(Proportions(form)->text(), QString("Proportions"));
    QVERIFY(Proportions(form)->isChecked());
    // The accept button is captioned Start, though it keeps the name btOK.
    QCOMPARE(Control<QPushButton>(form, "btOK")->text(), QString("Start"));
    QCOMPARE(Control<QPushButton>(form, "btCancel")->text(), QString("Cancel"));
    SaveFormPicture(form, "ImageSizeForm.png");
  }

  // Unit indexes follow the combo items: 0 pixels, 1 inches, 2 centimetres. Every expected text is
  // at most five characters, matching the edits' maximum length of 5.
  void sizesAreShownInTheChosenUnits_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("pelsPerMeter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pixels") << 0 << 600 << k300Dpi << "600";
    // 600 px at 11811 pels per metre is 0.0508 m, exactly 2 inches, shown with three decimals.
    QTest::newRow("600 px at 300 dpi") << 1 << 600 << k300Dpi << "2.000";
    // 1000 px is 3.3333 inches; the text is cut, not rounded, which the 0.666 case further down
    // also shows.
    QTest::newRow("a third cut, not rounded") << 1 << 1000 << k300Dpi << "3.333";
    // 125 px at 1000 pels per metre is 0.125 m, so 12.50 cm, with fewer decimals once the whole
    // part has two digits.
    QTest::newRow("centimetres") << 2 << 125 << 1000 << "12.50";
    // 12345 / 11811 = 1.04521 m, or 104.52 cm, which keeps one decimal to stay within five
    // characters.
    QTest::newRow("long values lose their decimals") << 2 << 12345 << k300Dpi << "104.5";
    // With zero pels per metre the value stays in pixels whatever unit is asked for.
    QTest::newRow("no resolution: pixels") << 1 << 640 << 0 << "640";
  }
  void sizesAreShownInTheChosenUnits() {
    QFETCH(int, units);
    QFETCH(int, pixels);
    QFETCH(int, pelsPerMeter);
    QFETCH(QString, shown);
    QCOMPARE(FormatSize(units, pixels, pelsPerMeter), shown);
  }

  // ParseSize returns whole pixels, or -1 for text it cannot read: decimals only outside the pixel
  // unit, no comma separator, nothing beyond int32. Zero parses as 0; the form, not ParseSize,
  // treats it as invalid.
  void typedSizesAreReadInTheChosenUnits_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pelsPerMeter");
    QTest::addColumn<int>("pixels");
    QTest::newRow("pixels") << 0 << "150" << k300Dpi << 150;
    QTest::newRow("inches") << 1 << "2" << k300Dpi << 600;
    // 3.333 x 0.0254 x 11811 = 999.90, rounded to the nearest pixel, 1000, so a shown value reads
    // back as the pixels it came from.
    QTest::newRow("inches shown") << 1 << "3.333" << k300Dpi << 1000;
    QTest::newRow("centimetres") << 2 << "12.5" << 1000 << 125;
    QTest::newRow("letters") << 0 << "abc" << k300Dpi << -1;
    QTest::newRow("decimal pixels") << 0 << "1.5" << k300Dpi << -1;
    QTest::newRow("comma") << 1 << "2,5" << k300Dpi << -1;
    QTest::newRow("beyond int32") << 1 << "1e30" << k300Dpi << -1;
    QTest::newRow("zero") << 0 << "0" << k300Dpi << 0;
  }
  void typedSizesAreReadInTheChosenUnits() {
    QFETCH(int, units);
    QFETCH(QString, typed);
    QFETCH(int, pelsPerMeter);
    QFETCH(int, pixels);
    QCOMPARE(ParseSize(units, typed, pelsPerMeter), pixels);
  }

  void theHeightFollowsATypedWidth() {
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(300, 200, k300Dpi, k300Dpi);
    // Typing 150 of 300 halves the width, so the height goes from 200 to 100; typing 50 for height
    // then gives a width of 50 x 300 / 200 = 75.
    WidthEdit(form)->setText("150");
    QCOMPARE(HeightEdit(form)->text(), QString("100"));
    QCOMPARE(form.NewWidth(), 150);
    QCOMPARE(form.NewHeight(), 100);
    HeightEdit(form)->setText("50");
    QCOMPARE(WidthEdit(form)->text(), QString("75"));
    QCOMPARE(form.NewWidth(), 75);
  }

  // Every keystroke moves the other edit; the one typed into keeps what
  // the user typed, and the stored size is what it shows.
  void typingKeepsTheTypedText() {
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(300, 200, k300Dpi, k300Dpi);
    form.show();
    WidthEdit(form)->setFocus();
    WidthEdit(form)->selectAll();
    // Every keystroke moves the height; the final 151 gives 151 x 200 / 300 = 100.67, rounded to
    // 101.
    QTest::keyClicks(WidthEdit(form), "151");
    QCOMPARE(WidthEdit(form)->text(), QString("151"));
    QCOMPARE(form.NewWidth(), 151);
    QCOMPARE(HeightEdit(form)->text(), QString("101"));
    QCOMPARE(form.NewHeight(), 101);
  }

  void invalidSizesBeepAndKeepThePreviousOne_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("zero") << "0";
    QTest::newRow("letters") << "abc";
    QTest::newRow("negative") << "-20";
    QTest::newRow("empty") << "";
  }
  void invalidSizesBeepAndKeepThePreviousOne() {
    QFETCH(QString, typed);
    DialogHooksProbe probe;
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(300, 200, k300Dpi, k300Dpi);
    // Each invalid entry beeps once, the width edit returns to 300 and the height edit is not
    // touched.
    WidthEdit(form)->setText(typed);
    QCOMPARE(probe.Beeps(), 1);
    QCOMPARE(WidthEdit(form)->text(), QString("300"));
    QCOMPARE(form.NewWidth(), 300);
    QCOMPARE(form.NewHeight(), 200);
    QCOMPARE(HeightEdit(form)->text(), QString("200"));
  }

  // The inch value of a pixel at a very high resolution shows as 0.000,
  // which reads back as no size at all: restoring it must not loop.
  void aRestoredSizeThatReadsAsZeroDoesNotLoop() {
    DialogHooksProbe probe;
    TProgramConfiguration config = DefaultConfiguration();
    config.ResizeUnits = 1;
    TImageSizeForm form(nullptr, config);
    // 1 px at 100000000 pels per metre is 1e-8 m, far below a thousandth of an inch, so the edit
    // shows 0.000.
    form.InitImageSize(1, 1, 100000000, 100000000);
    QCOMPARE(WidthEdit(form)->text(), QString("0.000"));
    // A single beep shows that writing the restored 0.000 back is not judged as a second invalid
    // entry.
    WidthEdit(form)->setText("x");
    QCOMPARE(probe.Beeps(), 1);
    QCOMPARE(form.NewWidth(), 1);
  }

  void derivedSizesNeverReachZero() {
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    // Width 1 of 300 gives a height of 1/300, which would round to 0 but is kept at 1.
    form.InitImageSize(300, 1, k300Dpi, k300Dpi);
    WidthEdit(form)->setText("1");
    QCOMPARE(form.NewHeight(), 1);
  }

  void withoutProportionsTheEditsAreIndependent() {
    TProgramConfiguration config = DefaultConfiguration();
    // With proportions off from the configuration, each edit changes only its own size until the
    // box is ticked, which recomputes the height from the current width: 90 x 200 / 300 = 60.
    config.ResizeProportions = false;
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(300, 200, k300Dpi, k300Dpi);
    QVERIFY(!Proportions(form)->isChecked());
    WidthEdit(form)->setText("90");
    QCOMPARE(form.NewHeight(), 200);
    HeightEdit(form)->setText("30");
    QCOMPARE(form.NewWidth(), 90);
    Proportions(form)->click();
    QCOMPARE(form.NewHeight(), 60);
    QCOMPARE(HeightEdit(form)->text(), QString("60"));
    QCOMPARE(WidthEdit(form)->text(), QString("90"));
  }

  void changingUnitsRewritesTheEditsAndKeepsTheSize() {
    TProgramConfiguration config = DefaultConfiguration();
    TImageSizeForm form(nullptr, config);
    // Height 600 px is 2 inches, shown as 5.080 cm; switching back to pixels shows the exact
    // counts, so the unit round trip loses no pixels.
    form.InitImageSize(12345, 600, k300Dpi, k300Dpi);
    ChooseUnits(form, kUnitCentimetres);
    QCOMPARE(WidthEdit(form)->text(), QString("104.5"));
    QCOMPARE(HeightEdit(form)->text(), QString("5.080"));
    ChooseUnits(form, kUnitInches);
    QCOMPARE(HeightEdit(form)->text(), QString("2.000"));
    ChooseUnits(form, kUnitPixels);
    QCOMPARE(WidthEdit(form)->text(), QString("12345"));
    QCOMPARE(form.NewWidth(), 12345);
    QCOMPARE(form.NewHeight(), 600);
  }

  void inchesTypedGiveThePixels() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ResizeUnits = kUnitInches;
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(600, 400, k300Dpi, k300Dpi);
    // kUnitInches selects index 1; 400 px is 1.3333 inches, cut to 1.333.
    QCOMPARE(Units(form)->currentIndex(), 1);
    QCOMPARE(WidthEdit(form)->text(), QString("2.000"));
    QCOMPARE(HeightEdit(form)->text(), QString("1.333"));
    // One inch at 11811 pels per metre is 299.9994 px, rounded to 300; the height follows as 200
    // px, 0.6666 inches, cut to 0.666.
    WidthEdit(form)->setText("1");
    QCOMPARE(form.NewWidth(), 300);
    QCOMPARE(form.NewHeight(), 200);
    QCOMPARE(HeightEdit(form)->text(), QString("0.666"));
  }

  void startStoresTheUnitsAndCancelDoesNot() {
    TProgramConfiguration config = DefaultConfiguration();
    // Proportions start off so that the check below can see Start storing that flag as it is.
    config.ResizeProportions = false;
    {
      TImageSizeForm form(nullptr, config);
      form.InitImageSize(300, 200, k300Dpi, k300Dpi);
      ChooseUnits(form, kUnitCentimetres);
      Control<QPushButton>(form, "btCancel")->click();
      // Cancel leaves ResizeUnits at the default 0 although centimetres were chosen.
      QCOMPARE(config.ResizeUnits, 0);
    }
    TImageSizeForm form(nullptr, config);
    form.InitImageSize(300, 200, k300Dpi, k300Dpi);
    ChooseUnits(form, kUnitCentimetres);
    Control<QPushButton>(form, "btOK")->click();
    // Start closes the form as Accepted and stores centimetres as unit 2.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(config.ResizeUnits, 2);
    QVERIFY(!config.ResizeProportions);
  }

  void aPictureWithoutResolutionIsSizedInPixelsOnly() {
    TProgramConfiguration config = DefaultConfiguration();
    config.ResizeUnits = kUnitInches;
    TImageSizeForm form(nullptr, config);
    // Without resolution the unit combo is disabled and forced to pixels, but Start still keeps
    // the configured inches, unit 1.
    form.InitImageSize(640, 480, 0, 0);
    QVERIFY(!Units(form)->isEnabled());
    QCOMPARE(Units(form)->currentIndex(), 0);
    QCOMPARE(WidthEdit(form)->text(), QString("640"));
    QCOMPARE(Control<QLabel>(form, "lbResolution")->text(), QString("0x0 dpi"));
    WidthEdit(form)->setText("320");
    // 320 of 640 halves the width, so 480 becomes 240.
    QCOMPARE(form.NewHeight(), 240);
    form.btOKClick();
    QCOMPARE(config.ResizeUnits, 1);
  }

  void askImageSizeHandsBackTheNewSize() {
    TProgramConfiguration config = DefaultConfiguration();
    // The first callback types 150 and presses Start, so AskImageSize returns true with 150 x 100;
    // the second one cancels and AskImageSize returns false.
    WhenModal([](QWidget* modal) {
      WidthEdit(*modal)->setText("150");
      Control<QPushButton>(*modal, "btOK")->click();
    });
    std::int32_t width = 0, height = 0;
    QVERIFY(AskImageSize(nullptr, 300, 200, k300Dpi, k300Dpi, width, height, config));
    QCOMPARE(width, 150);
    QCOMPARE(height, 100);
    WhenModal([](QWidget* modal) { Control<QPushButton>(*modal, "btCancel")->click(); });
    QVERIFY(!AskImageSize(nullptr, 300, 200, k300Dpi, k300Dpi, width, height, config));
  }
};

QTEST_MAIN(ImageSizeTest)
#include "ImageSizeTest.moc"
