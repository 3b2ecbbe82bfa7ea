// Pictures handed over by the desktop (command line, drops) and the usual
// keys of the main window's commands.

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "app/CommandLine.h"
#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "imaging/Bmp.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;

class DesktopTest : public QObject {
  Q_OBJECT

  QString Path(const char* name) const {
    // An empty name gives the test folder itself, which the drop test uses as a folder URL.
    return QString::fromStdString((folder_->Dir() / name).string());
  }
  // Writes a small random picture as a BMP into the test folder and returns its full path.
  QString WritePicture(const char* name) {
    DibHolder picture = testing::RandomPicture(6, 4, 7);
    WriteBmpFile(folder_->Dir() / name, picture.Get().Header, picture.Get().Bits);
    return Path(name);
  }
  // Puts plain text under a picture file name, so the reader meets a file whose contents are not
  // that format.
  QString WriteText(const char* name, const char* text) {
    QFile file(Path(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return Path(name);
  }
  QStringList WindowFiles() const {
    // subWindowList comes back in creation order by default, so the list also checks the order in
    // which files were opened.
    QStringList files;
    for (QMdiSubWindow* sub : window_->MdiArea()->subWindowList())
      files << QString::fromStdString(qobject_cast<TfrmMDIChild*>(sub->widget())->FileName());
    return files;
  }
  QStringList Messages() const {
    QStringList texts;
    // Gives every text the scripted channel captured, in the order the boxes were raised.
    for (const auto& box : channel_.Boxes()) texts << QString::fromStdString(box.text);
    return texts;
  }
  // Drags `urls` over the main window and drops them; true when the window
  // took the drag.
  bool Drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = window_->rect().center();
    // As in a real drag, the drop is sent only when the enter event was accepted; a refused enter
    // returns false at once.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_, &drop);
    return drop.isAccepted();
  }
  // The three bad cases of opening and the message each gives.
  QList<QPair<QString, QString>> BadFiles() {
    // A missing file reports its full path, a text file named .bmp is not a bitmap, and a text
    // file named .jpg fails with its bare name in the message.
    return {{Path("missing.bmp"), QString("File %1 not found.").arg(Path("missing.bmp"))},
            {WriteText("damaged.bmp", "nothing of a bitmap"), "File is not Bitmap."},
            {WriteText("damaged.jpg", "not a JPEG stream"), "File damaged.jpg read error"}};
  }

  void StartWindow(bool showTechniques) {
    // The fixture gets showTechniques, which decides whether the techniques box comes up at start.
    folder_ = std::make_unique<testing::ProgramFolderFixture>(showTechniques);
    window_ = new TfrmMDIParent;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    SetUserChannel(&channel_);  // after the window, which installs its own
  }

 private slots:
  // Captured boxes from the previous case are dropped before each case.
  void init() { channel_.Clear(); }
  void cleanup() {
    if (window_) {
      // Each child is marked saved before the main window is deleted, so its unsaved state plays
      // no part in that deletion.
      for (auto* sub : window_->MdiArea()->subWindowList())
        qobject_cast<TfrmMDIChild*>(sub->widget())->SetSaved(true);
      delete window_;
      window_ = nullptr;
    }
    // The channel is removed only after the window is gone, and the folder is removed last.
    SetUserChannel(nullptr);
    folder_.reset();
  }

  void commandLineArguments() {
    // Relative file arguments are expected to be made absolute against the current folder.
    const QString here = QDir::currentPath();
    const struct {
      QStringList arguments;
      QStringList files;
      bool printWindows;
      bool error;
    } cases[] = {
        {{"velmora"}, {}, false, false},
        {{"velmora", "a.jpg", "/p/b.tif"}, {here + "/a.jpg", "/p/b.tif"}, false, false},
        {{"velmora", "file:///p/with%20space.bmp"}, {"/p/with space.bmp"}, false, false},
        {{"velmora", "--print-windows", "--", "-odd.bmp"}, {here + "/-odd.bmp"}, true, false},
        {{"velmora", "--frobnicate", "a.bmp"}, {here + "/a.bmp"}, false, true},
    };
    for (const auto& c : cases) {
      const TCommandLine line = ReadCommandLine(c.arguments);
      QCOMPARE(line.Files, c.files);
      QCOMPARE(line.PrintWindows, c.printWindows);
      QCOMPARE(!line.Error.isEmpty(), c.error);
    }
    // A help or version request counts anywhere among the arguments, but not after "--".
    QVERIFY(AsksForInformation({"velmora", "x.bmp", "--help"}));
    QVERIFY(AsksForInformation({"velmora", "-v"}));
    QVERIFY(!AsksForInformation({"velmora", "--", "-h"}));
  }

  // Each file as "Open image..." opens it: good ones in windows of their
  // own, in order; bad ones with the reader's message and no window.
  void startupFilesOpenEachInItsOwnWindow() {
    StartWindow(false);
    const QString first = WritePicture("first.bmp"), second = WritePicture("second.bmp");
    QStringList files{first};
    QStringList messages;
    for (const auto& [file, message] : BadFiles()) {
      files << file;
      messages << message;
    }
    // The order is the first picture, the three bad files, then the second picture. Only the two
    // pictures get windows, in that order, and the messages come in the order of the bad files.
    files << second;
    QSignalSpy opened(window_, &TfrmMDIParent::StartupFilesOpened);
    window_->OpenFilesAtStart(files);
    // StartupFilesOpened marks the end of the startup batch; the case waits up to 10 s for it.
    QVERIFY(opened.wait(10000));
    QCOMPARE(WindowFiles(), (QStringList{first, second}));
    QCOMPARE(Messages(), messages);
    // The last picture opened is active, unmodified and known to come from a file.
    QVERIFY(window_->ActiveChild()->Saved());
    QVERIFY(window_->ActiveChild()->FromFile());
  }

  // The techniques box comes up over the pictures, not before them.
  void startupFilesOpenBeforeTheTechniquesBox() {
    // As the program starts: the box is posted, the files follow.
    folder_ = std::make_unique<testing::ProgramFolderFixture>(true);
    const QString picture = WritePicture("first.bmp");
    window_ = new TfrmMDIParent;
    // Here the channel is set before show, unlike in StartWindow, so a box raised as the window
    // appears is caught too.
    SetUserChannel(&channel_);
    window_->show();
    QSignalSpy opened(window_, &TfrmMDIParent::StartupFilesOpened);
    window_->OpenFilesAtStart({picture});
    // -1 means no modal box has been seen yet.
    int windowsUnderBox = -1;
    QTimer closer;
    // Every 20 ms the timer looks for a modal box. It notes how many image windows lie under the
    // box and then rejects it.
    connect(&closer, &QTimer::timeout, this, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        windowsUnderBox = window_->ImageWindowCount();
        qobject_cast<QDialog*>(box)->reject();
      }
    });
    closer.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(windowsUnderBox >= 0, 10000);
    // One window under the box shows that the file opened before the techniques box came up.
    QCOMPARE(windowsUnderBox, 1);
    QCOMPARE(opened.count(), 1);
  }

  void droppedFilesOpenAsOpenImageDoes() {
    StartWindow(false);
    const QString picture = WritePicture("dropped.bmp");
    // The good picture goes first and the three bad files follow, all in one drop.
    QList<QUrl> urls{QUrl::fromLocalFile(picture)};
    QStringList messages;
    for (const auto& [file, message] : BadFiles()) {
      urls << QUrl::fromLocalFile(file);
      messages << message;
    }
    QVERIFY(Drop(urls));
    // The dropped files are processed after the drop returns, so the case waits until every
    // message has arrived.
    QTRY_COMPARE(Messages().size(), messages.size());
    QCOMPARE(Messages(), messages);
    QCOMPARE(WindowFiles(), QStringList{picture});

    // Folders and remote places are no pictures: the drag is refused.
    channel_.Clear();
    // Path("") is the test folder, which is refused like the remote URL below.
    QVERIFY(!Drop({QUrl::fromLocalFile(Path(""))}));
    QVERIFY(!Drop({QUrl("https://example.org/photo.jpg")}));
    // The short wait gives any late work from the refused drags time to show before the checks.
    QTest::qWait(50);
    QCOMPARE(window_->ImageWindowCount(), 1);
    QVERIFY(channel_.Boxes().empty());
  }

  // The desktop's key where its scheme has one, else the usual Linux key;
  // every command its own key, in a menu where it shows.
  void standardKeysShowInTheMenus() {
    StartWindow(false);
    const struct {
      const char* action;
      QKeySequence::StandardKey standard;
      const char* usual;
    } keys[] = {
        {"mnOpen", QKeySequence::Open, "Ctrl+O"},
        {"mnSaveAs", QKeySequence::SaveAs, "Ctrl+Shift+S"},
        {"mnCloseImage", QKeySequence::Close, "Ctrl+W"},
        {"mnPrintImage", QKeySequence::Print, "Ctrl+P"},
        {"mnExit", QKeySequence::Quit, "Ctrl+Q"},
        {"mnZoomIn", QKeySequence::ZoomIn, "Ctrl++"},
        {"mnZoomOut", QKeySequence::ZoomOut, "Ctrl+-"},
        {"mnZoom1to1", QKeySequence::UnknownKey, "Ctrl+1"},
        {"mnContents", QKeySequence::HelpContents, "F1"},
    };
    QList<QKeySequence> seen;
    for (const auto& [name, standard, usual] : keys) {
      auto* action = window_->findChild<QAction*>(name);
      QVERIFY2(action, name);
      // When the platform has no binding for the standard key, the usual key is expected;
      // UnknownKey has none, so mnZoom1to1 must be Ctrl+1.
      const QList<QKeySequence> platform = QKeySequence::keyBindings(standard);
      QCOMPARE(action->shortcut(), platform.isEmpty() ? QKeySequence(usual) : platform.first());
      // A non-empty associatedObjects list means the action is placed in at least one widget, such
      // as a menu.
      QVERIFY2(!action->associatedObjects().isEmpty(), name);  // in a menu
      // No two actions may share a shortcut.
      QVERIFY2(!seen.contains(action->shortcut()), name);
      seen << action->shortcut();
    }
  }

  void keysRunTheCommands() {
    StartWindow(false);
    window_->OpenFilesAtStart({WritePicture("a.bmp")});
    QTRY_COMPARE(window_->ImageWindowCount(), 1);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    TfrmMDIChild* child = window_->ActiveChild();
    // Starting from zoom 1: Ctrl+= and Ctrl++ both zoom in, to 2 and then 3; Ctrl+1 goes back to
    // 1; Ctrl+- from 1 lands on -2, so the zoom values skip 0 and -1.
    child->SetZoom(1);
    const struct {
      QKeyCombination key;
      int zoom;
    } steps[] = {{Qt::CTRL | Qt::Key_Equal, 2}, {Qt::CTRL | Qt::Key_Plus, 3},
                 {Qt::CTRL | Qt::Key_1, 1},     {Qt::CTRL | Qt::Key_Minus, -2}};
    for (const auto& [key, zoom] : steps) {
      QTest::keyClick(window_, key.key(), key.keyboardModifiers());
      QCOMPARE(child->Zoom(), zoom);
    }

    // F1 on the operation box opens its topic; elsewhere the contents.
    auto* operations = window_->findChild<QComboBox*>("cbx_LayerOperations");
    operations->setFocus();
    QTest::keyClick(operations, Qt::Key_F1);
    // F1 with the layer operations box focused opens help context 6.
    QCOMPARE(window_->Help().CurrentContext(), 6);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    child->setFocus();
    QTest::keyClick(child, Qt::Key_F1);
    QCOMPARE(window_->Help().CurrentContext(), kHelpContents);

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Ctrl+W closes the only image window that is open.
    QTest::keyClick(window_, Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE(window_->ImageWindowCount(), 0);
  }

 private:
  // The window is created in StartWindow or in the case itself and deleted in cleanup.
  TfrmMDIParent* window_ = nullptr;
  ScriptedUserChannel channel_;
  std::unique_ptr<testing::ProgramFolderFixture> folder_;
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
