// Open and Save As through the main window's commands, with the file and
// JPEG dialogs answered by the test.

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <cstring>

#include "MainWindowFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "imaging/Bmp.h"
#include "imaging/MetadataFixtures.h"
#include "imaging/PictureFiles.h"
#include "imaging/TiffSamples.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

namespace {

// The sizes are compared before the pixel lists so that, for example, a 37×21 and a 21×37 picture
// with equal pixel sequences do not pass as the same picture.
bool SamePixels(const TDibImage& a, const TDibImage& b) {
  return a.Header->biWidth == b.Header->biWidth && a.Header->biHeight == b.Header->biHeight &&
         testing::AllPixels(a) == testing::AllPixels(b);
}

}  // namespace

class FilesTest : public QObject {
  Q_OBJECT

  QString Path(const char* name) const {
    // Builds the absolute path inside the fixture's folder as a QString, so it can be compared
    // directly with the file names that windows report.
    return QString::fromStdString((app_.folder->Dir() / name).string());
  }

  // Runs Open with the file dialog answering `name`.
  bool Open(const QString& name) {
    // Success is judged by the MDI area gaining at least one sub-window. The file dialog is
    // replaced by a hook that answers `name`, so no modal dialog shows. A multi-page TIFF answered
    // Yes adds several windows and still counts as opened.
    const int before = static_cast<int>(app_.window->MdiArea()->subWindowList().size());
    app_.window->SetPictureDialogHook([name](bool, int&) { return name; });
    app_.window->mnOpenClick();
    return app_.window->MdiArea()->subWindowList().size() > before;
  }

 private slots:
  // Each test starts with a fresh main window, and `channel_` as its user channel records message
  // boxes and supplies queued answers instead of showing them.
  void init() { QVERIFY(app_.Open(&channel_)); }
  void cleanup() { app_.Close(); }

  void openSaveRoundTripsInEveryFormat() {
    DibHolder original(testing::MakeGradientPicture(37, 21));
    QCOMPARE(
        WriteBmpFile((app_.folder->Dir() / "in.bmp"), original.Get().Header, original.Get().Bits),
        0);
    QVERIFY(Open(Path("in.bmp")));
    TfrmMDIChild* child = app_.window->ActiveChild();
    QVERIFY(child);
    // A picture just read from disk counts as saved and as coming from a file, so it has a name to
    // save back to.
    QVERIFY(child->Saved());
    QVERIFY(child->FromFile());
    QVERIFY(SamePixels(child->Image(), original.Get()));
    // Opening a picture records its folder as the configured images folder.
    QCOMPARE(ProgramConfig.ImagesFolder, app_.folder->Dir().Path().string());

    int askedQuality = 0;
    app_.window->SetJpegOptionsHook([&](int& quality) {
      askedQuality = quality;
      quality = 95;
      return true;
    });
    // WebP asks the same quality, and here lossless.
    int webpQuality = 0;
    // The formats are saved in list order, so out.jpg stores quality 95 before out.WEBP is asked;
    // that is why `webpQuality` ends at 95 rather than the first JPEG offer of 75.
    app_.window->SetWebpOptionsHook([&](int& quality, bool& lossless) {
      webpQuality = quality;
      lossless = true;
      return true;
    });
    // Upper-case "TIF" and "WEBP" check that the format is chosen from the extension regardless of
    // case.
    for (const char* name : {"out.TIF", "out.jpg", "out.bmp", "out.png", "out.WEBP"}) {
      // The assertion checks that the dialog is asked in save mode, never open mode, during Save
      // As.
      app_.window->SetPictureDialogHook([&](bool save, int&) {
        Q_ASSERT(save);
        return Path(name);
      });
      // The window is marked unsaved so that Saved() afterwards proves this save succeeded. It is
      // made active again because the previous iteration's Open left the reopened file's window
      // active, and Save As acts on the active window.
      child->SetSaved(false);
      app_.window->MdiArea()->setActiveSubWindow(
          qobject_cast<QMdiSubWindow*>(child->OuterWindow()));
      app_.window->mnSaveAsClick();
      QVERIFY2(child->Saved(), name);
      QCOMPARE(QString::fromStdString(child->FileName()), Path(name));
      QVERIFY2(Open(Path(name)), name);
      // JPEG is lossy, so only its reopening is checked, not its pixels.
      if (QString(name).endsWith(".jpg")) continue;  // lossy
      QVERIFY2(SamePixels(app_.window->ActiveChild()->Image(), original.Get()), name);
    }
    // The JPEG hook ran once (for out.jpg), and what it was offered then is the stored quality of
    // a fresh start.
    QCOMPARE(askedQuality, 75);  // the stored quality of a fresh start
    QCOMPARE(webpQuality, 95);
    QCOMPARE(ProgramConfig.JpegQuality, 95);
    // No message box appeared during any of the five saves.
    QVERIFY(channel_.Boxes().empty());
  }

