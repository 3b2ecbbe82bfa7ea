// The program stays the active application when its own windows close, on
// an X server without a window manager (tests/own-x-server.sh): there the
// focus falls to the root window when a modal window that held it goes, and
// Qt's focus window silently becomes none, unless the program takes it
// back; a drop-down list or a progress window closing afterwards then left
// the program inactive for good. The drop-down and the progress window are
// checked on their own as well.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

#include "platform/ui/ActivationKeeper.h"

using velmora::ActivationKeeper;

namespace {

constexpr int kActivationTimeoutMs = 3000;

// Active for Qt and for the window system alike: the focus window is the
// window's own, not a closed one that Qt still counts as focused.
bool Active(const QWidget* window) {
  return QGuiApplication::applicationState() == Qt::ApplicationActive &&
         QApplication::activeWindow() == window &&
         QGuiApplication::focusWindow() == window->windowHandle();
}

}  // namespace

class ActivationKeeperTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> main_;
  QComboBox* combo_ = nullptr;

 private slots:
  void init() {
    main_ = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(main_.get());
    combo_ = new QComboBox;
    combo_->addItems({"Correct image", "Correct layer", "Fill layer"});
    column->addWidget(combo_);
    column->addWidget(new QPushButton("Start"));
    new ActivationKeeper(main_.get());
    main_->resize(400, 300);
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  }
  void cleanup() { main_.reset(); }

  // The operation list drops down and closes again.
  void dropDownListClosing() {
    combo_->showPopup();
    QWidget* list = combo_->view()->window();
    QTRY_VERIFY(list->isVisible());
    combo_->hidePopup();
    QTRY_VERIFY(!list->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(Active(main_.get()), kActivationTimeoutMs);
  }

  // A progress window that stays on top while the work runs in the same
  // thread, letting events through now and then, and goes when it is done.
  void progressWindowClosing() {
    QDialog progress(main_.get(), Qt::Dialog | Qt::WindowStaysOnTopHint);
    progress.resize(300, 120);
    progress.show();
    QElapsedTimer work;
    work.start();
    while (work.elapsed() < 100) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    progress.hide();
    QTRY_VERIFY_WITH_TIMEOUT(Active(main_.get()), kActivationTimeoutMs);
  }

  // A message box over a modal dialog: the dialog is active again after
  // the box, and the main window after the dialog.
  void modalWindowsClosing() {
    QDialog dialog(main_.get());
    dialog.resize(300, 200);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QMessageBox box(QMessageBox::Information, "Velmora", "Done.", QMessageBox::Ok, &dialog);
    box.open();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.accept();
    QTRY_VERIFY_WITH_TIMEOUT(Active(&dialog), kActivationTimeoutMs);
    dialog.accept();
    QTRY_VERIFY_WITH_TIMEOUT(Active(main_.get()), kActivationTimeoutMs);
  }
};

QTEST_MAIN(ActivationKeeperTest)
#include "ActivationKeeperTest.moc"
