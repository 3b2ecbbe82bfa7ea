#pragma once
// The "Play Example" dialog: a list of example files, Play One, Play All
// (in turn, optionally round and round until Esc) and the playback speed.
// It loads an example into the one example list and asks its owner to play
// it; the owner tells it when playback has ended.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace velmora {

class TShowList;
class PlaybackInputGuard;

inline constexpr int kPlayShowHelpContext = 12;
// The pause of Play All between two examples.
inline constexpr int kPlayAllPauseMs = 5000;

class TPlayShowDlg : public QDialog {
  Q_OBJECT

 public:
  // Runs the open dialog in `folder`; the chosen files, none when cancelled.
  using TFileDialogRunner = std::function<QStringList(const QString& folder)>;

  // `show` is the list that playback plays; `play` starts playing it.
  TPlayShowDlg(TShowList& show, std::function<void()> play, QWidget* parent = nullptr);
  ~TPlayShowDlg() override;

  // Playback has ended, stopped by the user or at its end. Only a playback
  // this dialog started concerns it.
  void PlaybackEnded(bool byUser);
  // True from Play One or Play All until the sequence is over.
  bool Sequencing() const { return sequence_.has_value(); }
  // True in the pause of Play All between two examples.
  bool Pausing() const;
  // True while Play All goes on to its next example: the pictures open are
  // the previous example's, the user's input having been kept off since.
  bool Continuing() const { return sequence_ && sequence_->Continued; }

  // The handlers, as the buttons run them.
  void btOpenClick();
  void btPlayOneClick();
  void btPlayAllClick();
  // The files of the list, as "Open examples" fills it.
  void SetFiles(const QStringList& files);
  QStringList Files() const { return files_; }

  // Tests replace the open dialog and shorten the pause.
  void SetFileDialogRunner(TFileDialogRunner runner) { dialogRunner_ = std::move(runner); }
  void SetPauseMs(int milliseconds);

 signals:
  void VisibilityChanged(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct TSequence {
    int Current = 0;
    bool All = false;
    bool Continued = false;
  };

  void CreateControls();
  void UpdateButtons();
  bool Cyclic() const;
  void PlayFile(int index);
  void EndSequence();
  void StartPause();
  void PauseOver();
  void OnPauseKey(Qt::Key key);
  QStringList RunFileDialog(const QString& folder);

  TShowList& show_;
  std::function<void()> play_;
  TFileDialogRunner dialogRunner_;
  QStringList files_;
  std::optional<TSequence> sequence_;
  // Waiting for the playback the dialog started.
  bool awaitingEnd_ = false;
  QTimer* pause_ = nullptr;
  // While Play All pauses the user's input stays kept off, as while
  // playing, and Esc ends the sequence.
  std::unique_ptr<PlaybackInputGuard> pauseGuard_;

  QPushButton* btOpen_ = nullptr;
  QPushButton* btPlayOne_ = nullptr;
  QPushButton* btPlayAll_ = nullptr;
  QPushButton* btClose_ = nullptr;
  QPushButton* btHelp_ = nullptr;
  QListWidget* lstFileNames_ = nullptr;
  QCheckBox* chbPlayCyclically_ = nullptr;
  QSpinBox* seSpeed_ = nullptr;
};

}  // namespace velmora
