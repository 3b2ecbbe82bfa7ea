#pragma once
// "Show Maker": the recorder's tool window. Record, Stop, notes, delays,
// title, Play and Save as for the one example of the main window; the main
// window does the recording itself through the callbacks.

#include <QString>
#include <QWidget>
#include <functional>

#include "examples/ShowList.h"

class QPushButton;

namespace velmora {

struct TMasterCallbacks {
  // Closes every image window (with the save questions) and starts a
  // recording; false when a window stayed open.
  std::function<bool()> StartRecording;
  // True: a note or delay is being added, nothing is recorded meanwhile.
  std::function<void(bool paused)> PauseRecording;
  std::function<void()> StopRecording;
  // The main window's note line (empty text clears it).
  std::function<void(const QString& text)> ShowNote;
  std::function<void(bool visible)> VisibilityChanged;
  std::function<void()> Play;
};

inline constexpr int kMasterHelpContext = 11;
inline constexpr const char* kCloseImagesFirst = "You must close all images before recording a show.";
inline constexpr const char* kAskSaveExample = "Example was modified. Save it?";

class TMasterDlg : public QWidget {
  Q_OBJECT

 public:
  TMasterDlg(QWidget* owner, TShowList& list, TMasterCallbacks callbacks);

  bool Recording() const { return recording_; }
  bool HiddenForPlay() const { return hiddenForPlay_; }
  bool Modified() const { return modified_; }
  // Clears the file name: the example differs from any file.
  void MarkModified();
  // The state of every button and the caption, from the example.
  void UpdateState();
  // Playback of the example ended: the dialog shows again if it hid for it.
  void PlaybackEnded();

  // Tests answer the save dialog (an empty name cancels).
  void SetSaveNameHook(std::function<QString()> hook) { saveNameHook_ = std::move(hook); }

  // The handlers, as the buttons run them.
  void btStartClick();
  void btStopClick();
  void btCommentClick();
  void btDelayClick();
  void btPlayClick();
  void btTitleClick();
  void btSaveShowClick();
  void btHelpClick();

  QPushButton* btStart() const { return btStart_; }
  QPushButton* btStop() const { return btStop_; }
  QPushButton* btComment() const { return btComment_; }
  QPushButton* btDelay() const { return btDelay_; }
  QPushButton* btPlay() const { return btPlay_; }
  QPushButton* btTitle() const { return btTitle_; }
  QPushButton* btSaveShow() const { return btSaveShow_; }
  QPushButton* btHelp() const { return btHelp_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateButtons();
  bool Adding() const;
  void AddNote();
  void EditNotes();
  void AddDelay();
  void EditDelays();
  QString AskSaveName();
  void Pause(bool paused);

  TShowList& list_;
  TMasterCallbacks callbacks_;
  std::function<QString()> saveNameHook_;
  bool recording_ = false;
  bool hiddenForPlay_ = false;
  bool modified_ = false;
  QPushButton* btStart_ = nullptr;
  QPushButton* btStop_ = nullptr;
  QPushButton* btComment_ = nullptr;
  QPushButton* btDelay_ = nullptr;
  QPushButton* btPlay_ = nullptr;
  QPushButton* btTitle_ = nullptr;
  QPushButton* btSaveShow_ = nullptr;
  QPushButton* btHelp_ = nullptr;
};

}  // namespace velmora
