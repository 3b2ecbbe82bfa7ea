// Play One and Play All: load a file, have it played, and on its end show
// the dialog again or, after a pause, play the next file.

#include <QTimer>

#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "examples/ExamplePlayback.h"
#include "examples/ShowList.h"
#include "examples/player/PlayShow.h"
#include "platform/UserChannel.h"
#include "platform/ui/PlaybackInputGuard.h"

namespace velmora {

void TPlayShowDlg::PlayFile(int index) {
  sequence_->Current = index;
  // A file that went away or broke since it was listed has been reported by
  // the load; the sequence ends there rather than leave the dialog hidden.
  if (!show_.LoadFromFile(files_[index].toStdString())) {
    EndSequence();
    return;
  }
  hide();
  awaitingEnd_ = true;
  play_();
}

void TPlayShowDlg::PlaybackEnded(bool byUser) {
  if (!awaitingEnd_) return;
  awaitingEnd_ = false;
  show_.Clear();
  if (!sequence_) return;
  if (byUser || !sequence_->All) {
    EndSequence();
    return;
  }
  if (!NextFileToPlay(sequence_->Current, static_cast<int>(files_.size()),
                      Cyclic())) {
    EndSequence();
    return;
  }
  StartPause();
}

void TPlayShowDlg::EndSequence() {
  pause_->stop();
  pauseGuard_.reset();
  sequence_.reset();
  show();
  raise();
}

void TPlayShowDlg::StartPause() {
  pauseGuard_ = std::make_unique<PlaybackInputGuard>([this](Qt::Key key) { OnPauseKey(key); },
                                                     [] { SystemBeep(); });
  pause_->start();
}

void TPlayShowDlg::PauseOver() {
  pauseGuard_.reset();
  if (!sequence_) return;
  const auto next = NextFileToPlay(sequence_->Current, static_cast<int>(files_.size()),
                                   Cyclic());
  if (!next) {
    EndSequence();
    return;
  }
  sequence_->Continued = true;
  PlayFile(*next);
}

void TPlayShowDlg::OnPauseKey(Qt::Key key) {
  if (key == Qt::Key_Escape) {
    // The guard that called here goes with the sequence; it touches
    // nothing of its own after this call.
    EndSequence();
    return;
  }
  const auto speed = ChangedSpeed(ProgramConfig.ExampleSpeed, key == Qt::Key_PageUp);
  if (speed)
    ChangeSetting(&TProgramConfiguration::ExampleSpeed, *speed);
  else
    SystemBeep();
}

}  // namespace velmora