  // A camera photograph held on its side opens upright, and what it carries
  // reaches the files saved from it and from a "New %d" result made of it.
  void cameraMetadataReachesSavedFilesAndNewWindows() {
    DibHolder original(testing::MakeGradientPicture(24, 16));
    const auto camera = app_.folder->Dir() / "camera.jpg";
    QVERIFY(WritePictureFile(camera, original.Get(), 95, {}));
    // The orientation value written here makes the 24×16 picture open turned upright, so the
    // checks below expect width 16 and height 24.
    testing::AddCameraMetadata(camera, 6);
    QVERIFY(Open(Path("camera.jpg")));
    TfrmMDIChild* child = app_.window->ActiveChild();
    QCOMPARE(child->Image().Header->biWidth, 16);
    QCOMPARE(child->Image().Header->biHeight, 24);

    // This accepts the offered quality unchanged; it is needed for turned.jpg below.
    app_.window->SetJpegOptionsHook([](int&) { return true; });
    app_.window->SetPictureDialogHook([&](bool, int&) { return Path("saved.tif"); });
    app_.window->mnSaveAsClick();
    QVERIFY(child->Saved());
    std::string fields = testing::ExifToolFields(app_.folder->Dir() / "saved.tif");
    // The missing-field list is checked against the upright size 16×24, and the field dump is
    // printed if anything is missing.
    QVERIFY2(testing::MissingCameraFields(fields, 16, 24).empty(), fields.c_str());

    // CreateNewWindow is forced on so the rotation produces a separate "New" window, then restored
    // right after so later steps see the previous setting.
    const bool newWindow = ProgramConfig.CreateNewWindow;
    ProgramConfig.CreateNewWindow = true;
    app_.window->mnRotate90Click();
    ProgramConfig.CreateNewWindow = newWindow;
    TfrmMDIChild* result = app_.window->ActiveChild();
    QVERIFY(result != child);
    QCOMPARE(QString::fromStdString(result->FileName()).left(4), QString("New "));
    app_.window->SetPictureDialogHook([&](bool, int&) { return Path("turned.jpg"); });
    app_.window->mnSaveAsClick();
    QVERIFY(result->Saved());
    fields = testing::ExifToolFields(app_.folder->Dir() / "turned.jpg");
    // After the quarter turn the result is 24 wide and 16 high, and its saved metadata must match
    // those dimensions.
    QVERIFY2(testing::MissingCameraFields(fields, 24, 16).empty(), fields.c_str());
    QVERIFY(channel_.Boxes().empty());
  }

