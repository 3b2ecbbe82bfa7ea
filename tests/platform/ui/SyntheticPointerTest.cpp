// Synthesized pointer input against real widgets, driven the way the example
// player drives the program: a timer steps through a script and never waits
// in a nested event loop, so a click that opens a modal dialog keeps the
// script running. The script runs with the input guard on, as playback does.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/PlaybackInputGuard.h"
#include "platform/ui/SyntheticPointer.h"

using velmora::PlaybackInputGuard;
using velmora::SyntheticPointer;

namespace {

// The script advances at most one step, or one glide move, every 10 ms.
constexpr int kTickMs = 10;
// Largest move per tick along either axis, in pixels.
constexpr int kGlideStep = 12;
// Tick gives up once this much time has passed; Run waits 5 s longer so GiveUp has time to close
// dialogs first.
constexpr int kScriptTimeoutMs = 15000;

using TPoint = std::function<QPoint()>;

QPoint CentreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// A scripted session. Each step waits until `ready` holds, then runs `act`;
// an act that returns false runs again on the next tick (a glide).
class Script {
 public:
  // The timer drives every step, so steps go on running inside nested event loops such as a modal
  // exec().
  explicit Script(SyntheticPointer& pointer) : pointer_(pointer) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }

  Script& Until(QString what, std::function<bool()> ready) {
    // Until adds a step with no action: once `ready` holds, the step completes on the same tick.
    steps_.push_back({std::move(what), std::move(ready), [] { return true; }});
    return *this;
  }
  Script& Do(QString what, std::function<void()> act) {
    // Do adds a step with no wait; its action runs once and the script moves on.
    steps_.push_back({std::move(what), {}, [act = std::move(act)] {
                        act();
                        return true;
                      }});
    return *this;
  }
  // Lets a popup settle (drop-down lists ignore a release right after they
  // open) without blocking the event loop.
  Script& Pause(int milliseconds) {
    // The clock is shared because the condition lambda is not mutable, and it starts on the first
    // tick this step is current, not when the step is added.
    auto clock = std::make_shared<QElapsedTimer>();
    steps_.push_back({QStringLiteral("pause"), [clock, milliseconds] {
                        if (!clock->isValid()) clock->start();
                        return clock->elapsed() >= milliseconds;
                      },
                      [] { return true; }});
    return *this;
  }
  // Moves the pointer in small steps to a point computed when the glide
  // starts moving, as a user's hand would.
  Script& GlideTo(QString what, TPoint target) {
    steps_.push_back({std::move(what), {}, [this, target = std::move(target)] {
                        // target() is called again on every tick, so the goal follows a widget
                        // that moves or appears during the glide.
                        const QPoint goal = target();
                        const QPoint here = SyntheticPointer::Position();
                        if (here == goal) return true;
                        const QPoint delta = goal - here;
                        // The larger axis distance sets the step count; for example a delta of
                        // (48, 24) gives length 48 and a move of (12, 6).
                        const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
                        const QPoint next = length <= kGlideStep ? goal : here + delta * kGlideStep / length;
                        pointer_.MoveTo(next);
                        // Always false after moving; the glide completes only on a later tick that
                        // finds the pointer already at the goal.
                        return false;
                      }});
    return *this;
  }
  Script& Press(Qt::MouseButton button) {
    return Do(QStringLiteral("press"), [this, button] { pointer_.Press(button); });
  }
  Script& Release(Qt::MouseButton button) {
    return Do(QStringLiteral("release"), [this, button] { pointer_.Release(button); });
  }
  Script& Click(Qt::MouseButton button = Qt::LeftButton) {
    return Do(QStringLiteral("click"), [this, button] { pointer_.Click(button); });
  }

