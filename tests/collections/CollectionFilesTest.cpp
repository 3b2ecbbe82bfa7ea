/*
 * Exercises the collection panel's file handling: loading, saving, Save As and Open through their
 * dialogs, reading and writing a stream, the start-up load and the save at exit. Each test starts
 * with a fresh program folder fixture, a reset global ProgramConfig, a scripted user channel
 * installed through ScopedUserChannel, and a new panel. The panel's file dialogs go to a lambda
 * that records each dialog kind and its starting folder, then hands out the next path from
 * chosen_. Message boxes are read back as plain texts through Messages(), and fixture files come
 * from SavedFile, so every read test parses bytes the panel itself wrote.
 */
#include <QTest>
#include <sstream>
#include <vector>

#include "PanelTestSupport.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "app/ProgramFolderFixture.h"
#include "collections/CollectionFile.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

// The collection file as the panel handles it: load, save, the dialogs
// (replaced by a script of chosen names), the start-up load and the save
// at exit.
class CollectionFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // The scripted channel is created and put in scope before the panel, so the panel is never built
  // without it.
  void init() {
    folder_ = std::make_unique<ProgramFolderFixture>();
    // ProgramConfig is global, so settings a test changes, such as SaveCollectionOnExit or
    // CollectionFile, are reset here rather than carried into the next test.
    ProgramConfig = TProgramConfiguration{};
    channel_ = std::make_unique<ScriptedUserChannel>();
    scoped_ = std::make_unique<ScopedUserChannel>(*channel_);
    panel_ = std::make_unique<TCollectionPanel>();
    dialogs_.clear();
    chosen_.clear();
    panel_->SetDialogRunner([this](TCollectionDialog kind, const std::filesystem::path& folder) {
      dialogs_.push_back(kind);
      folder_seen_ = folder;
      // Once the script of chosen paths runs out, the dialog returns an empty path, which the
      // panel treats as a cancelled dialog (see aCancelledOpenChangesNothing).
      if (chosen_.empty()) return std::filesystem::path();
      std::filesystem::path next = chosen_.front();
      chosen_.erase(chosen_.begin());
      return next;
    });
  }
  // Teardown runs in the reverse order of init: the panel is dropped first, then the scope, then
  // the channel the scope was built from, then the folder.
  void cleanup() {
    panel_.reset();
    scoped_.reset();
    channel_.reset();
    folder_.reset();
  }

  // Save As asks exactly once, with the Save dialog starting in the Collection folder. It then
  // takes the chosen name, clears Modified, shows only the file name as the strip's tooltip, and
  // writes a file that reads back with both colours and without any message box.
  void saveAsWritesTheFileInTheCollectionFolder() {
    AddNumberedColors(*panel_, 2);
    const auto target = Collections() / "two.col";
    chosen_ = {target};
    panel_->mn_SavePaletteAsClick();
    QCOMPARE(dialogs_, std::vector<TCollectionDialog>{TCollectionDialog::Save});
    QCOMPARE(folder_seen_, Collections());
    QVERIFY(std::filesystem::is_directory(Collections()));
    QCOMPARE(panel_->CollectionFileName(), target.string());
    QVERIFY(!panel_->Modified());
    QCOMPARE(Box(*panel_)->toolTip(), QString("two.col"));
    TRefColorList read;
    QCOMPARE(ReadCollectionFile(target, read), TCollectionRead::Loaded);
    QCOMPARE(read.Count(), 2);
    QVERIFY(channel_->Boxes().empty());
  }

  // Loading eight colours selects index 0 and leaves the strip scrolled to 0. The scroll bar
  // maximum is 8 - 5 = 3, because five cells are visible at once (see CollectionPanelTest).
  void loadingSelectsTheFirstColourAndScrollsHome() {
    const auto file = SavedFile("eight.col", 8);
    panel_->LoadCollection(file.string());
    QCOMPARE(panel_->Collection().Count(), 8);
    QCOMPARE(SelectedIndex(*panel_), 0);
    QCOMPARE(panel_->ScrollPosition(), 0);
    QCOMPARE(ScrollBar(*panel_)->maximum(), 3);
    QVERIFY(!panel_->Modified());
    QCOMPARE(LabelText(*panel_, "lblComment"), QString("Colour 0"));
  }

  // A file whose header is not the collection magic empties the collection, clears the file name,
  // shows the read error, leaves Modified clear and blanks the RGB label. The two colours that
  // were there before are lost.
  void aWrongMagicEmptiesTheCollection() {
    AddNumberedColors(*panel_, 2);
    const auto file = folder_->Dir() / "other.col";
    // A length byte followed by a header text the reader does not accept as its magic.
    WriteAllBytes(file, {7, 0, 0, 0, 'Q', 'V', 'C', '0', '0', '3', '7', 0, 0, 0, 0});
    panel_->LoadCollection(file.string());
    QCOMPARE(panel_->Collection().Count(), 0);
    QCOMPARE(panel_->CollectionFileName(), std::string());
    QCOMPARE(Messages(), QStringList({"Collection file read error."}));
    QVERIFY(!panel_->Modified());
    QCOMPARE(LabelText(*panel_, "lblRGB"), QString());
  }

  // A file that is missing leaves the current colours and the empty file name unchanged. The
  // message quotes the full path.
  void aMissingFileKeepsTheColours() {
    AddNumberedColors(*panel_, 2);
    const auto file = folder_->Dir() / "missing.col";
    panel_->LoadCollection(file.string());
    QCOMPARE(panel_->Collection().Count(), 2);
    QCOMPARE(panel_->CollectionFileName(), std::string());
    QCOMPARE(Messages(), QStringList({QString("Collection file %1 not found.")
                                          .arg(QString::fromStdString(file.string()))}));
  }

  // A file cut off partway through its last record still loads the complete records before it: two
  // of three here. It keeps the file name and shows no message.
  void aShortFileKeepsTheColoursReadSilently() {
    auto bytes = ReadAllBytes(SavedFile("three.col", 3));
    bytes.resize(bytes.size() - 3);  // into the name of the last colour
    const auto file = folder_->Dir() / "short.col";
    WriteAllBytes(file, bytes);
    panel_->LoadCollection(file.string());
    QCOMPARE(panel_->Collection().Count(), 2);
    QCOMPARE(panel_->CollectionFileName(), file.string());
    QVERIFY(channel_->Boxes().empty());
  }

  // An empty file name is ignored: there is no load and no message.
  void anEmptyNameLeavesTheCollection() {
    AddNumberedColors(*panel_, 2);
    panel_->LoadCollection("");
    QCOMPARE(panel_->Collection().Count(), 2);
    QVERIFY(channel_->Boxes().empty());
  }

  // Saving onto a path that is a non-empty directory fails with the write error. The loaded file's
  // bytes, the current file name and the Modified flag all stay as they were.
  void aFailedSaveKeepsTheOldFileTheNameAndTheFlag() {
    const auto file = SavedFile("kept.col", 1);
    panel_->LoadCollection(file.string());
    const auto before = ReadAllBytes(file);
    AddNumberedColors(*panel_, 2);
    const auto busy = folder_->Dir() / "busy.col";
    // Putting a child in the directory means the path can be neither opened as a file nor simply
    // removed.
    std::filesystem::create_directories(busy / "inside");
    QVERIFY(!panel_->SaveCollection(busy.string()));
    QCOMPARE(Messages(), QStringList({"Collection file write error."}));
    QCOMPARE(panel_->CollectionFileName(), file.string());
    QVERIFY(panel_->Modified());
    QCOMPARE(ReadAllBytes(file), before);
  }

  // When the parent folder does not exist, the save fails without any message box, unlike the
  // directory case above, and Modified stays set.
  void aFileThatCannotBeCreatedGivesNoMessage() {
    AddNumberedColors(*panel_, 1);
    QVERIFY(!panel_->SaveCollection((folder_->Dir() / "no" / "such.col").string()));
    QVERIFY(channel_->Boxes().empty());
    QVERIFY(panel_->Modified());
  }

  // With a Yes answer, a Save dialog runs before the Open dialog, which makes two dialogs; with
  // No, only Open runs.
  void openAsksAboutAModifiedCollection_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("yes saves first") << int(IDYES) << 2;
    QTest::newRow("no goes on") << int(IDNO) << 1;
  }
  void openAsksAboutAModifiedCollection() {
    QFETCH(int, answer);
    QFETCH(int, dialogs);
    const auto file = SavedFile("four.col", 4);
    AddNumberedColors(*panel_, 1);
    channel_->QueueAnswer(answer);
    // The dialogs use chosen_ front first, so the save target has to be queued before the file to
    // open.
    if (answer == IDYES) chosen_.push_back(Collections() / "mine.col");
    chosen_.push_back(file);
    panel_->mn_OpenPaletteClick();
    QCOMPARE(Messages(), QStringList({"Collection was modified. Save it?"}));
    QCOMPARE(static_cast<int>(dialogs_.size()), dialogs);
    QCOMPARE(dialogs_.back(), TCollectionDialog::Open);
    QCOMPARE(std::filesystem::exists(Collections() / "mine.col"), answer == IDYES);
    QCOMPARE(panel_->Collection().Count(), 4);
    QCOMPARE(panel_->CollectionFileName(), file.string());
  }

  // Saving first clears Modified, so Open asks no question. The empty script then cancels the Open
  // dialog, which leaves the two colours in place.
  void aCancelledOpenChangesNothing() {
    AddNumberedColors(*panel_, 2);
    panel_->SaveCollection(SavedFile("two.col", 0).string());
    panel_->mn_OpenPaletteClick();
    QVERIFY(channel_->Boxes().empty());
    QCOMPARE(panel_->Collection().Count(), 2);
  }

  // The stream carries only the colours. Loading it into another panel replaces that panel's
  // colour, clears its file name and selects index 0. Non-collection text empties the collection
  // and shows the read error through the same channel.
  void theExampleBlockCarriesTheCollectionWithoutItsName() {
    panel_->LoadCollection(SavedFile("named.col", 3).string());
    std::stringstream block;
    QVERIFY(panel_->SaveCollectionToStream(block));
    TCollectionPanel other;
    other.LoadCollection(SavedFile("other.col", 1).string());
    other.LoadCollectionFromStream(block);
    QCOMPARE(other.Collection().Count(), 3);
    QCOMPARE(other.CollectionFileName(), std::string());
    QCOMPARE(SelectedIndex(other), 0);
    std::stringstream foreign("not a collection");
    other.LoadCollectionFromStream(foreign);
    QCOMPARE(other.Collection().Count(), 0);
    QCOMPARE(Messages(), QStringList({"Collection file read error."}));
  }

  // The start-up load takes its path from ProgramConfig.CollectionFile. Selecting the first colour
  // copies its green into the config: 20 for colour 0.
  void startUpLoadsTheCollectionTheSettingsName() {
    const auto file = SavedFile("start.col", 3);
    ProgramConfig.CollectionFile = file.string();
    panel_->LoadStartupCollection();
    QCOMPARE(panel_->Collection().Count(), 3);
    QCOMPARE(panel_->CollectionFileName(), file.string());
    QCOMPARE(ProgramConfig.CollectionGreen, 20);
  }

  // With SaveCollectionOnExit on and a file name set, the exit save writes the 1 loaded colour
  // plus 2 added, 3 in all, to the same file without asking.
  void exitSavesUnderTheCurrentNameWithoutAsking() {
    const auto file = SavedFile("exit.col", 1);
    panel_->LoadCollection(file.string());
    AddNumberedColors(*panel_, 2);
    ProgramConfig.SaveCollectionOnExit = true;
    panel_->SaveCollectionAtExit();
    QVERIFY(channel_->Boxes().empty());
    TRefColorList read;
    ReadCollectionFile(file, read);
    QCOMPARE(read.Count(), 3);
  }

  // The question comes only when the collection is modified and either saving at exit is off or
  // there is no file name to save under. An unmodified collection is never offered for saving.
  void exitOffersToSaveAModifiedCollection_data() {
    QTest::addColumn<bool>("saveOnExit");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("asked");
    QTest::newRow("modified, saving off") << false << true << true << true;
    QTest::newRow("modified, no name") << true << false << true << true;
    QTest::newRow("unmodified") << false << true << false << false;
  }
  void exitOffersToSaveAModifiedCollection() {
    QFETCH(bool, saveOnExit);
    QFETCH(bool, named);
    QFETCH(bool, modified);
    QFETCH(bool, asked);
    if (named) panel_->LoadCollection(SavedFile("named.col", 1).string());
    if (modified) AddNumberedColors(*panel_, 1);
    ProgramConfig.SaveCollectionOnExit = saveOnExit;
    // The Yes answer and the Save As path are queued in every row. Only a row that asks uses them,
    // so whether asked.col exists shows whether the question came.
    channel_->QueueAnswer(IDYES);
    chosen_ = {Collections() / "asked.col"};
    panel_->SaveCollectionAtExit();
    QCOMPARE(!channel_->Boxes().empty(), asked);
    QCOMPARE(std::filesystem::exists(Collections() / "asked.col"), asked);
  }

  // The loaded file is replaced by a directory, so the save at exit fails. The write error is
  // shown first, then the question; Yes leads to Save As under a new name.
  void aFailedSaveAtExitFallsBackToTheQuestion() {
    const auto file = SavedFile("gone.col", 1);
    panel_->LoadCollection(file.string());
    AddNumberedColors(*panel_, 1);
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "inside");
    ProgramConfig.SaveCollectionOnExit = true;
    channel_->QueueAnswer(IDOK);  // the write error
    channel_->QueueAnswer(IDYES);
    chosen_ = {Collections() / "rescued.col"};
    panel_->SaveCollectionAtExit();
    QCOMPARE(Messages(), QStringList({"Collection file write error.",
                                      "Collection was modified. Save it?"}));
    QVERIFY(std::filesystem::exists(Collections() / "rescued.col"));
  }

 private:
  // The Collection subfolder of the fixture's folder, where the Save dialog is expected to start.
  std::filesystem::path Collections() const {
    return folder_->Dir().Path() / "Collection";
  }
  // A separate panel writes the file, so the panel under test keeps its own colours and flags; a
  // failed save aborts the whole run.
  std::filesystem::path SavedFile(const char* name, int colours) {
    TCollectionPanel other;
    AddNumberedColors(other, colours);
    const auto file = folder_->Dir() / name;
    if (!other.SaveCollection(file.string())) qFatal("cannot save %s", name);
    return file;
  }
  // Texts of every message box the channel recorded, in the order shown.
  QStringList Messages() const {
    QStringList texts;
    for (const auto& box : channel_->Boxes()) texts << QString::fromStdString(box.text);
    return texts;
  }

  std::unique_ptr<ProgramFolderFixture> folder_;
  std::unique_ptr<ScriptedUserChannel> channel_;
  std::unique_ptr<ScopedUserChannel> scoped_;
  std::unique_ptr<TCollectionPanel> panel_;
  // Kind of each dialog the panel opened, in order.
  std::vector<TCollectionDialog> dialogs_;
  // Paths handed out one per dialog, front first.
  std::vector<std::filesystem::path> chosen_;
  // Starting folder of the most recent dialog.
  std::filesystem::path folder_seen_;
};

}  // namespace velmora::testing

QTEST_MAIN(velmora::testing::CollectionFilesTest)
#include "CollectionFilesTest.moc"
