/*
 * A small always-on-top tool window with eight buttons drives the recording of the shared
 * TShowList, while the owner does the actual recording through the TMasterCallbacks functions.
 * Each handler updates three flags and the list: recording_ follows Record and Stop,
 * hiddenForPlay_ is set while the window hides for playback, and modified_ marks unsaved changes.
 * Handlers then call UpdateState, which takes every enabled state and caption from the Record
 * button, the entry count and the bare file name. Notes and delays are added while recording is
 * paused and edited otherwise. Show, hide and close events report visibility and offer to save.
 */
#include "examples/ui/MasterDlg.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>

#include "control/Configuration.h"
#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"
#include "examples/ExampleRecording.h"
#include "examples/ui/Commentary.h"
#include "examples/ui/DelayForm.h"
#include "examples/ui/ShowTitle.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// An empty path gives an empty string without consulting QFileInfo; otherwise the folder is
// stripped, so "/shows/demo.shw" gives "demo.shw".
QString FileNameOnly(const std::string& path) {
  return path.empty() ? QString() : QFileInfo(QString::fromStdString(path)).fileName();
}

}  // namespace

// The window is a tool window that stays above others. UpdateState must run after CreateButtons
// because it dereferences every button pointer.
TMasterDlg::TMasterDlg(QWidget* owner, TShowList& list, TMasterCallbacks callbacks)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), list_(list),
      callbacks_(std::move(callbacks)) {
  setObjectName("MasterDlg");
  setWindowTitle("Show Maker");
  CreateButtons();
  ConnectHelpKey(this, kMasterHelpContext);
  UpdateState();
}

void TMasterDlg::CreateButtons() {
  // Buttons never take keyboard focus, and each click runs the given member handler.
  const auto button = [this](const char* name, const char* caption, void (TMasterDlg::*click)()) {
    auto* b = NamedControl<QPushButton>(name, this, caption);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, click);
    return b;
  };
  btStart_ = button("btStart", "Record", &TMasterDlg::btStartClick);
  btStart_->setCheckable(true);
  btStop_ = button("btStop", "Stop", &TMasterDlg::btStopClick);
  btComment_ = button("btComment", "Add Note", &TMasterDlg::btCommentClick);
  btDelay_ = button("btDelay", "Add Delay", &TMasterDlg::btDelayClick);
  btPlay_ = button("btPlay", "Play", &TMasterDlg::btPlayClick);
  btTitle_ = button("btTitle", "Title", &TMasterDlg::btTitleClick);
  btSaveShow_ = button("btSaveShow", "Save as", &TMasterDlg::btSaveShowClick);
  btHelp_ = button("btHelp", "Help", &TMasterDlg::btHelpClick);
  auto* grid = new QGridLayout(this);
  QPushButton* const order[] = {btStart_, btStop_,  btComment_,  btDelay_,
                                btPlay_,  btTitle_, btSaveShow_, btHelp_};
  // The eight buttons fill two rows of four: for i = 5, the row is 5 / 4 = 1 and the column is 5 %
  // 4 = 1, which places btTitle_ there.
  for (int i = 0; i < 8; ++i) grid->addWidget(order[i], i / 4, i % 4);
}

void TMasterDlg::MarkModified() {
  // Any edit drops the file name, so FileNameOnly yields an empty name for the edited example.
  list_.FileName.clear();
  modified_ = true;
}

void TMasterDlg::UpdateState() {
  // MasterDlgState derives the whole state from three inputs; the Delay button reuses
  // CommentEnabled for its enabled state.
  const TMasterDlgState state =
      MasterDlgState(btStart_->isChecked(), list_.Count(), FileNameOnly(list_.FileName).toStdString());
  btStop_->setEnabled(state.StopEnabled);
  btPlay_->setEnabled(state.PlayEnabled);
  btComment_->setEnabled(state.CommentEnabled);
  btDelay_->setEnabled(state.CommentEnabled);
  btTitle_->setEnabled(state.TitleEnabled);
  btSaveShow_->setEnabled(state.SaveEnabled);
  btComment_->setText(QString::fromStdString(state.CommentCaption));
  btDelay_->setText(QString::fromStdString(state.DelayCaption));
  setWindowTitle(QString::fromStdString(state.Caption));
}

void TMasterDlg::btStartClick() {
  if (recording_) {  // Record stays down until Stop
    // A second click on a checkable button would release it, so it is pressed again while a
    // recording runs.
    btStart_->setChecked(true);
    return;
  }
  // Record is pressed before the callback runs. A missing callback counts as a refusal, just like
  // a false result, and releases Record again.
  btStart_->setChecked(true);
  if (!callbacks_.StartRecording || !callbacks_.StartRecording()) {
    btStart_->setChecked(false);
    UpdateState();
    ShowWarning(kCloseImagesFirst);
    return;
  }
  recording_ = true;
  // A fresh recording starts with no unsaved changes.
  modified_ = false;
  UpdateState();
}

void TMasterDlg::btStopClick() {
  // Stop always marks the example modified, even when nothing was recorded.
  if (callbacks_.StopRecording) callbacks_.StopRecording();
  recording_ = false;
  btStart_->setChecked(false);
  MarkModified();
  UpdateState();
}

// An empty list or a pressed Record means adding; for example, three entries with Record up opens
// the editors instead.
bool TMasterDlg::Adding() const { return list_.Count() == 0 || btStart_->isChecked(); }

