// The player's two timers: the click timer takes one command per tick, the
// move timer glides the cursor to an event's point. Each tick schedules the
// next one before it acts, and the pointer's events are delivered
// asynchronously, so a click that opens a modal dialog lets the timers go
// on inside that dialog's event loop.

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

#include "app/ExamplePlayer.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "control/ui/Progress.h"
#include "examples/ExampleAnchors.h"
#include "examples/ExamplePlayback.h"
#include "examples/ShowList.h"
#include "platform/ui/DropDownPlacement.h"
#include "platform/ui/PlaybackInputGuard.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// How often a timer looks again while the program is busy or in the
// background, or while an event waits for its window.
constexpr int kIdlePollMs = 10;

QPoint ToPoint(TScreenPoint p) { return {p.X, p.Y}; }
TScreenPoint ToScreenPoint(QPoint p) { return {p.x(), p.y()}; }

Qt::MouseButton QtButton(TPlayButton button) {
  return button == TPlayButton::Right ? Qt::RightButton : Qt::LeftButton;
}

}  // namespace

// A running operation (its progress window lets the timers tick) and
// another application in front both hold playback where it is.
bool TExamplePlayer::CanAct() {
  if (main_.Busy()) return false;
  const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
  NoteInactivity(active);
  return active;
}

void TExamplePlayer::NoteInactivity(bool active) {
  if (active) {
    inactiveSince_.invalidate();
    if (coveredNote_) main_.ShowNote(*std::exchange(coveredNote_, std::nullopt));
    return;
  }
  if (!inactiveSince_.isValid()) inactiveSince_.start();
  if (coveredNote_ || inactiveSince_.elapsed() < kInactiveNoteAfterMs) return;
  coveredNote_ = main_.ShowNoteLabel()->text();
  main_.ShowNote(kInactiveNote);
}

void TExamplePlayer::ScheduleClick(int milliseconds) { timerClick_.start(milliseconds); }

void TExamplePlayer::TimerClickTick() {
  if (!playing_) return;
  if (!CanAct()) {
    ScheduleClick(kIdlePollMs);
    return;
  }
  TShowList& show = main_.ShowList();
  if (next_ >= show.Count()) {
    Finish(false);
    return;
  }
  const TShowCommand* command = show.Items(next_);
  if (command && command->Kind == sckEvent) {
    RunEvent(next_);
    return;
  }
  ++next_;
  if (command)
    RunCommand(*command);
  else
    ScheduleClick();
}

void TExamplePlayer::RunCommand(const TShowCommand& command) {
  switch (command.Kind) {
    case sckNote:
      main_.ShowNote(QString::fromStdString(command.Text).remove('\r'));
      Wait(command.DelayMs);
      break;
    case sckDelay:
      Wait(command.DelayMs);
      break;
    case sckImageFile:
      OpenImageCommand(command.Text);
      break;
    default:
      ScheduleClick();
      break;
  }
}

// A wait is the click timer set to the delay: the program stays responsive
// and Esc stops at once.
void TExamplePlayer::Wait(int milliseconds) { ScheduleClick(std::max(milliseconds, 1)); }

// The picture opens as "Open image..." opens it, and no tick is due
// meanwhile. The open may show its progress and, failing, an error box that
// names the picture (a missing one too); the user answers those, and only
// those: the rest of the user's input stays out. A picture that does not
// open stops playback.
void TExamplePlayer::OpenImageCommand(const std::string& path) {
  guard_->SetPassThrough([this](const QWidget* window) {
    return window == &main_.Progress() || qobject_cast<const QMessageBox*>(window);
  });
  const bool opened = main_.OpenImageFile(QString::fromStdString(path));
  // Esc may have stopped playback meanwhile, and with it the guard.
  if (!playing_) return;
  guard_->SetPassThrough({});
  if (!opened) {
    Finish(true);
    return;
  }
  ScheduleClick();
}

