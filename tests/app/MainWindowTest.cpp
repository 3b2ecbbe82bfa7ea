#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "engine/TestPictures.h"
#include "app/MainWindow.h"
#include "app/Messages.h"
#include "collections/CollectionPanel.h"
#include "model/ImageDocument.h"
#include "windows/MDIChild.h"
#include <QCheckBox>
#include "platform/UserChannel.h"

using namespace velmora;

namespace {

// An image window stand-in whose close can be refused.
class RefusingWidget : public QWidget {
 public:
  bool refuse = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (refuse) event->ignore(); else event->accept();
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

  template <typename T>
  T* Find(const char* name) {
    T* w = window_->findChild<T*>(name);
    if (!w) qFatal("no component %s", name);
    return w;
  }

  RefusingWidget* AddWindow() {
    auto* widget = new RefusingWidget;
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = window_->MdiArea()->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    window_->MdiArea()->setActiveSubWindow(sub);
    window_->UpdateEnabling();
    return widget;
  }

  QToolButton* Button(const char* name) { return Find<QToolButton>(name); }

 private slots:
  void init() {
    folder_ = std::make_unique<testing::ProgramFolderFixture>();
    window_ = new TfrmMDIParent;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }
  void cleanup() {
    for (auto* sub : window_->MdiArea()->subWindowList())
      if (auto* w = dynamic_cast<RefusingWidget*>(sub->widget())) w->refuse = false;
    delete window_;
    folder_.reset();
  }

  void enablingFollowsTheImageWindows() {
    const char* imageButtons[] = {"tbZoomIn", "tbPrint", "tbPrintAll", "tbZoom1to1",
                                  "tbZoomOut", "tbAdjustWindowSize", "tbCutFragment",
                                  "tbInternalArea", "tbExternalArea", "bt_CloseAll",
                                  "tbInformation", "btTile", "bt_FromImage",
                                  "bt_SelectRegions", "btWhite", "btGray", "btBlack", "tbSaveAs"};
    for (const char* name : imageButtons) QVERIFY2(!Button(name)->isEnabled(), name);
    QVERIFY(!Find<QPushButton>("btStart")->isEnabled());
    QVERIFY(!Find<QMenu>("mmnImage")->menuAction()->isEnabled());
    QVERIFY(!Find<QMenu>("mmnWindow")->menuAction()->isEnabled());
    QVERIFY(Find<QAction>("mnShowPlayer")->isEnabled());
    QVERIFY(Find<QAction>("mnShowMaker")->isEnabled());
    QVERIFY(!Button("btNextWindow")->isEnabled());

    AddWindow();
    for (const char* name : imageButtons) QVERIFY2(Button(name)->isEnabled(), name);
    QVERIFY(Find<QPushButton>("btStart")->isEnabled());
    QVERIFY(Find<QMenu>("mmnImage")->menuAction()->isEnabled());
    QVERIFY(!Find<QAction>("mnShowPlayer")->isEnabled());
    QVERIFY(!Find<QAction>("mnShowMaker")->isEnabled());
    QVERIFY(!Button("btNextWindow")->isEnabled());  // one window

    AddWindow();
    QVERIFY(Button("btNextWindow")->isEnabled());
  }

  void referenceButtonLiftsTheToolButton() {
    AddWindow();
    Button("tbZoomIn")->click();
    QCOMPARE(window_->ToolMode(), tmZoomIn);
    QVERIFY(Button("tbZoomIn")->isChecked());
    QCOMPARE(window_->ToolHint(),
             QString("Click image to zoom in; click and drag to marquee zoom."));

    Button("btWhite")->click();
    QCOMPARE(window_->ToolMode(), tmRefWhite);
    QVERIFY(!Button("tbZoomIn")->isChecked());
    QVERIFY(Button("btWhite")->isChecked());
    QCOMPARE(window_->ToolHint(), QString("Click and drag to select a region; click on the "
                                          "label to make a region active."));

    Button("btWhite")->click();
    QVERIFY2(Button("btWhite")->isChecked(), "a reference button stays down");

    Button("tbCutFragment")->click();
    QCOMPARE(window_->ToolMode(), tmCutFragment);
    QVERIFY(!Button("btWhite")->isChecked());
    Button("tbCutFragment")->click();
    QCOMPARE(window_->ToolMode(), tmNone);  // a second click lifts a toolbar tool
    QCOMPARE(window_->ToolHint(), QString());
  }

