#include "app/ExamplePlayer.h"

#include <QApplication>
#include <QFileInfo>

#include <filesystem>
#include <utility>
#include <sstream>

#include "app/MainWindow.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "control/ui/ColParam.h"
#include "examples/ExamplePlayback.h"
#include "examples/ShowList.h"
#include "examples/player/PlayShow.h"
#include "platform/ProgramFolder.h"
#include "platform/UserChannel.h"
#include "platform/ui/PlaybackInputGuard.h"
#include "platform/ui/PointerPlatform.h"

namespace velmora {
namespace {

constexpr const char* kCloseImagesQuestion =
    "You must close all images before running an example. Close all images and run an example?";

std::string ExampleNotFound(const std::filesystem::path& file) {
  return "Example " + file.filename().string() + " not found in " +
         file.parent_path().string() + ".";
}

}  // namespace

TExamplePlayer::TExamplePlayer(TfrmMDIParent& main) : main_(main), screen_(main) {
  timerClick_.setSingleShot(true);
  timerMove_.setSingleShot(true);
  connect(&timerClick_, &QTimer::timeout, this, &TExamplePlayer::TimerClickTick);
  connect(&timerMove_, &QTimer::timeout, this, &TExamplePlayer::TimerMoveTick);

  dialog_ = new TPlayShowDlg(main.ShowList(), [this] { StartPlayback(false); }, &main);
  connect(dialog_, &TPlayShowDlg::VisibilityChanged, this, [this](bool visible) {
    main_.SetNoteUser(TfrmMDIParent::nuPlayerDialog, visible);
  });
  connect(this, &TExamplePlayer::PlaybackEnded, dialog_, &TPlayShowDlg::PlaybackEnded);
  connect(&main, &TfrmMDIParent::RunExampleRequested, this,
          [this](int number) { RunExample(QString::fromStdString(ExampleName(number))); });
  connect(&main, &TfrmMDIParent::ShowPlayerRequested, this, &TExamplePlayer::ShowPlayerDialog);
  // Nothing may outlive the program with the user's input swallowed.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TExamplePlayer::StopPlayback);
}

TExamplePlayer::~TExamplePlayer() {
  timerClick_.stop();
  timerMove_.stop();
  guard_.reset();
  pointer_.ReleaseAll();
}

void TExamplePlayer::ShowPlayerDialog() {
  if (!dialog_->isVisible()) dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void TExamplePlayer::RunExample(const QString& name) {
  if (playing_ || name.isEmpty()) return;
  if (main_.ImageWindowCount() > 0) {
    if (AskConfirmation(kCloseImagesQuestion) != IDYES) return;
    if (!main_.FormCloseQuery()) return;
    CloseAllImagesWithoutQuestions();
  }
  const std::filesystem::path file = ExampleFile(ProgramFolder(), name.toStdString());
  if (!std::filesystem::is_regular_file(file)) {
    ShowWarning(ExampleNotFound(file));
    return;
  }
  if (!main_.ShowList().LoadFromFile(file)) {
    ShowError("File " + file.string() + " read error");
    return;
  }
  StartPlayback(true);
}

void TExamplePlayer::StartPlayback(bool announceEnd) {
  if (playing_) return;
  // Closing the pictures must not throw away unsaved work: each such
  // window asks first, and Cancel there ends the start as a stop would,
  // with every window kept and whoever started it shown again. Play All
  // going on closes the previous example's results without asking.
  if (!dialog_->Continuing() && !main_.FormCloseQuery()) {
    emit PlaybackEnded(true);
    emit PlaybackFinished();
    return;
  }
  TShowList& show = main_.ShowList();
  RestoreSnapshot();
  CloseAllImagesWithoutQuestions();
  KeepUsersWindow();
  main_.setWindowState(PlayingWindowState(show.Header.WindowState) == 2 ? Qt::WindowMaximized
                                                                         : Qt::WindowNoState);
  main_.setWindowTitle(QString(kProgramCaption) +
                       QString::fromStdString(PlayingCaptionSuffix(show.FileName)));
  main_.ShowNote(QString());
  next_ = 0;
  announceEnd_ = announceEnd;
  failure_.clear();
  playing_ = true;
  missingSince_.invalidate();
  inactiveSince_.invalidate();
  coveredNote_.reset();
  main_.SetNoteUser(TfrmMDIParent::nuPlaying, true);
  GuardInput();
  // The player acts only while the program is the active application.
  main_.raise();
  main_.activateWindow();
  ScheduleClick();
}

// The settings and the collection of the example stay in force after it.
// A snapshot that cannot be read leaves both as they are. Either way the
// controls start from the settings as at start-up, with no tool chosen, as
// the recording started.
void TExamplePlayer::RestoreSnapshot() {
  TShowList& show = main_.ShowList();
  std::istringstream in(show.Snapshot);
  TProgramConfiguration record = ProgramConfig;
  if (!ReadConfiguration(in, false, record)) {
    main_.ApplyConfiguration();
    return;
  }
  record.TechniqueNumber = ProgramConfig.TechniqueNumber;
  record.ShowTechniquesAtStartup = ProgramConfig.ShowTechniquesAtStartup;
  ProgramConfig = record;
  NotifySettingChanges();
  main_.ApplyConfiguration();
  main_.ColCorParam().ApplyWindowSettings();

  TCollectionPanel& palette = main_.Palette();
  if (!palette.CollectionFileName().empty()) palette.SaveCollection(palette.CollectionFileName());
  palette.LoadCollectionFromStream(in);
}

void TExamplePlayer::CloseAllImagesWithoutQuestions() {
  const bool prompt = ProgramConfig.PromptToSave;
  ProgramConfig.PromptToSave = false;
  main_.mnCloseAllClick();
  ProgramConfig.PromptToSave = prompt;
}

void TExamplePlayer::StopPlayback() { Finish(true); }

void TExamplePlayer::Finish(bool byUser) {
  if (!playing_) return;
  playing_ = false;
  timerClick_.stop();
  timerMove_.stop();
  draggingWindow_ = false;
  dragged_.clear();
  missingSince_.invalidate();
  inactiveSince_.invalidate();
  coveredNote_.reset();
  // A drag cut short must not leave a button held down.
  pointer_.ReleaseAll();
  pointer_.HideDrawnPointer();
  guard_.reset();
  main_.ShowNote(QString());
  main_.setWindowTitle(kProgramCaption);
  main_.SetNoteUser(TfrmMDIParent::nuPlaying, false);
  RestoreUsersWindow();
  if (!failure_.empty())
    ShowWarning(std::exchange(failure_, {}));
  else if (!byUser && announceEnd_)
    AppMessageBox("Example is over", kCaptionConfirmation, MB_OK | MB_ICONINFORMATION);
  emit PlaybackEnded(byUser);
  emit PlaybackFinished();
}

void TExamplePlayer::KeepUsersWindow() {
  usersState_ = main_.windowState() & ~Qt::WindowActive;
  usersRect_ = main_.geometry();
  usersNormal_ = main_.normalGeometry();
  keepsUsersWindow_ = true;
}

// Only what playback changed is put back, and by the client area's
// rectangle: a window left as it was is not moved by a frame's width, nor
// by a guess at a frame where no window manager draws one.
void TExamplePlayer::RestoreUsersWindow() {
  if (!std::exchange(keepsUsersWindow_, false)) return;
  // The note panel has just gone: the window's minimum size is to shrink
  // with it before the window can.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!KnowsWindowPositions()) {
    RestoreUsersWindowState();
    return;
  }
  const Qt::WindowStates state = main_.windowState() & ~Qt::WindowActive;
  if (state == usersState_ && (state != Qt::WindowNoState || main_.geometry() == usersRect_)) return;
  if (state != Qt::WindowNoState) main_.setWindowState(Qt::WindowNoState);
  const QRect normal = usersState_ == Qt::WindowNoState ? usersRect_ : usersNormal_;
  if (normal.isValid()) main_.setGeometry(normal);
  if (usersState_ != Qt::WindowNoState) main_.setWindowState(usersState_);
}

void TExamplePlayer::GuardInput() {
  guard_ = std::make_unique<PlaybackInputGuard>([this](Qt::Key key) { OnGuardKey(key); },
                                                [] { SystemBeep(); });
}

void TExamplePlayer::OnGuardKey(Qt::Key key) {
  if (key == Qt::Key_Escape) {
    StopPlayback();
    return;
  }
  const auto speed = ChangedSpeed(Speed(), key == Qt::Key_PageUp);
  if (speed)
    ChangeSetting(&TProgramConfiguration::ExampleSpeed, *speed);
  else
    SystemBeep();
}

int TExamplePlayer::Speed() const {
  return std::clamp<int>(ProgramConfig.ExampleSpeed, kMinExampleSpeed, kMaxExampleSpeed);
}

}  // namespace velmora