  // Runs the script to its end with the user's input kept out.
  bool Run() {
    // The callbacks ignore keys and beeps, so the user's input is dropped while the script plays.
    PlaybackInputGuard guard([](Qt::Key) {}, [] {});
    clock_.start();
    timer_.start(kTickMs);
    // Whether it ended in time is told by the steps taken, below.
    (void)QTest::qWaitFor([this] { return !timer_.isActive(); }, kScriptTimeoutMs + 5000);
    timer_.stop();
    // Releases any button a stuck script left pressed, so later tests start with no button down.
    pointer_.ReleaseAll();
    const bool finished = next_ >= steps_.size();
    // Names the step that never completed, to show where the script stopped.
    if (!finished) qWarning("script stuck at step %zu: %s", next_, qPrintable(steps_[next_].what));
    return finished;
  }

 private:
  struct Step {
    QString what;
    // Empty for Do and GlideTo steps, which are then ready at once.
    std::function<bool()> ready;
    // Returns true when the step is complete and false to be called again on the next tick.
    std::function<bool()> act;
  };

  void Tick() {
    if (next_ >= steps_.size()) {
      // Stopping the timer is what ends Run's wait.
      timer_.stop();
      return;
    }
    if (clock_.elapsed() > kScriptTimeoutMs) {
      GiveUp();
      return;
    }
    Step& step = steps_[next_];
    // A step whose condition does not yet hold is retried on later ticks until the timeout.
    if (step.ready && !step.ready()) return;
    if (step.act()) ++next_;
  }

  // A stuck script may have left a modal dialog or a popup open, whose
  // nested event loop would keep the test from ever returning.
  void GiveUp() {
    timer_.stop();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  }

  SyntheticPointer& pointer_;
  QElapsedTimer clock_;
  QTimer timer_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

// Logs what a drag delivers to a widget.
class Canvas : public QWidget {
 public:
  struct Record {
    QEvent::Type type;
    QPoint position;
    Qt::MouseButtons buttons;
    bool synthesized;
  };
  // Filled in delivery order; the drag test reads the first, the last and the second-to-last
  // records.
  std::vector<Record> records;

 protected:
  void mousePressEvent(QMouseEvent* event) override { Log(event); }
  void mouseMoveEvent(QMouseEvent* event) override { Log(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Log(event); }

 private:
  void Log(QMouseEvent* event) {
    // Stores the position in the canvas's own coordinates and whether the event came from
    // SyntheticPointer.
    records.push_back({event->type(), event->position().toPoint(), event->buttons(),
                       SyntheticPointer::IsSynthesized(event)});
  }
};

void ShowActive(QWidget& window, const QRect& geometry) {
  window.setGeometry(geometry);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Waiting for both exposure and activation ensures the pointer's first events reach a window
  // that is showing and focused.
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The rectangle of a button of an MDI frame's title bar, in frame
// coordinates, laid out the way the frame lays out its own title bar.
QRect TitleBarButton(const QMdiSubWindow* frame, QStyle::SubControl control) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  // Requests every subcontrol and copies the frame's flags, state and title, so the style lays out
  // the same buttons as the frame.
  option.subControls = QStyle::SC_All;
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = frame->windowState();
  option.text = frame->windowTitle();
  if (frame->isActiveWindow()) option.state |= QStyle::State_Active;
  const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
  const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
  // The title bar sits inside the frame border and spans its width minus both borders; the style
  // then places the button within that strip.
  option.rect = QRect(border, border, frame->width() - 2 * border, height);
  return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, control, frame);
}

// A click of the user's own mouse, through the window system like any
// device's input.
void UserClick(QWidget* widget) {
  QWindow* window = widget->window()->windowHandle();
  const QPoint local = widget->mapTo(widget->window(), widget->rect().center());
  const QPoint global = widget->mapToGlobal(widget->rect().center());
  // Sent through the window system interface, not SyntheticPointer, so the guard sees it as the
  // user's input.
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  // The release carries no buttons held but names LeftButton as the one that changed.
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void UserWheel(QWidget* widget) {
  QWindow* window = widget->window()->windowHandle();
  // A vertical wheel step of 120 with no pixel delta.
  QWindowSystemInterface::handleWheelEvent(window, widget->mapTo(widget->window(), widget->rect().center()),
                                           CentreOf(widget), QPoint(), QPoint(0, 120));
  // Wheel events are queued here, unlike the synchronous clicks, so they are flushed before the
  // test checks their effect.
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace

class SyntheticPointerTest : public QObject {
  Q_OBJECT

 private slots:
  // Fixes the style, so widget geometry and the MDI title bar layout do not depend on the
  // platform's default style.
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  // Waits up to 2 s for every top-level widget to be gone or hidden, so a popup left by one test
  // cannot take the next test's input.
  void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty() || AllHidden(), 2000); }

  void FormControlsAndPopupMenuReact();
  void MenusSubmenuAndModalMessageBox();
  void MdiFrameDragAndClose();
  void FileDialogPickAndOpen();
  void DragEndingOutsideTheWidget();
  void GuardSwallowsUserInputAndPassesPlaybackKeys();
  void GuardEndedByItsOwnEscape();

 private:
  static bool AllHidden() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) return false;
    }
    return true;
  }
  // Shared by all tests, so its position carries over from one test to the next.
  SyntheticPointer pointer_;
};

