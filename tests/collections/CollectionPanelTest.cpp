/*
 * Checks the collection panel as a widget: its strip of swatch cells and scroll bar, selection by
 * mouse, confirmed deletion, moving colours, the colour editor hook and the pop-up button panel.
 * Each test gets a fresh folder fixture, a reset ProgramConfig and a shown panel. The scripted
 * channel is a member whose scope lasts as long as the test object, so cleanup only clears what it
 * recorded. The strip's geometry that the tests rely on: cells start every 25 pixels, five are
 * visible, and mouse positions are given relative to the visible strip.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "PanelTestSupport.h"
#include "ScriptedUserChannel.h"
#include "app/ProgramFolderFixture.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

class CollectionPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<ProgramFolderFixture>();
    ProgramConfig = TProgramConfiguration{};
    panel_ = std::make_unique<TCollectionPanel>();
    // Showing the panel lays it out, so grabs and clicks land on real geometry.
    panel_->show();
  }
  void cleanup() {
    panel_.reset();
    folder_.reset();
    // The channel is not recreated per test, so its recorded boxes and queued answers are cleared
    // here.
    channel_.Clear();
  }

  // Five colours fit the five visible cells, so the scroll bar has maximum 0 and is disabled.
  void fiveColoursFillTheStripWithoutScrolling() {
    AddNumberedColors(*panel_, 5);
    QCOMPARE(ScrollBar(*panel_)->maximum(), 0);
    QVERIFY(!ScrollBar(*panel_)->isEnabled());
    for (int i = 0; i < 5; ++i) QCOMPARE(PaintedCell(*Box(*panel_), i), NumberedColor(i));
  }

  // Six colours give a maximum of 6 - 5 = 1. Adding scrolls to the new, selected colour, so
  // visible cell 0 paints colour 1 and cell 4 paints colour 5.
  void aSixthColourScrollsToItself() {
    AddNumberedColors(*panel_, 6);
    QCOMPARE(ScrollBar(*panel_)->maximum(), 1);
    QVERIFY(ScrollBar(*panel_)->isEnabled());
    QCOMPARE(panel_->ScrollPosition(), 1);
    QCOMPARE(PaintedCell(*Box(*panel_), 0), NumberedColor(1));
    QCOMPARE(PaintedCell(*Box(*panel_), 4), NumberedColor(5));
    QCOMPARE(SelectedIndex(*panel_), 5);
  }

  void theSelectedCellIsPushedIn() {
    AddNumberedColors(*panel_, 2);
    const QImage image = Box(*panel_)->grab().toImage();
    // The swatch of the selected cell moves one pixel right and down, so
    // its top-left pixel shows the checker brush, not the colour.
    QCOMPARE(image.pixelColor(25 + 4, 4) == NumberedColor(1), false);
    // Cell 1 starts at x = 25. Its swatch begins one pixel further in than unpressed cell 0's,
    // where the colour already shows at 4,4.
    QCOMPARE(image.pixelColor(25 + 5, 5), NumberedColor(1));
    QCOMPARE(image.pixelColor(4, 4), NumberedColor(0));
  }

  // x = 30 falls in the cell starting at 25, so index 1 is selected at scroll 0. Selecting copies
  // its components into ProgramConfig and emits RegionToolRequested once.
  void clickingAColourSelectsItAndAsksForTheRegionTool() {
    AddNumberedColors(*panel_, 3);
    QSignalSpy regionTool(panel_.get(), &TCollectionPanel::RegionToolRequested);
    QTest::mouseClick(Box(*panel_), Qt::LeftButton, {}, QPoint(30, 12));
    QCOMPARE(SelectedIndex(*panel_), 1);
    QCOMPARE(regionTool.count(), 1);
    QCOMPARE(LabelText(*panel_, "lblRGB"), QString("R:10, G:21, B:199"));
    QCOMPARE(LabelText(*panel_, "lblComment"), QString("Colour 1"));
    QCOMPARE(ProgramConfig.CollectionRed, 10);
    QCOMPARE(ProgramConfig.CollectionGreen, 21);
    QCOMPARE(ProgramConfig.CollectionBlue, 199);
  }

  // x = 100 is cell 4, past the last of three colours, so the selection stays on 1 and no signal
  // is sent.
  void aClickRightOfTheLastColourChangesNothing() {
    AddNumberedColors(*panel_, 3);
    QTest::mouseClick(Box(*panel_), Qt::LeftButton, {}, QPoint(30, 12));
    QSignalSpy regionTool(panel_.get(), &TCollectionPanel::RegionToolRequested);
    QTest::mouseClick(Box(*panel_), Qt::LeftButton, {}, QPoint(100, 12));
    QCOMPARE(SelectedIndex(*panel_), 1);
    QCOMPARE(regionTool.count(), 0);
    QCOMPARE(LabelText(*panel_, "lblComment"), QString("Colour 1"));
  }

  // A right click is ignored, so the last added colour (index 2) stays selected.
  void aRightClickSelectsNothing() {
    AddNumberedColors(*panel_, 3);
    QTest::mouseClick(Box(*panel_), Qt::RightButton, {}, QPoint(5, 12));
    QCOMPARE(SelectedIndex(*panel_), 2);
  }

  // PaletteBoxMouseDown takes an x within the visible strip; 0 picks cell 0. The queued Yes
  // answers the delete question.
  void deletingTheFirstColourSelectsTheNewFirst() {
    AddNumberedColors(*panel_, 3);
    panel_->PaletteBoxMouseDown(0);
    channel_.QueueAnswer(IDYES);
    panel_->bt_DeletePaletteClick();
    QCOMPARE(panel_->Collection().Count(), 2);
    QCOMPARE(SelectedIndex(*panel_), 0);
    QCOMPARE(panel_->Collection().Items(0)->Name, std::string("Colour 1"));
    QVERIFY(panel_->Modified());
  }

  void deletingAMiddleColourSelectsTheOneBefore() {
    AddNumberedColors(*panel_, 3);
    // x = 50 is the third cell, Colour 2; after it is deleted, the one before it, Colour 1, is
    // selected.
    panel_->PaletteBoxMouseDown(50);
    channel_.QueueAnswer(IDYES);
    panel_->bt_DeletePaletteClick();
    QCOMPARE(panel_->Collection().GetSelected()->Name, std::string("Colour 1"));
  }

  // The single colour is selected when it is added. Deleting it blanks both labels, disables every
  // edit, delete and move control, and leaves the strip painted in the window background only.
  void deletingTheOnlyColourLeavesAnEmptyStrip() {
    AddNumberedColors(*panel_, 1);
    channel_.QueueAnswer(IDYES);
    panel_->bt_DeletePaletteClick();
    QCOMPARE(panel_->Collection().Count(), 0);
    QCOMPARE(LabelText(*panel_, "lblRGB"), QString());
    QCOMPARE(LabelText(*panel_, "lblComment"), QString());
    QVERIFY(!Control<QPushButton>(*panel_, "bt_EditPalette")->isEnabled());
    QVERIFY(!Control<QPushButton>(*panel_, "bt_DeletePalette")->isEnabled());
    QVERIFY(!Control<QAction>(*panel_, "mnEditColor")->isEnabled());
    QVERIFY(!Control<QAction>(*panel_, "mnDeleteColor")->isEnabled());
    QVERIFY(!Control<TUpDownArrows>(*panel_, "ud_MoveColor")->isEnabled());
    const QImage image = Box(*panel_)->grab().toImage();
    QCOMPARE(image.pixelColor(12, 12), Box(*panel_)->palette().color(QPalette::Window));
  }

  // Deleting cannot be taken back and the collection may be saved over its
  // file on exit, so the button and the menu item both ask first, naming
  // the colour, with No as the default; No keeps the collection as it was.
  void deletingAColourAsksFirstAndNoKeepsIt() {
    // Saving clears Modified before the unnamed colour 1,2,3 is added as index 2.
    AddNumberedColors(*panel_, 2);
    panel_->SaveCollection((folder_->Dir() / "saved.col").string());
    panel_->AddCollectionColor(1, 2, 3, std::string());
    panel_->PaletteBoxMouseDown(0);
    // No answer is queued for these three questions; the expected count of 3 shows each was taken
    // as No.
    Control<QPushButton>(*panel_, "bt_DeletePalette")->click();
    Control<QAction>(*panel_, "mnDeleteColor")->trigger();
    // x = 50 selects the unnamed colour, so its question (box 2) names only its RGB values.
    panel_->PaletteBoxMouseDown(50);
    panel_->bt_DeletePaletteClick();
    QCOMPARE(panel_->Collection().Count(), 3);
    QCOMPARE(SelectedIndex(*panel_), 2);
    QCOMPARE(channel_.Boxes().size(), std::size_t{3});
    QCOMPARE(QString::fromStdString(channel_.Boxes()[0].text),
             QString("Delete the color \"Colour 0\" (R:0, G:20, B:200) from the collection?\n"
                     "This cannot be undone."));
    QCOMPARE(channel_.Boxes()[0].flags, unsigned{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2});
    QCOMPARE(QString::fromStdString(channel_.Boxes()[2].text),
             QString("Delete the color R:1, G:2, B:3 from the collection?\nThis cannot be undone."));
    channel_.QueueAnswer(IDYES);
    panel_->bt_DeletePaletteClick();
    QCOMPARE(panel_->Collection().Count(), 2);
  }

  // The label shows the first line cut to 30 characters: "A skin tone seen in soft north" is
  // exactly 30. A shorter first line is shown whole.
  void aNameOfSeveralLinesShowsItsFirstLineCut() {
    panel_->AddCollectionColor(1, 2, 3, "A skin tone seen in soft north light\r\nsecond line");
    QCOMPARE(LabelText(*panel_, "lblComment"), QString("A skin tone seen in soft north"));
    panel_->AddCollectionColor(1, 2, 3, "Short\r\nsecond line");
    QCOMPARE(LabelText(*panel_, "lblComment"), QString("Short"));
  }

  // With eight colours the strip scrolls to 8 - 5 = 3, and the move control's position mirrors the
  // selected index, 7.
  void movingTheSelectedColourToTheStartScrollsBack() {
    AddNumberedColors(*panel_, 8);
    QCOMPARE(panel_->ScrollPosition(), 3);
    auto* move = Control<TUpDownArrows>(*panel_, "ud_MoveColor");
    QVERIFY(move->isEnabled());
    QCOMPARE(move->Position(), 7);
    // Setting position 0 and running the click handler moves Colour 7 to the front. The strip
    // scrolls back to 0, and the old colour 0 is now painted in cell 1.
    move->SetPosition(0);
    panel_->ud_MoveColorClick();
    QCOMPARE(SelectedIndex(*panel_), 0);
    QCOMPARE(panel_->Collection().Items(0)->Name, std::string("Colour 7"));
    QCOMPARE(panel_->ScrollPosition(), 0);
    QCOMPARE(PaintedCell(*Box(*panel_), 1), NumberedColor(0));
  }

  // The file is saved first, so the final Modified check measures only what the arrow step does.
  // The step leaves the selection at 2 and scrolls to 2 to keep it in view.
  void theArrowsMoveOneStepAndKeepTheColourInView() {
    AddNumberedColors(*panel_, 8);
    panel_->SaveCollection((folder_->Dir() / "saved.col").string());
    panel_->PaletteBoxMouseDown(0);  // colour 3, the first visible
    auto* move = Control<TUpDownArrows>(*panel_, "ud_MoveColor");
    move->StepDown();  // the left arrow
    QCOMPARE(SelectedIndex(*panel_), 2);
    QCOMPARE(panel_->ScrollPosition(), 2);
    QVERIFY(!panel_->Modified());
  }

  // The runner replaces the editor dialog and may change the colour. Add starts from
  // ProgramConfig.CollectionRed, 40, which the runner raises to 41; a double-click edits the
  // selected colour, 41 to 42.
  void addAndEditRunTheEditorWithTheirCaptions() {
    QStringList captions;
    panel_->SetColorEditorRunner([&](const QString& caption, TRefColor& color) {
      captions << caption;
      color.Red = static_cast<std::uint8_t>(color.Red + 1);
      color.Name = "edited";
      return true;
    });
    ProgramConfig.CollectionRed = 40;
    panel_->bt_AddPaletteClick();
    QCOMPARE(panel_->Collection().Count(), 1);
    QCOMPARE(panel_->Collection().Items(0)->Red, 41);
    panel_->PaletteBoxDblClick();
    QCOMPARE(panel_->Collection().Items(0)->Red, 42);
    QCOMPARE(captions, QStringList({"Add color", "Edit color"}));
    QVERIFY(panel_->Modified());
  }

  // A runner that returns false cancels: whatever it wrote into the colour is discarded, nothing
  // is added, and Modified stays clear after the save.
  void aCancelledEditorChangesNothing() {
    AddNumberedColors(*panel_, 1);
    panel_->SaveCollection((folder_->Dir() / "saved.col").string());
    panel_->SetColorEditorRunner([](const QString&, TRefColor& color) {
      color.Red = 99;
      return false;
    });
    panel_->bt_EditPaletteClick();
    panel_->bt_AddPaletteClick();
    QCOMPARE(panel_->Collection().Count(), 1);
    QCOMPARE(panel_->Collection().Items(0)->Red, 0);
    QVERIFY(!panel_->Modified());
  }

  void aColourFromAPictureJoinsUnnamedAndSelected() {
    AddNumberedColors(*panel_, 2);
    // The low byte is red, the next is green, the third is blue: 0x10, 0x20 and 0x30.
    panel_->AddColorFromImage(0x00302010u);
    const TRefColor* added = panel_->Collection().Items(2);
    QVERIFY(added->Selected);
    QCOMPARE(added->Red, 0x10);
    QCOMPARE(added->Green, 0x20);
    QCOMPARE(added->Blue, 0x30);
    QCOMPARE(added->Name, std::string());
    QCOMPARE(LabelText(*panel_, "lblComment"), QString());
  }

  // The button panel starts hidden. Others shows it, and its Cancel button hides it again.
  void othersShowsAndHidesTheButtonPanel() {
    QWidget* buttons = panel_->ButtonPanel();
    QVERIFY(!buttons->isVisible());
    panel_->bt_OthersClick();
    QVERIFY(buttons->isVisible());
    QTest::mouseClick(Control<QPushButton>(*panel_, "bt_CancelPalette"), Qt::LeftButton);
    QVERIFY(!buttons->isVisible());
  }

  // Runs only when VELMORA_RENDER_DIR names a folder; it writes pictures for a person to look at
  // rather than checking pixels.
  void writesPicturesForALook() {
    const QByteArray folder = qgetenv("VELMORA_RENDER_DIR");
    if (folder.isEmpty()) QSKIP("set VELMORA_RENDER_DIR to keep the pictures");
    AddNumberedColors(*panel_, 7);
    panel_->AddCollectionColor(236, 200, 178, "Fair skin\r\nIn daylight");
    panel_->PaletteBoxMouseDown(30);
    panel_->resize(panel_->sizeHint());
    QVERIFY(panel_->grab().save(QString(folder) + "/collection_panel.png"));
    const QImage box = Box(*panel_)->grab().toImage();
    QVERIFY(box.scaled(box.size() * 6).save(QString(folder) + "/palette_box_x6.png"));

    // A panel at the bottom of a window: its button panel is parented to the window and placed
    // directly above the panel, with its bottom edge one pixel above the panel's top.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addStretch(1);
    auto* panel = new TCollectionPanel;
    column->addWidget(panel);
    window.resize(420, 140);
    window.show();
    AddNumberedColors(*panel, 3);
    panel->bt_OthersClick();
    QVERIFY(panel->ButtonPanel()->isVisible());
    QCOMPARE(panel->ButtonPanel()->parentWidget(), &window);
    QCOMPARE(panel->ButtonPanel()->geometry().bottom() + 1, panel->geometry().top());
    QVERIFY(window.grab().save(QString(folder) + "/collection_buttons.png"));
  }

 private:
  std::unique_ptr<ProgramFolderFixture> folder_;
  std::unique_ptr<TCollectionPanel> panel_;
  ScriptedUserChannel channel_;
  // Declared after channel_, so the scope is built after the channel and destroyed before it.
  ScopedUserChannel channelScope_{channel_};
};

}  // namespace velmora::testing

QTEST_MAIN(velmora::testing::CollectionPanelTest)
#include "CollectionPanelTest.moc"
