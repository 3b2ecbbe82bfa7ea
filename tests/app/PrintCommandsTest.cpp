// The print commands of the main window: which pictures reach the layout
// dialog, in which order, under which names.

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QtTest>

#include "ProgramFolderFixture.h"
#include "app/MainWindow.h"
#include "engine/TestPictures.h"
#include "printing/Print.h"
#include "printing/PrintCommand.h"
#include "windows/MDIChild.h"

using namespace velmora;

class PrintCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<testing::ProgramFolderFixture>();
    window_ = new TfrmMDIParent;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    // The layout dialog reports what it was given and is cancelled.
    previous_ = SetPrintDialogHooks({[this](TPrintForm& form) {
                                       auto* combo = form.findChild<QComboBox*>("cmb_Images");
                                       offered_.clear();
                                       for (int i = 0; i < combo->count(); ++i)
                                         offered_ << combo->itemText(i);
                                       return false;
                                     },
                                     nullptr});
  }
  void cleanup() {
    SetPrintDialogHooks(std::move(previous_));
    delete window_;
    folder_.reset();
  }

  void withoutImagesNothingOpens() {
    offered_ = {"untouched"};
    window_->mnPrintImageClick();
    window_->mnPrintAllImagesClick();
    QCOMPARE(offered_, QStringList({"untouched"}));
  }

  // Every window from the front one (the active image) back; names lose
  // their folder.
  void allImagesFrontToBack() {
    for (const char* name : {"/photos/a.bmp", "/photos/b.jpg", "/photos/c.tif"})
      window_->CreateImageWindow(testing::MakePicture(8, 6).Release(), name,
                                 MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    window_->MdiArea()->setActiveSubWindow(window_->MdiArea()->subWindowList().at(1));
    window_->UpdateEnabling();
    window_->findChild<QToolButton*>("tbPrintAll")->click();
    QCOMPARE(offered_.size(), 3);
    QCOMPARE(offered_.first(), QString("b.jpg"));
    QVERIFY(offered_.contains("a.bmp") && offered_.contains("c.tif"));
    window_->findChild<QToolButton*>("tbPrint")->click();
    QCOMPARE(offered_, QStringList({"b.jpg"}));
  }

 private:
  std::unique_ptr<testing::ProgramFolderFixture> folder_;
  TfrmMDIParent* window_ = nullptr;
  TPrintDialogHooks previous_;
  QStringList offered_;
};

QTEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