void SyntheticPointerTest::FormControlsAndPopupMenuReact() {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton(QStringLiteral("Apply"));
  auto* check = new QCheckBox(QStringLiteral("Automatic"));
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
  auto* canvas = new Canvas;
  canvas->setMinimumHeight(120);
  // A custom policy makes a right click emit customContextMenuRequested, which opens `popup` at
  // that point.
  canvas->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QWidget* widget : std::initializer_list<QWidget*>{button, check, combo, canvas}) layout->addWidget(widget);
  QMenu popup;
  QAction* mark = popup.addAction(QStringLiteral("Mark white"));
  popup.addAction(QStringLiteral("Mark black"));
  QObject::connect(canvas, &QWidget::customContextMenuRequested,
                   [&](const QPoint& at) { popup.popup(canvas->mapToGlobal(at)); });
  int clicks = 0, marks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(mark, &QAction::triggered, [&] { ++marks; });
  ShowActive(window, QRect(30, 30, 300, 330));

  // Row 2 of the drop-down is "Blue"; its centre is mapped from the list's viewport to global
  // coordinates.
  auto blue = [combo] {
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(2, 0));
    return view->viewport()->mapToGlobal(item.center());
  };
  Script script(pointer_);
  // Glides reach the check box at 8 px from its left edge, vertically centred.
  script.GlideTo("to the button", [button] { return CentreOf(button); })
      .Click()
      .GlideTo("to the check box", [check] { return check->mapToGlobal(QPoint(8, check->height() / 2)); })
      .Click()
      .GlideTo("to the combo box", [combo] { return CentreOf(combo); })
      .Click()
      .Until("drop-down list open", [combo] { return combo->view()->isVisible(); })
      .Pause(450)
      .GlideTo("to the third item", blue)
      .Click()
      .Until("drop-down list closed", [combo] { return !combo->view()->isVisible(); })
      .GlideTo("to the canvas", [canvas] { return CentreOf(canvas); })
      .Click(Qt::RightButton)
      .Until("popup menu open", [&popup] { return popup.isVisible(); })
      .Pause(200)
      .GlideTo("to the popup item", [&] { return popup.mapToGlobal(popup.actionGeometry(mark).center()); })
      .Click();
  QVERIFY(script.Run());
  // Polled because the menu's action may be delivered after the script's last step has already
  // completed.
  QTRY_COMPARE_WITH_TIMEOUT(marks, 1, 2000);
  QCOMPARE(clicks, 1);
  QVERIFY(check->isChecked());
  QCOMPARE(combo->currentIndex(), 2);
  QVERIFY(!popup.isVisible());
}

