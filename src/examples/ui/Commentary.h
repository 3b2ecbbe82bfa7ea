#pragma once
// The note editor of the recorder: "Add Note" takes the text and delay of a
// new note; "Edit Notes" lists copies of every note of the example and
// writes them back in order when confirmed.

#include <QDialog>
#include <functional>
#include <vector>

#include "examples/ShowList.h"

class QDialogButtonBox;
class QHBoxLayout;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class TTimerButton;

enum class TEditorMode { Add, Edit };

inline constexpr int kMaxShowDelayMs = 99999;

// The delay spin edit of the note and delay editors: 0 to 99999 ms.
QSpinBox* CreateDelaySpin(QWidget* parent);
// The row under the list of both editors: label, delay spin and timer button
// (the timer's measurement goes into the spin).
QHBoxLayout* CreateDelayRow(QWidget* parent, QSpinBox* delay, TTimerButton* timer);
// OK and Cancel, named btOK and btCancel, accepting and rejecting `dialog`.
QDialogButtonBox* CreateOkCancel(QDialog* dialog);

class TfrmCommentary : public QDialog {
  Q_OBJECT

 public:
  TfrmCommentary(QWidget* parent, TShowList& list, TEditorMode mode);

  // Every change of the text while adding (the main window's note line).
  void SetOnTextChanged(std::function<void(const QString&)> onChange) {
    onTextChanged_ = std::move(onChange);
  }
  QString Text() const;
  int Delay() const;
  // Edit: the copies back into the note commands, in list order; true when
  // anything changed.
  bool WriteBack();

  QListWidget* lstNotes() const { return lstNotes_; }
  QPlainTextEdit* memNote() const { return memNote_; }
  QSpinBox* speDelay() const { return speDelay_; }
  TTimerButton* btTimer() const { return btTimer_; }

 private:
  struct TNoteCopy {
    std::string Text;
    std::int32_t DelayMs;
  };
  void CreateControls();
  void LoadCopies();
  void lstNotesClick();
  void memNoteChange();
  void speDelayChange(int value);

  TShowList& list_;
  TEditorMode mode_;
  std::vector<TNoteCopy> copies_;
  bool showing_ = false;
  std::function<void(const QString&)> onTextChanged_;
  QListWidget* lstNotes_ = nullptr;
  QPlainTextEdit* memNote_ = nullptr;
  QSpinBox* speDelay_ = nullptr;
  TTimerButton* btTimer_ = nullptr;
};

}  // namespace velmora