  // A scanner's TIFF file of three pages: the first opens, the program
  // says there are more and, answered Yes, opens each in a window of its
  // own; answered No, only the first.
  void everyPageOfATiffFileOpensWhenAsked() {
    // The three pages have widths 10, 11 and 12, so each window's width identifies which page it
    // holds.
    QVERIFY(testing::WriteGrayPages(app_.folder->Dir() / "pages.tif",
                                    {{10, 6, 90}, {11, 6, 90}, {12, 6, 90}}));

    // The single queued Yes answers the question about opening every page.
    channel_.QueueAnswer(IDYES);
    QVERIFY(Open(Path("pages.tif")));
    QCOMPARE(channel_.Boxes().size(), size_t(1));
    QCOMPARE(QString::fromStdString(channel_.Boxes()[0].text),
             QString("pages.tif holds 3 pages. Open every page in a window of its own?\n"
                     "(No opens the first page only.)"));
    // Windows are checked in creation order: the first keeps the plain file name, and later ones
    // get a " (page n of 3)" suffix.
    const QList<QMdiSubWindow*> windows = app_.window->MdiArea()->subWindowList();
    QCOMPARE(windows.size(), 3);
    for (int page = 0; page < 3; ++page) {
      auto* child = qobject_cast<TfrmMDIChild*>(windows[page]->widget());
      QCOMPARE(child->Image().Header->biWidth, 10 + page);
      QCOMPARE(QString::fromStdString(child->FileName()),
               page == 0 ? Path("pages.tif")
                         : Path("pages.tif") + QString(" (page %1 of 3)").arg(page + 1));
      QVERIFY(child->Saved());
    }

    channel_.Clear();
    // Answered No, the window count goes from 3 to 4, one window for the first page only.
    channel_.QueueAnswer(IDNO);
    QVERIFY(Open(Path("pages.tif")));
    QCOMPARE(channel_.Boxes().size(), size_t(1));
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 4);
  }

  void cancelledJpegOptionsSaveNothing() {
    DibHolder original(testing::MakeGradientPicture(8, 8));
    // The write result is not checked here; Open on the next line fails if the file is absent.
    WriteBmpFile(app_.folder->Dir() / "a.bmp", original.Get().Header, original.Get().Bits);
    QVERIFY(Open(Path("a.bmp")));
    app_.window->ActiveChild()->SetSaved(false);
    // The JPEG options hook returning false cancels the save: the window stays unsaved and no
    // b.jpg file is written.
    app_.window->SetJpegOptionsHook([](int&) { return false; });
    app_.window->SetPictureDialogHook([&](bool, int&) { return Path("b.jpg"); });
    app_.window->mnSaveAsClick();
    QVERIFY(!app_.window->ActiveChild()->Saved());
    QVERIFY(!QFile::exists(Path("b.jpg")));
  }

  void missingFilesAndOtherExtensions() {
    // A missing file opens no window and raises exactly one box, quoting the full path.
    QVERIFY(!Open(Path("missing.bmp")));
    QCOMPARE(channel_.Boxes().size(), size_t(1));
    QCOMPARE(QString::fromStdString(channel_.Boxes()[0].text),
             QString("File %1 not found.").arg(Path("missing.bmp")));
    // A name no reader takes says so, naming the file.
    QFile(Path("x.gif")).open(QIODevice::WriteOnly);
    channel_.Clear();
    // x.gif exists but is empty and has an extension no reader handles; the box must name it.
    QVERIFY(!Open(Path("x.gif")));
    QCOMPARE(channel_.Boxes().size(), size_t(1));
    QVERIFY(QString::fromStdString(channel_.Boxes()[0].text).contains(Path("x.gif")));
  }

  void longExtensionsOpenAndSavingKeepsTheShortOnes() {
    DibHolder original(testing::MakeGradientPicture(9, 7));
    QCOMPARE(
        WriteBmpFile((app_.folder->Dir() / "in.bmp"), original.Get().Header, original.Get().Bits),
        0);
    QVERIFY(Open(Path("in.bmp")));
    app_.window->SetJpegOptionsHook([](int&) { return true; });
    TfrmMDIChild* child = app_.window->ActiveChild();
    // The lambda marks the window unsaved and re-activates it before Save As, so its return value
    // reflects this save alone.
    const auto saveAs = [&](const char* name) {
      app_.window->SetPictureDialogHook([&](bool, int&) { return Path(name); });
      child->SetSaved(false);
      app_.window->MdiArea()->setActiveSubWindow(
          qobject_cast<QMdiSubWindow*>(child->OuterWindow()));
      app_.window->mnSaveAsClick();
      return child->Saved();
    };
    QVERIFY(saveAs("a.jpg"));
    QVERIFY(saveAs("a.tif"));
    QVERIFY(channel_.Boxes().empty());
    // Copies give the same JPEG and TIFF content under the long extensions .jpeg, .jpe and .tiff,
    // which must open without any box.
    QVERIFY(QFile::copy(Path("a.jpg"), Path("b.jpeg")));
    QVERIFY(QFile::copy(Path("a.jpg"), Path("b.jpe")));
    QVERIFY(QFile::copy(Path("a.tif"), Path("b.tiff")));
    for (const char* name : {"b.jpeg", "b.jpe", "b.tiff"}) QVERIFY2(Open(Path(name)), name);
    QVERIFY(channel_.Boxes().empty());

    // Saving under a name it does not write says so and keeps the window unsaved.
    QVERIFY(!saveAs("c.jpeg"));
    QVERIFY(!QFile::exists(Path("c.jpeg")));
    QCOMPARE(channel_.Boxes().size(), size_t(1));
    QVERIFY(QString::fromStdString(channel_.Boxes()[0].text).contains(Path("c.jpeg")));
  }

  void startAndGeometryCommandsPlaceTheirResults() {
    app_.window->CreateImageWindow(testing::MakeGradientPicture(30, 20), "picture",
                                   MakeRGB(250, 240, 230), MakeRGB(5, 6, 7));
    ProgramConfig.CreateNewWindow = true;
    ProgramConfig.LayerOperation = 0;
    // Without a white sheet the picture's own white point gives a contrast
    // to gain.
    ProgramConfig.WhiteSheet = false;
    // With CreateNewWindow set, Start puts its result in a second, unsaved window named "New 0"
    // and leaves the window not busy.
    app_.window->btStartClick();
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    TfrmMDIChild* result = app_.window->ActiveChild();
    QCOMPARE(QString::fromStdString(result->FileName()), QString("New 0"));
    QVERIFY(!result->Saved());
    QVERIFY(!app_.window->Busy());

    ProgramConfig.CreateNewWindow = false;
    // With CreateNewWindow cleared, rotating acts in place: the count stays 2, the 30×20 result
    // becomes 20×30, and the test expects it renamed to "New 1".
    app_.window->mnRotate90Click();
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(result->Image().Header->biWidth, 20);
    QCOMPARE(result->Image().Header->biHeight, 30);
    QCOMPARE(QString::fromStdString(result->FileName()), QString("New 1"));

    app_.window->mnConvertToGrayClick();
    // This reads the fourth pixel of row 3, taking four bytes per pixel as the offset 3*4 implies;
    // a gray conversion leaves its first three bytes equal.
    const std::uint8_t* p = DibRow(result->Image(), 3) + 3 * 4;
    QVERIFY(p[0] == p[1] && p[1] == p[2]);
    QVERIFY(channel_.Boxes().empty());
  }

  // "Correct image" that would change nothing (no marks, Auto off, no
  // contrast to gain) tells what to mark or tick instead of making an
  // unchanged copy, and an in-place run leaves the picture saved.
  void correctionWithNothingToCorrectFromSaysSo() {
    DibHolder picture(testing::MakeGradientPicture(30, 20));
    QCOMPARE(WriteBmpFile(app_.folder->Dir() / "plain.bmp", picture.Get().Header,
                          picture.Get().Bits),
             0);
    QVERIFY(app_.window->OpenImageFile(Path("plain.bmp")));
    TfrmMDIChild* window = app_.window->ActiveChild();
    ProgramConfig.LayerOperation = 0;
    // Every setting that could give a correction on its own is switched off, so Start has nothing
    // to work from.
    ProgramConfig.AutoCorrection = false;
    ProgramConfig.ContrastWhite = ProgramConfig.ContrastBlack = false;
    ProgramConfig.WhiteSheet = ProgramConfig.BlackPaint = false;
    ProgramConfig.Gamma = 1.0f;
    const std::string hint =
        "The image would stay as it is: nothing marked on it gives a correction to make.\n"
        "Mark a reference white, black or gray or a color region on the image, or tick Auto, "
        "then press Start again.";
    // Both modes must refuse: no second window appears, the in-place case leaves the picture
    // marked saved, and exactly one box shows the hint.
    for (const bool newWindow : {true, false}) {
      ProgramConfig.CreateNewWindow = newWindow;
      channel_.Clear();
      app_.window->btStartClick();
      QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 1);
      QVERIFY(window->Saved());
      QCOMPARE(channel_.Boxes().size(), std::size_t{1});
      QCOMPARE(channel_.Boxes()[0].text, hint);
      QVERIFY(!app_.window->Busy());
    }
    // Auto finds the picture's own ends and corrects by them.
    ProgramConfig.AutoCorrection = true;
    ProgramConfig.CreateNewWindow = true;
    channel_.Clear();
    app_.window->btStartClick();
    QCOMPARE(app_.window->MdiArea()->subWindowList().size(), 2);
    QVERIFY(channel_.Boxes().empty());
  }

  // Save As starts in the picture's own folder, wherever the settings
  // point; a picture without one (a result) starts where the last picture
  // of this run was opened or saved, whatever an example's settings say
  // since.
  void saveAsStartsWhereThePictureIs() {
    const auto own = app_.folder->Dir() / "own";
    const auto elsewhere = app_.folder->Dir() / "elsewhere";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(elsewhere);
    DibHolder picture(testing::MakeGradientPicture(8, 6));
    QCOMPARE(WriteBmpFile(own / "in.bmp", picture.Get().Header, picture.Get().Bits), 0);
    // The "gone" folder is never created, so the settings point at a folder that does not exist.
    const std::string readOnlyProgramFolder = (app_.folder->Dir() / "gone" / "Images").string();
    ProgramConfig.ImagesFolder = readOnlyProgramFolder;
    app_.window->OpenImageFiles({QString::fromStdString((own / "in.bmp").string())});
    TfrmMDIChild* opened = app_.window->ActiveChild();
    QVERIFY(opened);

    QString shownIn;
    // An empty hook lets the real QFileDialog open. The zero-delay timer runs once its modal loop
    // is running, reads the folder it shows, and rejects it so the test continues.
    app_.window->SetPictureDialogHook({});
    QTimer::singleShot(0, this, [&shownIn] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      shownIn = dialog->directory().absolutePath();
      dialog->reject();
    });
    app_.window->mnSaveAsClick();
    QCOMPARE(shownIn, QString::fromStdString(own.string()));
    TfrmMDIChild* result = app_.window->CreateImageWindow(
        testing::MakeGradientPicture(8, 6), "New 3", MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    // A result window has no folder of its own, so the save folder falls back to where the last
    // picture was opened, here "own".
    QCOMPARE(app_.window->PictureDialogFolder(true, result), QString::fromStdString(own.string()));
    // The opened picture is re-activated because creating the result made that window active, and
    // Save As must act on the picture.
    app_.window->MdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(opened->OuterWindow()));

    app_.window->SetJpegOptionsHook([](int&) { return true; });
    app_.window->SetPictureDialogHook(
        [&](bool, int&) { return QString::fromStdString((elsewhere / "out.jpg").string()); });
    app_.window->mnSaveAsClick();
    QVERIFY(opened->Saved());
    // After the save to "elsewhere", resetting the settings must not move the folder back; both
    // the result's Save As and Open start in "elsewhere".
    ProgramConfig.ImagesFolder = readOnlyProgramFolder;  // as an example's settings would
    QCOMPARE(app_.window->PictureDialogFolder(true, result),
             QString::fromStdString(elsewhere.string()));
    QCOMPARE(app_.window->PictureDialogFolder(false, nullptr),
             QString::fromStdString(elsewhere.string()));
  }

  void windowsCascadeAndNewNamesCount() {
    // Results go into "New %d" windows while a picture is open.
    app_.window->CreateImageWindow(testing::MakeGradientPicture(4, 4), "picture",
                                   MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    // Eight results take their names from NextNewWindowName, so they are "New 0" through "New 7"
    // and the next one offered is "New 8".
    for (int i = 0; i < 8; ++i)
      app_.window->CreateImageWindow(testing::MakeGradientPicture(4, 4),
                                     app_.window->NextNewWindowName().toStdString(),
                                     MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    const auto windows = app_.window->MdiArea()->subWindowList();
    QCOMPARE(windows.size(), 9);
    // Each new window is cascaded 22 pixels further along both axes, and the ninth window wraps
    // back to the origin.
    QCOMPARE(windows[1]->pos(), QPoint(22, 22));
    QCOMPARE(windows[8]->pos(), QPoint(0, 0));  // the ninth starts again at the origin
    QCOMPARE(QString::fromStdString(qobject_cast<TfrmMDIChild*>(windows[8]->widget())->FileName()),
             QString("New 7"));
    QCOMPARE(app_.window->NextNewWindowName(), QString("New 8"));
  }

 private:
  // The fixture creates and closes the main window around each test; `channel_` is given to it in
  // init.
  testing::MainWindowFixture app_;
  ScriptedUserChannel channel_;
};

QTEST_MAIN(FilesTest)
#include "FilesTest.moc"