void SyntheticPointerTest::MenusSubmenuAndModalMessageBox() {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  QAction* newImage = file->addAction(QStringLiteral("New"));
  QMenu* exportMenu = file->addMenu(QStringLiteral("Export"));
  exportMenu->addAction(QStringLiteral("Picture"));
  QAction* report = exportMenu->addAction(QStringLiteral("Report..."));
  QToolBar* toolBar = window.addToolBar(QStringLiteral("Tools"));
  QAction* zoom = toolBar->addAction(QStringLiteral("Zoom"));
  window.setCentralWidget(new QLabel(QStringLiteral("picture")));
  int zooms = 0, newImages = 0;
  QMessageBox::StandardButton answer = QMessageBox::NoButton;
  QObject::connect(zoom, &QAction::triggered, [&] { ++zooms; });
  QObject::connect(newImage, &QAction::triggered, [&] { ++newImages; });
  QObject::connect(report, &QAction::triggered, [&] {
    answer = QMessageBox::information(&window, QStringLiteral("Report"), QStringLiteral("Report written."));
  });
  ShowActive(window, QRect(30, 30, 420, 300));

  // Finds the box through the active modal widget, because QMessageBox::information creates it
  // inside the triggered slot.
  auto messageBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
  Script script(pointer_);
  script
      .GlideTo("to the tool button", [&] { return CentreOf(toolBar->widgetForAction(zoom)); })
      .Click()
      .GlideTo("to the menu", [&] { return window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(file->menuAction()).center()); })
      .Click()
      .Until("menu open", [file] { return file->isVisible(); })
      .GlideTo("to the submenu item", [file, exportMenu] { return file->mapToGlobal(file->actionGeometry(exportMenu->menuAction()).center()); })
      .Until("submenu open by hovering", [exportMenu] { return exportMenu->isVisible(); })
      .GlideTo("into the submenu", [exportMenu] {
        // Moves only sideways, at the height of the Export row, so the pointer crosses into the
        // submenu before heading for its item.
        return QPoint(exportMenu->geometry().left() + 12, SyntheticPointer::Position().y());
      })
      .GlideTo("to the dialog item", [exportMenu, report] { return exportMenu->mapToGlobal(exportMenu->actionGeometry(report).center()); })
      .Click()
      .Until("message box shown", [&] { return messageBox() && messageBox()->isVisible(); })
      .GlideTo("to the tool button under the modal box", [&] { return CentreOf(toolBar->widgetForAction(zoom)); })
      .Click()
      .Pause(100)
      .GlideTo("to OK", [&] { return CentreOf(messageBox()->button(QMessageBox::Ok)); })
      .Click()
      .Until("message box closed", [&] { return answer != QMessageBox::NoButton; });
  QVERIFY(script.Run());
  // `answer` is set only when information() returns, i.e. after OK closes the box and its nested
  // event loop ends.
  QCOMPARE(answer, QMessageBox::Ok);
  QCOMPARE(zooms, 1);
  // No click fell on New while the pointer moved through the File menu.
  QCOMPARE(newImages, 0);
  QVERIFY(!file->isVisible());
}

void SyntheticPointerTest::MdiFrameDragAndClose() {
  QMainWindow window;
  auto* area = new QMdiArea;
  window.setCentralWidget(area);
  QMdiSubWindow* moved = area->addSubWindow(new QLabel(QStringLiteral("first")));
  QMdiSubWindow* closed = area->addSubWindow(new QLabel(QStringLiteral("second")));
  moved->setGeometry(10, 10, 180, 130);
  closed->setGeometry(230, 10, 160, 130);
  moved->show();
  closed->show();
  ShowActive(window, QRect(30, 30, 460, 340));
  const QPoint start = moved->pos();
  const QPoint shift(60, 90);
  // QPointer turns null if the frame is deleted on close, so the condition below works whether it
  // is deleted or only hidden.
  QPointer<QMdiSubWindow> watchClosed(closed);

  // A point of the caption, left of its buttons.
  auto caption = [moved] { return moved->mapToGlobal(QPoint(30, moved->widget()->geometry().top() / 2)); };
  Script script(pointer_);
  script.GlideTo("to the caption", caption)
      .Press(Qt::LeftButton)
      .GlideTo("dragging the frame", [caption = caption(), shift] { return caption + shift; })
      .Release(Qt::LeftButton)
      .GlideTo("to the close button", [closed] {
        return closed->mapToGlobal(TitleBarButton(closed, QStyle::SC_TitleBarCloseButton).center());
      })
      .Click()
      .Until("frame closed", [&] { return watchClosed.isNull() || !watchClosed->isVisible(); });
  QVERIFY(script.Run());
  // The frame moved by exactly the pointer's travel, so the drag followed every move.
  QCOMPARE(moved->pos(), start + shift);
  QCOMPARE(area->subWindowList().size(), 1);
  QCOMPARE(area->subWindowList().front(), moved);
}

