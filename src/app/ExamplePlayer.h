#pragma once
// The example player: replays the main window's example list by driving the
// real pointer. Two timers carry it, one for the commands and one for the
// gliding moves; every wait is a timer, so the program stays responsive
// (Esc acts at once) and a click that opens a modal dialog never holds the
// player up: it goes on ticking inside that dialog's event loop. While it
// plays, the user's input is swallowed with a beep except for Esc (stop),
// Page Up and Page Down (speed).

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

#include "app/ExampleScreen.h"
#include "platform/ui/SyntheticPointer.h"

class QMdiSubWindow;

namespace velmora {

class TfrmMDIParent;
class TPlayShowDlg;
class PlaybackInputGuard;
struct TShowCommand;

// How long an event waits for the window it points into (a dialog that is
// still opening, a picture window that is still loading) before it is
// skipped.
inline constexpr int kMissingTargetGraceMs = 1500;
// How long the player rests while another program is active before it
// tells the user why it stands still.
inline constexpr int kInactiveNoteAfterMs = 2000;
// Shown in the note line while the player rests for that reason.
inline constexpr const char* kInactiveNote =
    "The example is waiting while another window is active. Click the Velmora window to go on.";

class TExamplePlayer : public QObject {
  Q_OBJECT

 public:
  explicit TExamplePlayer(TfrmMDIParent& main);
  ~TExamplePlayer() override;

  // "Example1".."Example16": Images/<name>.shw in the program folder.
  void RunExample(const QString& name);
  // Plays the main window's example list.
  void StartPlayback(bool announceEnd);
  // Stops as the user's Esc does: silently.
  void StopPlayback();
  bool Playing() const { return playing_; }
  // The command that plays next.
  int NextIndex() const { return next_; }

  // The "Play Example" dialog ("Play Example..." shows it).
  TPlayShowDlg& PlayerDialog() { return *dialog_; }
  void ShowPlayerDialog();

 signals:
  // Playback ended at the end of its list (`byUser` false) or by a stop.
  void PlaybackEnded(bool byUser);
  // After the end (and after "Example is over" was closed) or a stop.
  void PlaybackFinished();

 private:
  // Setting up and ending.
  void RestoreSnapshot();
  void CloseAllImagesWithoutQuestions();
  void Finish(bool byUser);
  // The user's input is kept off from here until the guard is reset.
  void GuardInput();
  void OnGuardKey(Qt::Key key);
  // The main window as the user had it before playback: its state and
  // size come back when playback ends.
  void KeepUsersWindow();
  void RestoreUsersWindow();
  // The same where the compositor places and sizes the windows (Wayland).
  void RestoreUsersWindowState();
  // The timers.
  void TimerClickTick();
  void TimerMoveTick();
  bool CanAct();
  // While the program is not the active one the player rests; after a
  // while the note line says why, and the note comes back when it goes on.
  void NoteInactivity(bool active);
  void ScheduleClick(int milliseconds = 1);
  // The commands.
  void RunCommand(const TShowCommand& command);
  void Wait(int milliseconds);
  void OpenImageCommand(const std::string& path);
  void RunEvent(int index);
  void SkipEvent();
  QPoint TodaysPlace(QPoint recorded, const TShowEvent& event) const;
  // Where the window system tells no window positions, a step whose events
  // no window of the program takes, or whose window never opens, ends the
  // example with a message: going on would end over a result that is not
  // there. Elsewhere such an event goes by as before. False when playback
  // stopped.
  bool CarriedOut(bool delivered, int index);
  bool SkipOrStop(int index);
  void BringTargetIntoView(int index);
  void StartMove(QPoint target, bool dragWindow);
  void BeginWindowDrag();
  void DragWindowTo(QPoint cursor);
  int Speed() const;

  TfrmMDIParent& main_;
  TExampleScreen screen_;
  SyntheticPointer pointer_;
  std::unique_ptr<PlaybackInputGuard> guard_;
  TPlayShowDlg* dialog_ = nullptr;
  QTimer timerClick_;
  QTimer timerMove_;
  bool playing_ = false;
  bool announceEnd_ = false;
  // Why the example stopped before its end, shown instead of its end.
  std::string failure_;
  int next_ = 0;
  // Since when the target of the next event has been missing.
  QElapsedTimer missingSince_;
  // Since when the program has not been active, and the note it covers.
  QElapsedTimer inactiveSince_;
  std::optional<QString> coveredNote_;
  // The main window as the user had it: its state, its client area and,
  // when maximised, the client area it had before.
  bool keepsUsersWindow_ = false;
  Qt::WindowStates usersState_;
  QRect usersRect_;
  QRect usersNormal_;
  // The glide in progress: its target and where the cursor was put last.
  QPoint target_;
  QPoint lastSet_;
  bool draggingWindow_ = false;
  QPointer<QMdiSubWindow> dragged_;
  QPoint dragOffset_;
};

}  // namespace velmora
