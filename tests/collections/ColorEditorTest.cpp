/*
 * Tests the colour editor dialog TfrmColor. It keeps seven boxes and their scroll bars in step:
 * red, green and blue; cyan, magenta and yellow, each 255 minus its component; and brightness, the
 * largest component. Editing a box, moving a bar, the gray button and the system colour dialog
 * each update every view. Invalid text is handled through the scripted channel, which counts
 * beeps. Helpers find child widgets by object name and abort the run if one is missing.
 */
#include <QColorDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "ScriptedUserChannel.h"
#include "collections/ColSelect.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

class ColorEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    channel_ = std::make_unique<ScriptedUserChannel>();
    scoped_ = std::make_unique<ScopedUserChannel>(*channel_);
  }
  void cleanup() {
    scoped_.reset();
    channel_.reset();
  }

  void openingShowsEveryViewOfTheColour_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QStringList>("texts");  // R G B C M Y Br
    // Orange 255,128,0 gives C 0, M 127, Y 255, and brightness 255, its largest component; black
    // gives CMY 255 and brightness 0.
    QTest::newRow("orange") << 255 << 128 << 0
                            << QStringList{"255", "128", "0", "0", "127", "255", "255"};
    QTest::newRow("black") << 0 << 0 << 0
                           << QStringList{"0", "0", "0", "255", "255", "255", "0"};
  }
  void openingShowsEveryViewOfTheColour() {
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QStringList, texts);
    TfrmColor editor(nullptr, "note", Byte(r), Byte(g), Byte(b), "Edit color");
    QCOMPARE(editor.windowTitle(), QString("Edit color"));
    QCOMPARE(Texts(editor), texts);
    for (int i = 0; i < 7; ++i)
      QCOMPARE(Bar(editor, kBars[i])->value(), texts[i].toInt());
    QCOMPARE(editor.Comment(), QString("note"));
    QCOMPARE(channel_->Beeps(), 0);
  }

  // A new brightness rescales the colour so its largest component equals it, keeping the ratios.
  // Orange to 128 gives 128, 128*128/255 = 64, 0; 100,200,0 to 50 gives 25, 50, 0. An all-black
  // colour has no ratio and becomes gray at the new value.
  void brightnessScalesTheColour_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("brightness");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("orange to 128") << 255 << 128 << 0 << "128" << QList<int>{128, 64, 0};
    QTest::newRow("black to 40") << 0 << 0 << 0 << "40" << QList<int>{40, 40, 40};
    QTest::newRow("smaller first") << 100 << 200 << 0 << "50" << QList<int>{25, 50, 0};
  }
  void brightnessScalesTheColour() {
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, brightness);
    QFETCH(QList<int>, expected);
    TfrmColor editor(nullptr, "", Byte(r), Byte(g), Byte(b), "Edit color");
    Edit(editor, "edtBr")->setText(brightness);
    QCOMPARE(Rgb(editor), expected);
    QCOMPARE(Edit(editor, "edtBr")->text(), brightness);
    QCOMPARE(Bar(editor, "ScrollBarBr")->value(), brightness.toInt());
    QCOMPARE(Edit(editor, "edtR")->text().toInt(), expected[0]);
    QCOMPARE(Edit(editor, "edtM")->text().toInt(), 255 - expected[1]);
  }

  // Typing after selectAll passes through 1 and 12 before 128. The expected 128,64,0 shows that
  // green's share survives those small intermediate values.
  void typingTheBrightnessKeepsTheHue() {
    TfrmColor editor(nullptr, "", 255, 128, 0, "Edit color");
    QLineEdit* box = Edit(editor, "edtBr");
    box->selectAll();
    QTest::keyClicks(box, "128");
    QCOMPARE(Rgb(editor), (QList<int>{128, 64, 0}));
  }

  // Each of these inputs is replaced by 255, with exactly one beep.
  void invalidTextBeepsAndBecomes255_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("emptied red") << "edtG" << "";
    QTest::newRow("minus one") << "edtR" << "-1";
    QTest::newRow("above 255") << "edtB" << "256";
    QTest::newRow("letters") << "edtC" << "x";
    QTest::newRow("emptied brightness") << "edtBr" << "";
  }
  void invalidTextBeepsAndBecomes255() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    Edit(editor, box)->setText(text);
    QCOMPARE(Edit(editor, box)->text(), QString("255"));
    QCOMPARE(channel_->Beeps(), 1);
  }

  // An emptied green box reads as 255, so magenta becomes 255 - 255 = 0.
  void anEmptiedGreenBoxGivesGreen255() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    Edit(editor, "edtG")->clear();
    QCOMPARE(Rgb(editor), (QList<int>{30, 255, 90}));
    QCOMPARE(Edit(editor, "edtM")->text(), QString("0"));
  }

  // "-5" becomes 0 silently, unlike "-1" in the rows above.
  void aNegativeNumberBecomesZeroWithoutABeep() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    Edit(editor, "edtR")->setText("-5");
    QCOMPARE(Edit(editor, "edtR")->text(), QString("0"));
    QCOMPARE(editor.Red(), 0);
    QCOMPARE(channel_->Beeps(), 0);
  }

  // Gray sets all three components to the brightness, 200, so cyan, magenta and yellow are each
  // 55.
  void makeGrayKeepsTheBrightness() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    QTest::mouseClick(editor.findChild<QPushButton*>("btGray"), Qt::LeftButton);
    QCOMPARE(Rgb(editor), (QList<int>{200, 200, 200}));
    QCOMPARE(Texts(editor), (QStringList{"200", "200", "200", "55", "55", "55", "200"}));
  }

  // Cyan 55 sets red to 200; yellow 0 sets blue to 255. Green stays 200, and the brightness
  // follows the new maximum, 255.
  void cyanMagentaYellowDriveTheirComponent() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    Edit(editor, "edtC")->setText("55");
    Edit(editor, "edtY")->setText("0");
    QCOMPARE(Rgb(editor), (QList<int>{200, 200, 255}));
    QCOMPARE(Edit(editor, "edtBr")->text(), QString("255"));
  }

  // Red 10 is written to its box, and cyan follows as 255 - 10 = 245.
  void aScrollBarWritesItsBox() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    Bar(editor, "ScrollBarR")->setValue(10);
    QCOMPARE(Edit(editor, "edtR")->text(), QString("10"));
    QCOMPARE(Edit(editor, "edtC")->text(), QString("245"));
    QCOMPARE(editor.Red(), 10);
  }

  // Both opposite corners are checked, so the swatch must be filled edge to edge with the current
  // colour.
  void theSwatchShowsTheColour() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    editor.show();
    Edit(editor, "edtB")->setText("10");
    QWidget* swatch = editor.findChild<QWidget*>("ColorBox");
    const QImage image = swatch->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(30, 200, 10));
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(30, 200, 10));
  }

  void theSystemPaletteSetsTheBars() {
    TfrmColor editor(nullptr, "", 30, 200, 90, "Edit color");
    // btPaletteClick runs the colour dialog modally, so this zero-delay timer fires inside the
    // dialog's event loop, checks the starting colour and accepts a new one.
    QTimer::singleShot(0, &editor, [&editor] {
      auto* dialog = editor.findChild<QColorDialog*>("ColorDialog");
      QVERIFY(dialog);
      QCOMPARE(dialog->currentColor(), QColor(30, 200, 90));
      dialog->setCurrentColor(QColor(1, 2, 3));
      dialog->accept();
    });
    editor.btPaletteClick();
    QCOMPARE(Rgb(editor), (QList<int>{1, 2, 3}));
    QCOMPARE(Edit(editor, "edtBr")->text(), QString("3"));
  }

  void writesAPictureForALook() {
    const QByteArray folder = qgetenv("VELMORA_RENDER_DIR");
    if (folder.isEmpty()) QSKIP("set VELMORA_RENDER_DIR to keep the picture");
    TfrmColor editor(nullptr, "Light skin\nTypical of fair complexions", 194, 150, 130,
                     "Edit color");
    editor.show();
    QVERIFY(editor.grab().save(QString(folder) + "/color_editor.png"));
  }

 private:
  // Same order as kEdits and as the texts column: R G B C M Y Br.
  static constexpr const char* kBars[] = {"ScrollBarR", "ScrollBarG", "ScrollBarB", "ScrollBarC",
                                          "ScrollBarM", "ScrollBarY", "ScrollBarBr"};
  static constexpr const char* kEdits[] = {"edtR", "edtG", "edtB", "edtC",
                                           "edtM", "edtY", "edtBr"};

  // Keeps only the low 8 bits of the int.
  static std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }
  static QLineEdit* Edit(const TfrmColor& editor, const QString& name) {
    auto* edit = editor.findChild<QLineEdit*>(name);
    if (!edit) qFatal("no edit %s", qPrintable(name));
    return edit;
  }
  static QScrollBar* Bar(const TfrmColor& editor, const char* name) {
    auto* bar = editor.findChild<QScrollBar*>(name);
    if (!bar) qFatal("no scroll bar %s", name);
    return bar;
  }
  static QStringList Texts(const TfrmColor& editor) {
    QStringList texts;
    for (const char* name : kEdits) texts << Edit(editor, name)->text();
    return texts;
  }
  static QList<int> Rgb(const TfrmColor& editor) {
    return {editor.Red(), editor.Green(), editor.Blue()};
  }

  std::unique_ptr<ScriptedUserChannel> channel_;
  std::unique_ptr<ScopedUserChannel> scoped_;
};

}  // namespace velmora::testing

QTEST_MAIN(velmora::testing::ColorEditorTest)
#include "ColorEditorTest.moc"
