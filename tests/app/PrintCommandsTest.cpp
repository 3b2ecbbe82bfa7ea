// The print commands of the main window: which pictures reach the layout
// dialog, in which order, under which names.

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QtTest>

#include "MainWindowFixture.h"
#include "TestPictures.h"
#include "app/MainWindow.h"
#include "printing/Print.h"
#include "printing/PrintCommand.h"
#include "windows/MDIChild.h"

using namespace velmora;

class PrintCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(app_.Open());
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
    app_.Close();
  }

  void withoutImagesNothingOpens() {
    offered_ = {"untouched"};
    app_.window->mnPrintImageClick();
    app_.window->mnPrintAllImagesClick();
    QCOMPARE(offered_, QStringList({"untouched"}));
  }

  // Every window from the front one (the active image) back; names lose
  // their folder.
  void allImagesFrontToBack() {
    for (const char* name : {"/photos/a.bmp", "/photos/b.jpg", "/photos/c.tif"})
      app_.window->CreateImageWindow(testing::MakePicture(8, 6).Release(), name,
                                     MakeRGB(255, 255, 255), MakeRGB(0, 0, 0));
    app_.window->MdiArea()->setActiveSubWindow(app_.window->MdiArea()->subWindowList().at(1));
    app_.window->UpdateEnabling();
    app_.window->findChild<QToolButton*>("tbPrintAll")->click();
    QCOMPARE(offered_.size(), 3);
    QCOMPARE(offered_.first(), QString("b.jpg"));
    QVERIFY(offered_.contains("a.bmp") && offered_.contains("c.tif"));
    app_.window->findChild<QToolButton*>("tbPrint")->click();
    QCOMPARE(offered_, QStringList({"b.jpg"}));
  }

 private:
  testing::MainWindowFixture app_;
  TPrintDialogHooks previous_;
  QStringList offered_;
};

QTEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
