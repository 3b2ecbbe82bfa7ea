// The "Print" dialog on a printer with fixed metrics: placing, units,
// setters, check boxes, the preview, dragging, pages and Start.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include "PrintTestSupport.h"
#include "ScriptedUserChannel.h"
#include "platform/UserChannel.h"
#include "printing/PaperSizes.h"
#include "printing/PrintFont.h"
#include "printing/PrinterSetup.h"
#include "widgets/UpDownArrows.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The components are stored blue first: kRed is {0, 0, 255}, and the preview test below reads its
// colour back as QColor(255, 0, 0).
constexpr TRGBPixel kRed{0, 0, 255};
constexpr TRGBPixel kBlue{255, 0, 0};
constexpr TRGBPixel kGreen{0, 255, 0};
// 150.01 dpi: a 300-pixel side prints 599 pixels wide at 300 dpi.
constexpr std::int32_t k150Dpi = 5906;  // pixels per metre

// Looks a child widget up by object name and type. A missing control stops the whole run with
// qFatal instead of returning null, so no test ever dereferences a null control.
template <class T>
T* Control(QWidget& form, const char* name) {
  T* control = form.findChild<T*>(name);
  if (!control) qFatal("no control %s", name);
  return control;
}

}  // namespace

// Every slot builds its own Setup or dialog, so no test sees placements, configuration or fillings
// left by another. The expected numbers follow from TestPrinter(): A4 at 300 dpi, 2480 x 3508
// printer pixels.
class PrintFormTest : public QObject {
  Q_OBJECT

 private:
  // A dialog with three pictures: 600 x 300 without resolution, 300 x 600
  // at 150 dpi and 100 x 100 without resolution.
  struct Setup {
    // Gives the test its own place for the layout file; cancelStoresNothing checks that no file
    // appears there.
    PrintFolder folder;
    TestPictures pictures;
    TPrintPlacementList list;
    TProgramConfiguration config;
    // Declared last so it is destroyed first, while the list, pictures and config it was given are
    // still alive. The form writes settings back into `config`, as startStoresSettingsAndFillings
    // shows.
    std::unique_ptr<TPrintForm> form;

    // All three pictures are always created, but only the first `images` of them become
    // placements; Setup(1) leaves wide.bmp alone on the page.
    explicit Setup(int images = 3) {
      SetDefaultConfiguration(config);
      // Only tall.jpg carries a resolution. The other two are placed at the printer's 300 dpi, so
      // a 600-pixel side stays 600 printer pixels.
      const TDibImage sources[] = {MakeColourPicture(600, 300, kRed),
                                   MakeColourPicture(300, 600, kBlue, k150Dpi),
                                   MakeColourPicture(100, 100, kGreen)};
      const char* names[] = {"wide.bmp", "tall.jpg", "small.tif"};
      for (int i = 0; i < 3; ++i) {
        const TDibImage image = pictures.Add(sources[i]);
        if (i < images) list.AddImage(names[i], image);
      }
      // The form is built before SetPrintImages, which is the call that places the list's images
      // on the page.
      form = std::make_unique<TPrintForm>(nullptr, config, TestPrinter());
      form->SetPrintImages(&list);
    }
    // The placement the dialog is editing now; cmb_ImagesChange and dragging both change which
    // placement this is.
    TPrintPlacement& Active() { return *form->Active(); }
    QCheckBox* Box(const char* name) { return Control<QCheckBox>(*form, name); }
  };