void TMasterDlg::Pause(bool paused) {
  // Pausing is forwarded only while a recording runs, so adding to an empty list without recording
  // never calls PauseRecording.
  if (recording_ && callbacks_.PauseRecording) callbacks_.PauseRecording(paused);
}

void TMasterDlg::btCommentClick() {
  Adding() ? AddNote() : EditNotes();
  UpdateState();
}

void TMasterDlg::btDelayClick() {
  Adding() ? AddDelay() : EditDelays();
  UpdateState();
}

void TMasterDlg::AddNote() {
  Pause(true);
  TfrmCommentary form(this, list_, TEditorMode::Add);
  // The main window previews the note live while it is typed.
  form.SetOnTextChanged([this](const QString& text) {
    if (callbacks_.ShowNote) callbacks_.ShowNote(text);
  });
  const bool accepted = form.exec() == QDialog::Accepted;
  if (accepted) {
    list_.AddNote(form.Text().toStdString(), form.Delay());
    MarkModified();
  }
  // After the dialog, the accepted text stays shown, while a cancel clears the preview with empty
  // text.
  if (callbacks_.ShowNote) callbacks_.ShowNote(accepted ? form.Text() : QString());
  // Recording resumes only after the note is in the list.
  Pause(false);
}

void TMasterDlg::EditNotes() {
  TfrmCommentary form(this, list_, TEditorMode::Edit);
  // On cancel, neither the list nor the modified state changes.
  if (form.exec() != QDialog::Accepted) return;
  form.WriteBack();
  MarkModified();
}

void TMasterDlg::AddDelay() {
  // Same pause, add and resume order as AddNote, without a preview.
  Pause(true);
  TFormDelay form(this, list_, TEditorMode::Add);
  if (form.exec() == QDialog::Accepted) {
    list_.AddDelay(form.Delay());
    MarkModified();
  }
  Pause(false);
}

void TMasterDlg::EditDelays() {
  TFormDelay form(this, list_, TEditorMode::Edit);
  // Edits reach the list only through WriteBack, and only on OK.
  if (form.exec() != QDialog::Accepted) return;
  form.WriteBack();
  MarkModified();
}

void TMasterDlg::btPlayClick() {
  // The flag is set before hide(), so hideEvent skips the save question and PlaybackEnded knows to
  // reappear.
  hiddenForPlay_ = true;
  hide();
  if (callbacks_.Play) callbacks_.Play();
}

void TMasterDlg::PlaybackEnded() {
  // Ignored unless the window hid for playback, so an end of playback cannot reopen a window the
  // user closed.
  if (!hiddenForPlay_) return;
  hiddenForPlay_ = false;
  show();
}

void TMasterDlg::btTitleClick() {
  // The old title is captured before the form so that an unchanged OK can be told apart from a
  // real edit.
  const QString old = QString::fromStdString(list_.Header.TitleText());
  TTitleForm form(this, FileNameOnly(list_.FileName), old);
  if (form.exec() != QDialog::Accepted) return;
  list_.Header.SetTitle(form.Title().toStdString());
  // A new title is a change like any other: without it, the title of a
  // saved example could never be saved.
  if (QString::fromStdString(list_.Header.TitleText()) != old) MarkModified();
  UpdateState();
}

QString TMasterDlg::AskSaveName() {
  // The hook replaces the file dialog entirely.
  if (saveNameHook_) return saveNameHook_();
  QFileDialog dialog(this, "Save as", QString::fromStdString(ProgramConfig.ImagesFolder),
                     "Show Help files (*.shw)");
  dialog.setObjectName("SaveShowDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets ".shw" appended.
  dialog.setDefaultSuffix("shw");
  // Cancel or an empty selection gives an empty name, which btSaveShowClick treats as cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void TMasterDlg::btSaveShowClick() {
  const QString name = AskSaveName();
  if (name.isEmpty()) return;
  // modified_ is cleared only when the save succeeds; the buttons are refreshed either way.
  if (list_.SaveToFile(name.toStdString())) modified_ = false;
  UpdateState();
}

void TMasterDlg::btHelpClick() { OpenHelpContext(kMasterHelpContext); }

void TMasterDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Unless a recording runs, Record is released on showing, so the window never appears with
  // Record down and nothing recording.
  if (!recording_) btStart_->setChecked(false);
  UpdateState();
  if (callbacks_.VisibilityChanged) callbacks_.VisibilityChanged(true);
}

void TMasterDlg::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hidden along with its owner (minimised, closing) is no hiding by the user.
  const bool byUser = !event->spontaneous() && parentWidget() && parentWidget()->isVisible();
  // The save question comes only for a hide by the user, outside recording and playback, and only
  // when Save is enabled.
  if (byUser && !recording_ && !hiddenForPlay_ && btSaveShow_->isEnabled() &&
      AskConfirmation(kAskSaveExample) == IDYES)
    btSaveShowClick();
  if (callbacks_.VisibilityChanged) callbacks_.VisibilityChanged(false);
}

// Closing ends the recording and discards the example, after offering to
// save it.
void TMasterDlg::closeEvent(QCloseEvent* event) {
  // Stopping first runs StopRecording and MarkModified, so the save check below sees the final
  // state.
  if (recording_) btStopClick();
  if (btSaveShow_->isEnabled() && AskConfirmation(kAskSaveExample) == IDYES) btSaveShowClick();
  // The list is emptied whether the user saved, declined or the save failed.
  list_.Clear();
  modified_ = false;
  UpdateState();
  event->accept();
}

}  // namespace velmora