void TExamplePlayer::RunEvent(int index) {
  TShowList& show = main_.ShowList();
  const TShowEvent& event = show.Items(index)->Event;
  if (event.Action > acMoveWindow) {
    SkipEvent();
    return;
  }
  if (event.Anchor == saImageClient && event.Action == acMoveTo) {
    // Bringing the target into view may scroll the picture under a press or
    // a release still on its way: let those land first.
    if (SyntheticPointer::Delivering()) {
      ScheduleClick(kIdlePollMs);
      return;
    }
    BringTargetIntoView(index);
  }
  const auto position = UnclampedPlaybackPosition(show, index, show.Header, screen_);
  if (!position) {
    // The window may still be opening: give it a moment, then skip.
    if (!missingSince_.isValid()) missingSince_.start();
    if (missingSince_.elapsed() < kMissingTargetGraceMs)
      ScheduleClick(kIdlePollMs);
    else
      SkipOrStop(index);
    return;
  }
  missingSince_.invalidate();
  ++next_;
  const QPoint target =
      ToPoint(ClampToScreen(ToScreenPoint(TodaysPlace(ToPoint(*position), event)), screen_));
  const TActionPresses presses = PressesOf(event.Action);
  pointer_.AimAt(screen_.WindowOf(show, index));
  if (presses.Glides) {
    StartMove(target, presses.DragsWindow);
    return;
  }
  ScheduleClick();
  bool delivered = pointer_.MoveTo(target);
  const Qt::MouseButton button = QtButton(presses.Button);
  for (bool down : presses.Steps)
    delivered = (down ? pointer_.Press(button) : pointer_.Release(button)) && delivered;
  CarriedOut(delivered, index);
}

// Two kinds of recorded points stand elsewhere today. A point in an open
// drop-down list was recorded on the list as it opens unhindered, which may
// reach beyond the screen's edge; the list on the screen may stand
// elsewhere. A point on Start or "Create a new window" was recorded where
// the lower panel's earlier layout had them.
QPoint TExamplePlayer::TodaysPlace(QPoint recorded, const TShowEvent& event) const {
  if (QApplication::activePopupWidget()) return FromUnhinderedDropDown(recorded);
  const bool onMainWindow = event.Anchor == saMainTop || event.Anchor == saMainBottom ||
                            event.Anchor == saRelative;
  if (!onMainWindow || QApplication::activeWindow() != &main_) return recorded;
  return main_.LowPanelPlacement(main_.ShowList().Header).FromReference(recorded);
}

void TExamplePlayer::SkipEvent() {
  missingSince_.invalidate();
  ++next_;
  ScheduleClick();
}

// Before a glide into a picture: the press and release (or the click) that
// follow come into view, zooming out when they do not fit.
void TExamplePlayer::BringTargetIntoView(int index) {
  const auto rect = ComingImageTarget(main_.ShowList(), index);
  if (!rect) return;
  if (TfrmMDIChild* child = screen_.ChildOf(main_.ShowList().Items(index)->Event.WindowId))
    child->ShowImageRect(*rect);
}

// The click timer rests until the cursor has arrived. The glide runs on the
// positions the player set, starting from the real cursor: a window system
// that cannot warp the pointer, or rounds its position, cannot keep it from
// arriving.
void TExamplePlayer::StartMove(QPoint target, bool dragWindow) {
  if (dragWindow && !main_.ActiveImageWindow()) {
    ScheduleClick();
    return;
  }
  target_ = target;
  lastSet_ = SyntheticPointer::Position();
  draggingWindow_ = dragWindow;
  if (dragWindow) BeginWindowDrag();
  timerMove_.start(MoveIntervalMs(Speed()));
}

void TExamplePlayer::TimerMoveTick() {
  if (!playing_) return;
  if (!CanAct()) {
    timerMove_.start(kIdlePollMs);
    return;
  }
  if (lastSet_ == target_) {
    draggingWindow_ = false;
    dragged_.clear();
    ScheduleClick();
    return;
  }
  const QPoint to = ToPoint(MoveStep(ToScreenPoint(lastSet_), ToScreenPoint(target_), Speed()));
  timerMove_.start(MoveIntervalMs(Speed()));
  lastSet_ = to;
  pointer_.MoveTo(to);
  if (draggingWindow_) DragWindowTo(to);
}

// The image window under the cursor comes to the top and becomes the one
// that travels; it keeps its offset from the cursor.
void TExamplePlayer::BeginWindowDrag() {
  QMdiArea* area = main_.MdiArea();
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if ((*it)->isVisible() && TExampleScreen::FrameOnScreen(*it).contains(lastSet_)) {
      area->setActiveSubWindow(*it);
      (*it)->raise();
      break;
    }
  }
  dragged_ = main_.ActiveImageWindow();
  if (dragged_) dragOffset_ = lastSet_ - TExampleScreen::FrameOnScreen(dragged_).topLeft();
}

void TExamplePlayer::DragWindowTo(QPoint cursor) {
  if (!dragged_) return;
  const QPoint topLeft = cursor - dragOffset_;
  const QWidget* parent = dragged_->parentWidget();
  dragged_->move(parent ? parent->mapFromGlobal(topLeft) : topLeft);
}

}  // namespace velmora