  void toolModeMessageReleasesTheButtons() {
    AddWindow();
    Button("btGray")->click();
    QCoreApplication::postEvent(window_, new TMainWindowEvent(kMsgSetToolMode, tmZoomOut));
    QCoreApplication::sendPostedEvents(window_);
    QCOMPARE(window_->ToolMode(), tmZoomOut);
    QVERIFY(!Button("btGray")->isChecked());
  }

  void closeAllStopsAtARefusingWindow() {
    AddWindow();
    RefusingWidget* second = AddWindow();
    AddWindow();
    window_->MdiArea()->setActiveSubWindow(window_->MdiArea()->subWindowList()[0]);
    second->refuse = true;
    // Closing goes through the active window, which moves on after each close.
    window_->mnCloseAllClick();
    QCoreApplication::processEvents();
    QVERIFY(window_->MdiArea()->subWindowList().size() >= 1);
    QVERIFY(window_->MdiArea()->subWindowList().size() <= 2);
    bool secondOpen = false;
    for (auto* sub : window_->MdiArea()->subWindowList()) secondOpen |= sub->widget() == second;
    QVERIFY(secondOpen);

    second->refuse = false;
    window_->mnCloseAllClick();
    QCoreApplication::processEvents();
    QCOMPARE(window_->MdiArea()->subWindowList().size(), 0);
  }

  void colorFromAPictureJoinsTheCollectionAndIsOfferedAtExit() {
    TCollectionPanel& palette = window_->Palette();
    const int before = palette.Collection().Count();
    QCoreApplication::postEvent(window_, new TMainWindowEvent(kMsgAddColor, 0x00332211));
    QCoreApplication::sendPostedEvents(window_);
    QCOMPARE(palette.Collection().Count(), before + 1);
    std::uint8_t r = 0, g = 0, b = 0;
    std::string name;
    QVERIFY(palette.Collection().GetSelectedColor(r, g, b, name));
    QCOMPARE(int(r), 0x11);
    QCOMPARE(int(g), 0x22);
    QCOMPARE(int(b), 0x33);
    QVERIFY(palette.Modified());

    ScriptedUserChannel channel;
    SetUserChannel(&channel);
    window_->close();  // answered No: nothing saved, the program still closes
    SetUserChannel(nullptr);
    QCOMPARE(channel.Boxes().size(), size_t(1));
    QCOMPARE(QString::fromStdString(channel.Boxes()[0].text),
             QString("Collection was modified. Save it?"));
  }

  void areaAndReferenceMarksDriveTheirButtons() {
    TfrmMDIChild* child = window_->CreateImageWindow(testing::MakePicture(16, 16).Release(), "a.bmp", MakeRGB(255, 255, 255),
                                                     MakeRGB(0, 0, 0));
    child->SetFromFile(true);
    window_->UpdateEnabling();
    QVERIFY(!Button("btDeleteAreas")->isEnabled());
    QVERIFY(Find<QCheckBox>("cbAuto")->isEnabled());

    AddMark(child->Document(), rkInternalArea, TRect{1, 1, 5, 5}, 0);
    AddMark(child->Document(), rkWhite, TRect{1, 1, 2, 2}, 0);
    AddMark(child->Document(), rkBlack, TRect{3, 3, 4, 4}, 0);
    window_->UpdateEnabling();
    QVERIFY(Button("btDeleteAreas")->isEnabled());
    QVERIFY2(!Find<QCheckBox>("cbAuto")->isEnabled(), "white and black marked: no Auto");

    Button("btDeleteAreas")->click();
    QCOMPARE(child->Document().Areas.Count(), 0);
    QVERIFY(!Button("btDeleteAreas")->isEnabled());
  }

  void tileSetsWindowsSideBySide() {
    AddWindow();
    AddWindow();
    window_->mnTileClick();
    const auto windows = window_->MdiArea()->subWindowList();
    QCOMPARE(windows[0]->geometry().top(), windows[1]->geometry().top());
    QCOMPARE(windows[0]->geometry().height(), windows[1]->geometry().height());
    QVERIFY(windows[0]->geometry().right() < windows[1]->geometry().left());
  }

 private:
  TfrmMDIParent* window_ = nullptr;
  std::unique_ptr<testing::ProgramFolderFixture> folder_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