void SyntheticPointerTest::FileDialogPickAndOpen() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  for (const char* name : {"beach.jpg", "harbour.jpg"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  QPushButton opener(QStringLiteral("Open image"));
  QStringList chosen;
  QObject::connect(&opener, &QPushButton::clicked, [&] {
    QFileDialog dialog(&opener, QStringLiteral("Open image"), folder.path());
    // The non-native dialog is built from Qt widgets, so its children named listView and buttonBox
    // can be found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setGeometry(40, 40, 520, 360);
    // exec() runs a nested event loop inside the click handler; the script's timer keeps ticking
    // inside it.
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
  });
  ShowActive(opener, QRect(30, 30, 160, 60));

  auto dialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
  auto list = [&] { return dialog()->findChild<QAbstractItemView*>(QStringLiteral("listView")); };
  // Scans the list's rows for harbour.jpg and returns an invalid index until the listing contains
  // it.
  auto harbour = [&] {
    QAbstractItemView* view = list();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
      const QModelIndex index = view->model()->index(row, 0, root);
      if (index.data().toString() == QLatin1String("harbour.jpg")) return index;
    }
    return QModelIndex();
  };
  Script script(pointer_);
  script.GlideTo("to the opener", [&] { return CentreOf(&opener); })
      .Click()
      .Until("file list filled", [&] { return dialog() && dialog()->isVisible() && list() && harbour().isValid(); })
      .Pause(100)
      .GlideTo("to the file", [&] {
        return list()->viewport()->mapToGlobal(list()->visualRect(harbour()).center());
      })
      .Click()
      .GlideTo("to Open", [&] {
        auto* buttons = dialog()->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return CentreOf(buttons->button(QDialogButtonBox::Open));
      })
      .Click()
      .Until("dialog closed", [&] { return !chosen.isEmpty(); });
  QVERIFY(script.Run());
  QCOMPARE(chosen, QStringList{folder.filePath(QStringLiteral("harbour.jpg"))});
}

void SyntheticPointerTest::DragEndingOutsideTheWidget() {
  QWidget window;
  auto* canvas = new Canvas;
  canvas->setParent(&window);
  canvas->setGeometry(40, 40, 120, 120);
  ShowActive(window, QRect(30, 30, 240, 220));
  const QPoint pressAt(60, 60);
  // Beyond the right edge of the whole window, so no window of ours is
  // under the pointer when the button goes up.
  const QPoint releaseAt(window.width() + 60 - 40, 150);

  Script script(pointer_);
  script.GlideTo("into the canvas", [&] { return canvas->mapToGlobal(pressAt); })
      .Do("forget the hover", [canvas] { canvas->records.clear(); })
      .Press(Qt::LeftButton)
      .GlideTo("out of the window", [&] { return canvas->mapToGlobal(releaseAt); })
      .Release(Qt::LeftButton)
      .Until("release delivered", [canvas] {
        // Completes only once the canvas itself receives the release, though the pointer is no
        // longer over it.
        return !canvas->records.empty() && canvas->records.back().type == QEvent::MouseButtonRelease;
      });
  QVERIFY(script.Run());

  const auto& records = canvas->records;
  QCOMPARE(records.front().type, QEvent::MouseButtonPress);
  QCOMPARE(records.front().position, pressAt);
  QCOMPARE(records.back().position, releaseAt);
  QCOMPARE(records.back().buttons, Qt::NoButton);
  int outsideMoves = 0;
  for (const Canvas::Record& record : records) {
    // The canvas must see only the program's synthesized events, never a real device's.
    QVERIFY(record.synthesized);
    if (record.type != QEvent::MouseMove) continue;
    QCOMPARE(record.buttons, Qt::LeftButton);
    if (!canvas->rect().contains(record.position)) ++outsideMoves;
  }
  // The canvas keeps receiving moves after the pointer leaves it, because it holds the grab while
  // the button is down.
  QVERIFY(outsideMoves > 2);
  // The last move before the release lands on the release point.
  QCOMPARE(records[records.size() - 2].position, releaseAt);
}