 private slots:
  void placesImagesAtNaturalSizeFromTheMargin() {
    Setup s;
    struct Want {
      const char* name;
      std::int32_t left, top, width, height;
      int resolution;
    } want[] = {{"wide.bmp", 50, 60, 600, 300, 300},
                {"tall.jpg", 70, 80, 599, 1199, 150},
                {"small.tif", 90, 100, 100, 100, 300}};
    // Each image starts 20 printer pixels further right and down than the one before it, and its
    // title defaults to its file name.
    QCOMPARE(s.list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      const TPrintPlacement& p = *s.list[i];
      QCOMPARE(p.Name, std::string(want[i].name));
      QCOMPARE(p.Title, std::string(want[i].name));
      QCOMPARE(p.Left, want[i].left);
      QCOMPARE(p.Top, want[i].top);
      QCOMPARE(p.Width, want[i].width);
      QCOMPARE(p.Height, want[i].height);
      // Rounded because tall.jpg's resolution is 150.01, not exactly 150.
      QCOMPARE(qRound(double(p.ResolutionX)), want[i].resolution);
      QCOMPARE(Control<QComboBox>(*s.form, "cmb_Images")->itemText(i), QString(want[i].name));
    }
    QCOMPARE(Control<QLabel>(*s.form, "lb_ImageSize")->text(), QString("600 x 300 pixels"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_ImageResolution")->text(), QString("300 x 300 dpi"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_PrinterResolution")->text(), QString("300 x 300 dpi"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_PageSize")->text(), QString("210 x 297 mm"));
    // 600 pixels / 300 dpi x 25.4 = 50.80 mm.
    QCOMPARE(Control<QLineEdit>(*s.form, "edtWidth")->text(), QString("50.80"));
    QVERIFY(Control<QPushButton>(*s.form, "btImageDelete")->isEnabled());
  }

  // Switching units keeps every placement in printer pixels; the boxes
  // show inches with 2 decimals and the up-downs step by 0.1 inch.
  void inchesKeepPrinterPixels() {
    Setup s;
    // Sizes are typed in the current unit, millimetres here, and converted to printer pixels.
    s.form->SetWidth(50);
    s.form->SetLeft(33.3L);
    const std::int32_t width = s.Active().Width;
    const std::int32_t left = s.Active().Left;
    // 50 mm is 50 / 25.4 x 300 = 590.55 printer pixels. Getting 590 rather than 591 shows the
    // conversion truncates.
    QCOMPARE(width, 590);
    Control<QRadioButton>(*s.form, "rb_Inch")->click();
    QCOMPARE(s.form->Units(), int(kPrintInches));
    QCOMPARE(s.Active().Width, width);
    QCOMPARE(s.Active().Left, left);
    // 590 / 300 = 1.9667 inches, shown as 1.97.
    QCOMPARE(Control<QLineEdit>(*s.form, "edtWidth")->text(), QString("1.97"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_PageSize")->text(), QString("8.3 x 11.7 '' "));
    auto* udWidth = Control<TUpDownArrows>(*s.form, "udWidth");
    // The position counts tenths of an inch, truncated: 19.67 becomes 19.
    QCOMPARE(udWidth->Position(), 19);
    QCOMPARE(udWidth->Max(), 78);  // 200 mm = 7.87 inches
    QCOMPARE(udWidth->Min(), 1);
    udWidth->StepUp();
    // The step adds 0.1 inch to the typed 1.9667, giving 2.0667 rather than jumping to the next
    // tenth. 2.0667 x 300 = 620 printer pixels.
    QCOMPARE(double(s.form->TypedWidth()), double(2.0L + (width / 300.0L * 10 - 19) / 10));
    QCOMPARE(s.Active().Width, 620);
    // udTop counts downwards.
    s.form->SetTop(2);
    // From 2 inches (600 pixels), up takes off 0.1 inch (30 pixels) and gives 570; the two downs
    // that follow add 60 and give 630.
    Control<TUpDownArrows>(*s.form, "udTop")->StepUp();
    QCOMPARE(s.Active().Top, 570);
    Control<TUpDownArrows>(*s.form, "udTop")->StepDown();
    Control<TUpDownArrows>(*s.form, "udTop")->StepDown();
    QCOMPARE(s.Active().Top, 630);
    Control<QRadioButton>(*s.form, "rb_Mm")->click();
    // Switching back to millimetres leaves the stored pixels as they are.
    QCOMPARE(s.Active().Width, 620);
  }

  // With the aspect kept, each setter moves the other side once; the side
  // typed keeps its value.
  void aspectRuleRunsOneLevelDeep() {
    Setup s;
    s.Box("cb_KeepAspectRatio")->setChecked(true);
    QVERIFY(s.Active().KeepAspectRatio);
    // wide.bmp has an aspect of 0.5, so 100 mm wide gives 50 mm high. In pixels that is 1181.1 and
    // 590.55, truncated to 1181 and 590.
    s.form->SetWidth(100);
    QCOMPARE(double(s.form->TypedWidth()), 100.0);
    QCOMPARE(double(s.form->TypedHeight()), 50.0);
    QCOMPARE(s.Active().Width, 1181);
    QCOMPARE(s.Active().Height, 590);
    // The other side is worked out from the typed value, 33.3 x 2 = 66.6, and not from the
    // truncated pixels. It is not fed back into the height a second time.
    s.form->SetHeight(33.3L);
    QCOMPARE(double(s.form->TypedHeight()), double(33.3L));
    QCOMPARE(double(s.form->TypedWidth()), double(66.6L));
    QCOMPARE(Control<QLineEdit>(*s.form, "edtWidth")->text(), QString("66.60"));
  }

  void keepAspectShrinksIntoTheBox() {
    Setup s;
    s.form->SetWidth(100);
    s.form->SetHeight(100);
    s.Box("cb_KeepAspectRatio")->setChecked(true);  // aspect 0.5: height shrinks
    QCOMPARE(double(s.form->TypedWidth()), 100.0);
    QCOMPARE(double(s.form->TypedHeight()), 50.0);
    // With the aspect kept, a height of 20 gives a width of 40.
    s.form->SetHeight(20);
    QCOMPARE(double(s.form->TypedWidth()), 40.0);
  }

  void fitToPageWithAspectOnPortraitPaper() {
    Setup s;
    s.Box("cb_KeepAspectRatio")->setChecked(true);
    s.Box("cb_FitToPage")->setChecked(true);
    // With the aspect kept, the fit is bounded by the printable width: 200 mm = 2362 pixels, and
    // half that is 1181.
    QCOMPARE(s.Active().Width, 2362);   // 200 mm
    QCOMPARE(s.Active().Height, 1181);  // 100 mm
    QVERIFY(!Control<QLineEdit>(*s.form, "edtWidth")->isEnabled());
    QVERIFY(!Control<QLineEdit>(*s.form, "edtHeight")->isEnabled());
    s.Box("cb_KeepAspectRatio")->setChecked(false);
    // Without the aspect, the height grows to the full printable height: 287 mm = 3389.76,
    // truncated to 3389.
    QCOMPARE(s.Active().Height, 3389);  // 287 mm
    // Print 1 to 1 takes over: options off, one image pixel per dot.
    s.Box("cb_1to1")->setChecked(true);
    // Checking 1 to 1 unchecks Fit to page, and the size falls back to the image's own pixels.
    QVERIFY(!s.Box("cb_FitToPage")->isChecked());
    QCOMPARE(s.Active().Width, 600);
    QCOMPARE(s.Active().Height, 300);
  }

  void oneToOneOffReturnsToNaturalSize() {
    Setup s;
    s.form->cmb_ImagesChange(1);  // tall.jpg, 150 dpi
    QCOMPARE(s.Active().Name, std::string("tall.jpg"));
    // One image pixel per printer dot: tall.jpg's 300 x 600 pixels.
    s.Box("cb_1to1")->setChecked(true);
    QCOMPARE(s.Active().Width, 300);
    QCOMPARE(s.Active().Height, 600);
    s.Box("cb_1to1")->setChecked(false);
    // Back to its natural size at 150.01 dpi: 300 becomes 599 and 600 becomes 1199.
    QCOMPARE(s.Active().Width, 599);
    QCOMPARE(s.Active().Height, 1199);
  }

  void centringStaysInsideTheMargins() {
    Setup s;
    s.Box("cb_CenterHorizontally")->setChecked(true);
    s.Box("cb_CenterVertically")->setChecked(true);
    // Centring uses the whole page size: (2480 - 600) / 2 = 940 and (3508 - 300) / 2 = 1604.
    QCOMPARE(s.Active().Left, (2480 - 600) / 2);
    QCOMPARE(s.Active().Top, (3508 - 300) / 2);
    QVERIFY(!Control<QLineEdit>(*s.form, "edtLeft")->isEnabled());
    // Wider than the paper: at the left margin.
    s.form->SetWidth(250);
    QCOMPARE(s.Active().Left, 50);
  }

  void typedLettersBeepAndKeepTheValue() {
    Setup s;
    ScriptedUserChannel channel;
    ScopedUserChannel scoped(channel);
    auto* edit = Control<QLineEdit>(*s.form, "edtWidth");
    s.form->show();
    edit->setFocus();
    edit->selectAll();
    // Letters are refused with a beep from the scripted channel that ScopedUserChannel installs
    // for this scope, and the typed width stays 50.8 mm.
    QTest::keyClicks(edit, "ab");
    QVERIFY(channel.Beeps() >= 1);
    QCOMPARE(double(s.form->TypedWidth()), double(600 * 25.4L / 300));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(s.Active().Width, 600);
    // A number is clamped to the limits and stored when the box is left.
    edit->selectAll();
    // The clamp to the 200 mm limit shows in the typed value at once, but the placement keeps 600
    // until Return, and then takes 2362.
    QTest::keyClicks(edit, "999");
    QCOMPARE(double(s.form->TypedWidth()), 200.0);
    QCOMPARE(s.Active().Width, 600);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(s.Active().Width, 2362);
    QCOMPARE(edit->text(), QString("200.00"));
  }

  void copiesStayWithinLimits() {
    Setup s;
    auto* edit = Control<QLineEdit>(*s.form, "edtCopies");
    auto* upDown = Control<TUpDownArrows>(*s.form, "udCopies");
    QCOMPARE(edit->text(), QString("1"));
    const struct {
      const char* typed;
      const char* shown;
    } cases[] = {{"12", "12"}, {"x", "12"}, {"0", "1"}, {"20000", "10000"}, {"7", "7"}};
    // "x" is refused and 12 stays; "0" is raised to 1 and "20000" lowered to 10000. The up-down's
    // position follows every accepted text.
    for (const auto& c : cases) {
      edit->setText(c.typed);
      QCOMPARE(edit->text(), QString(c.shown));
      QCOMPARE(upDown->Position(), QString(c.shown).toInt());
    }
  }

  void chosenImageBecomesActiveAndDeleteKeepsOne() {
    Setup s;
    auto* combo = Control<QComboBox>(*s.form, "cmb_Images");
    auto* del = Control<QPushButton>(*s.form, "btImageDelete");
    // Choosing an image moves its placement to the front of the list, so small.tif becomes list[0]
    // and the combo shows it at index 0.
    s.form->cmb_ImagesChange(2);
    QCOMPARE(s.list[0]->Name, std::string("small.tif"));
    QCOMPARE(combo->itemText(0), QString("small.tif"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(Control<QLineEdit>(*s.form, "edtTitle")->text(), QString("small.tif"));
    // Delete removes the active placement (small.tif), and wide.bmp returns to the front.
    del->click();
    QCOMPARE(s.list.Count(), 2);
    QCOMPARE(s.list[0]->Name, std::string("wide.bmp"));
    del->click();
    QCOMPARE(s.list.Count(), 1);
    // With one image left the button is disabled.
    QVERIFY(!del->isEnabled());
    // Calling the slot directly also keeps the last image.
    s.form->btImageDeleteClick();
    QCOMPARE(s.list.Count(), 1);
  }

  // The active image's options survive showing another one.
  void optionsBelongToTheirImage() {
    Setup s;
    s.Box("cb_1to1")->setChecked(true);
    s.Box("cb_CenterVertically")->setChecked(true);
    // Index 1 is tall.jpg; it moves to the front, and its own unchecked 1 to 1 box is shown.
    s.form->cmb_ImagesChange(1);
    QVERIFY(!s.Box("cb_1to1")->isChecked());
    QCOMPARE(s.Active().Width, 599);
    // Index 1 is now wide.bmp, so this brings it back with the options it had before.
    s.form->cmb_ImagesChange(1);
    QCOMPARE(s.Active().Name, std::string("wide.bmp"));
    QVERIFY(s.Active().PrintOneToOne);
    QVERIFY(s.Active().CenterVertically);
    QVERIFY(s.Box("cb_1to1")->isChecked());
    QCOMPARE(s.list[1]->Width, 599);
    QCOMPARE(s.list[1]->Height, 1199);
  }

  void previewShowsHatchedMarginsImagesTitlesAndFillings() {
    // Only wide.bmp, at 50, 60; the preview draws one pixel per millimetre of paper.
    Setup s(1);
    // 36 points at 300 dpi: 150 printer pixels, 12 preview pixels.
    s.form->SetFontDialogHook([](QFont& font) {
      font = QFont("DejaVu Sans", 36);
      return true;
    });
    s.form->btFontClick();
    // A filling on page 0 from 1000, 2000 to 1600, 2600 printer pixels.
    auto item = std::make_unique<TPageFillingItem>();
    *item = {1000, 2000, 1600, 2600, 0};
    s.form->Fillings().Add(std::move(item));
    s.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
    auto* printed = Control<QWidget>(*s.form, "pbx_PrintedPage");
    auto* paper = Control<QWidget>(*s.form, "pbx_PaperPage");
    // The paper preview is 210 x 297 and the printed area 200 x 287: one preview pixel per
    // millimetre.
    QCOMPARE(paper->size(), QSize(210, 297));
    QCOMPARE(printed->size(), QSize(200, 287));
    const QImage page = printed->grab().toImage();
    const QRect image = s.form->PreviewRect(s.Active());
    // The preview counts from the printable area's corner, so wide.bmp at 50, 60 lands at 0, 0.
    // Its size is 600 x 210 / 2480 = 50.8 and 300 x 210 / 2480 = 25.4, truncated to 50 x 25.
    QCOMPARE(image, QRect(0, 0, 50, 25));
    QCOMPARE(page.pixelColor(image.center()), QColor(255, 0, 0));
    QCOMPARE(page.pixelColor(150, 200), QColor(Qt::white));
    // The title under the image has dark pixels; the filling is a dotted
    // black rectangle (left edge at x = (1000 - 50) * 210 / 2480).
    bool titleInk = false;
    for (int y = image.bottom() + 1; y < image.bottom() + 12; ++y)
      for (int x = 0; x < 60; ++x) titleInk |= page.pixelColor(x, y).lightness() < 128;
    QVERIFY(titleInk);
    int black = 0;
    // Column 80 is the filling's left edge, and rows 165 to 215 lie inside its height. The edge is
    // dotted, so only some of those pixels are black.
    for (int y = 165; y < 215; ++y) black += page.pixelColor(80, y) == QColor(Qt::black);
    QVERIFY(black >= 15);
    // The margins of the paper are hatched in gray.
    const QImage sheet = paper->grab().toImage();
    int gray = 0;
    // Row 2 falls in the top margin, so it crosses the hatching.
    for (int x = 0; x < 210; ++x) gray += sheet.pixelColor(x, 2) == QColor(128, 128, 128);
    QVERIFY(gray > 10);
    // Another page has no fillings; Clear empties the selected one.
    s.form->findChild<QTabBar*>("PageControl")->setCurrentIndex(1);
    // Clear works only on the selected page, so on page 2 the filling of page 1 stays.
    s.form->btClearClick();
    QCOMPARE(s.form->Fillings().Count(), 1);
    s.form->findChild<QTabBar*>("PageControl")->setCurrentIndex(0);
    Control<QPushButton>(*s.form, "btClear")->click();
    QCOMPARE(s.form->Fillings().Count(), 0);
  }

  // The first image under the mouse becomes active and moves with it; its
  // centring options go off.
  void draggingMovesTheImageAndEndsCentring() {
    // Centring moves wide.bmp away from 50, 60, leaving tall.jpg's lower part at 70, 80 free to be
    // pressed.
    Setup s(2);
    s.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
    s.Box("cb_CenterHorizontally")->setChecked(true);
    s.Box("cb_CenterVertically")->setChecked(true);
    // Press inside tall.jpg (at 70, 80) where wide.bmp, now centred, is not.
    const TPrintPlacement& tall = *s.list[1];
    const QRect tallRect = s.form->PreviewRect(tall);
    auto* printed = Control<QWidget>(*s.form, "pbx_PrintedPage");
    // Pressing 5 pixels above tall.jpg's bottom edge stays clear of wide.bmp, which is only 25
    // preview pixels high.
    const QPoint start(tallRect.center().x(), tallRect.bottom() - 5);
    QTest::mousePress(printed, Qt::LeftButton, {}, start);
    QCOMPARE(s.Active().Name, std::string("tall.jpg"));
    QTest::mouseMove(printed, start + QPoint(30, 20));
    QTest::mouseRelease(printed, Qt::LeftButton, {}, start + QPoint(30, 20));
    // f is preview pixels per printer pixel (about 210 / 2480). A 30-pixel drag is about 354
    // printer pixels, and the tolerance allows 2 preview pixels of rounding.
    const long double f = s.form->PreviewFactorX();
    QVERIFY(std::abs(s.Active().Left - (70 + 30 / f)) < 2 / f);
    QVERIFY(std::abs(s.Active().Top - (80 + 20 / s.form->PreviewFactorY())) < 2 / f);
    // The centred image, dragged, is no longer centred.
    s.form->cmb_ImagesChange(1);
    QCOMPARE(s.Active().Name, std::string("wide.bmp"));
    QVERIFY(s.Active().CenterHorizontally);
    const QRect wideRect = s.form->PreviewRect(s.Active());
    QTest::mousePress(printed, Qt::LeftButton, {}, wideRect.center());
    QTest::mouseMove(printed, wideRect.center() + QPoint(-10, 4));
    QTest::mouseRelease(printed, Qt::LeftButton, {}, wideRect.center() + QPoint(-10, 4));
    QVERIFY(!s.Active().CenterHorizontally);
    QVERIFY(!s.Active().CenterVertically);
    QVERIFY(!s.Box("cb_CenterHorizontally")->isChecked());
    // A click that does not move changes nothing; a press beside every
    // image does nothing.
    const std::int32_t left = s.Active().Left;
    // Press and release at one point move nothing.
    QTest::mouseClick(printed, Qt::LeftButton, {}, s.form->PreviewRect(s.Active()).center());
    QCOMPARE(s.Active().Left, left);
    // A point beside every image changes neither the active image nor its place.
    QTest::mouseClick(printed, Qt::LeftButton, {}, QPoint(190, 280));
    QCOMPARE(s.Active().Name, std::string("wide.bmp"));
  }

  void titleAndFont() {
    Setup s;
    auto* title = Control<QLineEdit>(*s.form, "edtTitle");
    // The title is not selected, so the key click appends "!" and the placement's title follows at
    // once.
    QTest::keyClicks(title, "!");
    QCOMPARE(s.Active().Title, std::string("wide.bmp!"));
    s.form->SetFontDialogHook([](QFont& font) {
      font = QFont("DejaVu Serif", 24);
      font.setItalic(true);
      return true;
    });
    Control<QPushButton>(*s.form, "btFont")->click();
    QCOMPARE(Control<QLabel>(*s.form, "lbFont")->text(), QString("DejaVu Serif, 24"));
    // 24 points at 300 dpi is 100 printer pixels; the preview shows 210/2480 of it.
    QCOMPARE(s.form->PreviewFont().pixelSize(), 8);
    // The font's style reaches the title box too.
    QVERIFY(title->font().italic());
    // A hook that returns false acts as a cancelled font dialog, and the font stays as it was.
    s.form->SetFontDialogHook([](QFont&) { return false; });
    s.form->btFontClick();
    QCOMPARE(Control<QLabel>(*s.form, "lbFont")->text(), QString("DejaVu Serif, 24"));
  }

  void startStoresSettingsAndFillings() {
    Setup s(2);
    s.form->SetFontDialogHook([](QFont& font) {
      font = QFont("DejaVu Sans", 11);
      font.setBold(true);
      return true;
    });
    s.form->btFontClick();
    Control<QLineEdit>(*s.form, "edtCopies")->setText("3");
    // Inches are stored as units 1; the bold font is stored as style 1.
    s.form->rb_InchClick();
    // Tab index 2 is page 3, the page whose fillings Start records for each placement.
    s.form->findChild<QTabBar*>("PageControl")->setCurrentIndex(2);
    Control<QPushButton>(*s.form, "btStart")->click();
    QCOMPARE(s.form->result(), int(QDialog::Accepted));
    QCOMPARE(s.config.PrintCopies, 3);
    QCOMPARE(int(s.config.PrintUnits), 1);
    QCOMPARE(s.config.PrintFontName, std::string("DejaVu Sans"));
    QCOMPARE(s.config.PrintFontSize, 11);
    QCOMPARE(int(s.config.PrintFontStyle), 1);
    // A new dialog finds the fillings of both images on page 3.
    TPrintForm again(nullptr, s.config, TestPrinter());
    // The new dialog reads the configuration and the layout file Start wrote: one filling for each
    // of the two placements.
    QCOMPARE(again.Fillings().Count(), 2);
    const TPageFillingItem& first = *again.Fillings()[0];
    QCOMPARE(first.Left, 50);
    QCOMPARE(first.Top, 60);
    // A filling spans its placement: left + width = 50 + 600 and top + height = 60 + 300.
    QCOMPARE(first.Right, 650);
    QCOMPARE(first.Bottom, 360);
    QCOMPARE(first.PageIndex, 2);
    QCOMPARE(again.Units(), int(kPrintInches));
    QCOMPARE(Control<QLineEdit>(again, "edtCopies")->text(), QString("3"));
  }

  void cancelStoresNothing() {
    Setup s;
    Control<QLineEdit>(*s.form, "edtCopies")->setText("5");
    Control<QPushButton>(*s.form, "btCancel")->click();
    // Cancel leaves the configuration unchanged and writes no layout file.
    QCOMPARE(s.config.PrintCopies, 1);
    QVERIFY(!std::filesystem::exists(s.folder.LayoutFile()));
  }

  // A damaged layout file gives no fillings; rectangles of pages that do
  // not exist are dropped.
  void hostileLayoutFileIsIgnored() {
    PrintFolder folder;
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    // Each byte vector is written as the layout file, and a fresh dialog must load no fillings
    // from it.
    const std::vector<std::vector<unsigned char>> files = {
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3},  // a huge count, then too little
        {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
        {0xFE, 0xFF, 0xFF, 0xFF},  // a negative count
    };
    for (const auto& bytes : files) {
      WriteAllBytes(folder.LayoutFile(), bytes);
      TPrintForm form(nullptr, config, TestPrinter());
      QCOMPARE(form.Fillings().Count(), 0);
    }
    TPageFilling fillings;
    // Pages 7 and -1 are dropped and pages 0 and 3 kept; a right edge of INT32_MAX makes the
    // preview paint an extreme rectangle.
    for (int page : {0, 7, -1, 3}) {
      auto item = std::make_unique<TPageFillingItem>();
      item->PageIndex = page;
      item->Right = INT32_MAX;
      fillings.Add(std::move(item));
    }
    QVERIFY(fillings.SaveToFile(folder.LayoutFile()));
    TPrintForm form(nullptr, config, TestPrinter());
    QCOMPARE(form.Fillings().Count(), 2);
    QCOMPARE(form.Fillings()[1]->PageIndex, 3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));  // painting huge rectangles is safe
  }

  // "Printer setup" shows the dialog's copies and sets them. On the paper
  // chosen there (Letter landscape at 600 dpi) the page, its label, the
  // preview and the limits follow it; the fitted image is fitted again, the
  // centred one centred again, and one that would now reach below the
  // printable area moves up into it.
  void printerSetupFollowsThePaper() {
    Setup s;
    ScriptedPrinter printer;
    // On setup the scripted printer hands out `next` as the new metrics and `chosenCopies` as the
    // copies, and records the copies it was shown.
    printer.next = LetterLandscapeMetrics();
    printer.chosenCopies = 4;
    // Replaces Setup's form with one on the scripted printer, so the list has to be given to it
    // again.
    s.form = std::make_unique<TPrintForm>(nullptr, s.config, printer.Source());
    s.form->SetPrintImages(&s.list);
    s.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
    s.Box("cb_KeepAspectRatio")->setChecked(true);
    s.Box("cb_FitToPage")->setChecked(true);
    // 3000 at 300 dpi becomes 6000 at 600 dpi, below the printable area of the new paper.
    s.list[1]->Top = 3000;  // tall.jpg, 599 x 1199, low on the A4 page
    s.list[2]->CenterHorizontally = s.list[2]->CenterVertically = true;
    Control<QLineEdit>(*s.form, "edtCopies")->setText("3");
    Control<QPushButton>(*s.form, "btPrinterSetup")->click();
    QCOMPARE(printer.copiesShown, 3);
    QCOMPARE(Control<QLineEdit>(*s.form, "edtCopies")->text(), QString("4"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_PageSize")->text(), QString("279 x 216 mm"));
    QCOMPARE(Control<QLabel>(*s.form, "lb_PrinterResolution")->text(), QString("600 x 600 dpi"));
    QCOMPARE(Control<QWidget>(*s.form, "pbx_PaperPage")->size(), QSize(279, 216));
    QCOMPARE(Control<QWidget>(*s.form, "pbx_PrintedPage")->size(), QSize(274, 211));
    QCOMPARE(double(s.form->Limits().Width.Max), 274.0);
    // The printable width is 274 mm at 600 dpi: 274 / 25.4 x 600 = 6472.4, and half of that is
    // 3236 with the aspect kept.
    QCOMPARE(s.Active().Width, 6472);
    QCOMPARE(s.Active().Height, 3236);
    QCOMPARE(Control<QLineEdit>(*s.form, "edtWidth")->text(), QString("274.00"));
    QCOMPARE(s.list[1]->Left, 140);
    // Sizes double at 600 dpi: 70 becomes 140, and 1199 becomes 2398 high. The image moves up so
    // its bottom meets the printable area's bottom, 60 + 4984.
    QCOMPARE(s.list[1]->Top, 60 + 4984 - 2398);
    // small.tif, 100 pixels at 300 dpi, becomes 200 pixels and is centred on the 6600 x 5100 page.
    QCOMPARE(s.list[2]->Left, (6600 - 200) / 2);
    QCOMPARE(s.list[2]->Top, (5100 - 200) / 2);
    // Cancelled, nothing changes.
    printer.accept = false;
    printer.next = TestMetrics();
    Control<QPushButton>(*s.form, "btPrinterSetup")->click();
    // The setup dialog ran a second time, but a refused setup leaves sizes and copies as they
    // were.
    QCOMPARE(printer.setups, 2);
    QCOMPARE(s.Active().Width, 6472);
    QCOMPARE(Control<QLineEdit>(*s.form, "edtCopies")->text(), QString("4"));
  }

  // "Printer setup" shows the current choice; another printer offers its
  // own paper with its own default chosen; the choice comes back whole.
  void printerSetupOffersEachPrinterItsPaper() {
    const QPageSize a4(QPageSize::A4), letter(QPageSize::Letter), a5(QPageSize::A5);
    const QPageSize photo = PhotoPaperSizes().first();
    // Three printers, each with its paper list and default; the empty name stands for the PDF file
    // entry. The current choice is Office, Letter, landscape, 3 copies.
    TPrinterSetupDlg dialog(nullptr,
                            {{"Office", {a4, letter}, a4},
                             {"Photo", {letter, a5, photo}, letter},
                             {QString(), PdfPaperSizes(), a4}},
                            {"Office", letter, QPageLayout::Landscape, 3});
    auto* printer = Control<QComboBox>(dialog, "cbx_Printer");
    auto* paper = Control<QComboBox>(dialog, "cbx_PaperSize");
    QCOMPARE(dialog.windowTitle(), QString("Printer setup"));
    QCOMPARE(printer->currentText(), QString("Office"));
    QCOMPARE(printer->itemText(2), QString("Print to File (PDF)"));
    // Letter is second in Office's list.
    QCOMPARE(paper->currentIndex(), 1);
    QCOMPARE(paper->currentText(), PaperLabel(letter));
    QVERIFY(Control<QRadioButton>(dialog, "rb_Landscape")->isChecked());
    QCOMPARE(Control<QSpinBox>(dialog, "edt_Copies")->value(), 3);
    printer->setCurrentIndex(1);
    QCOMPARE(paper->count(), 3);
    // Changing printer selects that printer's default, Letter, first in Photo's list.
    QCOMPARE(paper->currentIndex(), 0);
    paper->setCurrentIndex(2);
    Control<QRadioButton>(dialog, "rb_Portrait")->click();
    Control<QSpinBox>(dialog, "edt_Copies")->setValue(5);
    const TPrinterChoice choice = dialog.Choice();
    QCOMPARE(choice.Printer, QString("Photo"));
    QVERIFY(choice.Paper.isEquivalentTo(photo));
    QCOMPARE(choice.Orientation, QPageLayout::Portrait);
    QCOMPARE(choice.Copies, 5);
    printer->setCurrentIndex(2);
    // The PDF entry comes back with an empty printer name and A4, its default paper.
    QVERIFY(dialog.Choice().Printer.isEmpty());
    QVERIFY(dialog.Choice().Paper.isEquivalentTo(a4));
  }

  // What reaches beyond the printable area shows over the hatched margin:
  // the user sees what will not be printed.
  void previewShowsWhatReachesBeyondThePrintableArea() {
    Setup s(1);
    s.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
    auto* paper = Control<QWidget>(*s.form, "pbx_PaperPage");
    auto redInRightMargin = [&] {
      const QImage sheet = paper->grab().toImage();
      int red = 0;
      for (int y = 20; y < 40; ++y)
        for (int x = 205; x < 210; ++x) {
          const QColor c = sheet.pixelColor(x, y);
          // A loose test for red, so pixels blended with the gray hatching still count.
          red += c.red() > 200 && c.green() < 180 && c.blue() < 180;
        }
      return red;
    };
    QCOMPARE(redInRightMargin(), 0);
    // wide.bmp is 600 printer pixels wide, about 50 preview pixels, so from 200 mm it runs past
    // the paper's right edge into columns 205 to 209.
    s.form->SetLeft(200);  // 600 printer pixels wide from 200 mm: beyond the right edge
    QVERIFY(redInRightMargin() > 20);
  }
};

QTEST_MAIN(PrintFormTest)
#include "PrintFormTest.moc"