void SyntheticPointerTest::GuardSwallowsUserInputAndPassesPlaybackKeys() {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton(QStringLiteral("Start"));
  auto* edit = new QLineEdit;
  auto* spin = new QSpinBox;
  layout->addWidget(button);
  layout->addWidget(edit);
  layout->addWidget(spin);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  ShowActive(window, QRect(30, 30, 260, 160));
  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  QWindow* handle = window.windowHandle();

  std::vector<Qt::Key> keys;
  int beeps = 0;
  {
    PlaybackInputGuard guard([&](Qt::Key key) { keys.push_back(key); }, [&] { ++beeps; });
    UserClick(button);
    // The guard swallows the user's click, so the button is not clicked, and it beeps once.
    QCOMPARE(clicks, 0);
    QCOMPARE(beeps, 1);
    UserWheel(spin);
    QCOMPARE(spin->value(), 0);
    QTest::keyClick(handle, Qt::Key_X);
    QTest::keyClick(handle, Qt::Key_Up);
    QCOMPARE(edit->text(), QString());
    // Three beeps after the click, the wheel and the two keys; neither the spin box nor the edit
    // changed.
    QCOMPARE(beeps, 3);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_PageUp, Qt::Key_PageDown}) QTest::keyClick(handle, key);
    // These playback keys go to the key callback in order, and none of them beeps.
    QCOMPARE(keys, (std::vector<Qt::Key>{Qt::Key_Escape, Qt::Key_PageUp, Qt::Key_PageDown}));
    QCOMPARE(beeps, 3);

    // The program's own click passes.
    pointer_.MoveTo(CentreOf(button));
    pointer_.Click(Qt::LeftButton);
    // Waits because the synthesized click may be delivered through the event queue.
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 2000);
    QCOMPARE(beeps, 3);
  }
  // Once playback is over the user's input is the user's again.
  UserClick(button);
  QCOMPARE(clicks, 2);
  edit->setFocus();
  QTest::keyClick(handle, Qt::Key_X);
  QCOMPARE(edit->text(), QStringLiteral("x"));
  // No keys reach the callback once the guard is gone.
  QCOMPARE(keys.size(), std::size_t{3});
}

void SyntheticPointerTest::GuardEndedByItsOwnEscape() {
  QPushButton button(QStringLiteral("Start"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  ShowActive(button, QRect(30, 30, 160, 60));

  // Esc stops playback, and stopping playback drops the guard from inside
  // the guard's own key handling.
  std::unique_ptr<PlaybackInputGuard> guard;
  // The callback destroys the guard that is calling it, from inside the guard's own key handling.
  guard = std::make_unique<PlaybackInputGuard>([&](Qt::Key key) {
    if (key == Qt::Key_Escape) guard.reset();
  }, [] {});
  UserClick(&button);
  QCOMPARE(clicks, 0);
  QTest::keyClick(button.windowHandle(), Qt::Key_Escape);
  // The Escape reached the callback, and the guard is gone once the key has been handled.
  QVERIFY(!guard);
  UserClick(&button);
  // With the guard destroyed, the user's click counts again.
  QCOMPARE(clicks, 1);
}

QTEST_MAIN(SyntheticPointerTest)
#include "SyntheticPointerTest.moc"
