/*
 * Provides the delay spin edit, delay row and OK/Cancel box shared by both recorder editors, plus
 * the note editor itself. In Add mode the list is disabled, each text change is passed to the
 * SetOnTextChanged callback, and Text and Delay give the new note. In Edit mode each note is
 * copied into copies_ in list order, and edits change only the copies and their list lines.
 * WriteBack then matches the copies to the note commands by position.
 */
#include "examples/ui/Commentary.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "control/ui/FormWidgets.h"
#include "examples/ui/TimerButton.h"

namespace velmora {
namespace {

// One line per note in the list, whatever the breaks of its text.
QString ListLine(const std::string& text) {
  // The CR LF pair is replaced before a lone LF, so a Windows line break becomes one space, not
  // two.
  return QString::fromStdString(text).replace("\r\n", " ").replace('\n', ' ');
}

}  // namespace

QSpinBox* CreateDelaySpin(QWidget* parent) {
  auto* spin = NamedControl<QSpinBox>("speDelay", parent);
  spin->setRange(0, kMaxShowDelayMs);
  spin->setSingleStep(10);
  return spin;
}

QHBoxLayout* CreateDelayRow(QWidget* parent, QSpinBox* delay, TTimerButton* timer) {
  // A measured time goes through setValue, which clamps it to 0..99999 and emits valueChanged. In
  // Edit mode that change reaches the current copy.
  QObject::connect(timer, &TTimerButton::Measured, delay, &QSpinBox::setValue);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Delay, ms:", parent));
  row->addWidget(delay);
  row->addWidget(timer);
  row->addStretch();
  return row;
}

QDialogButtonBox* CreateOkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btCancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

TfrmCommentary::TfrmCommentary(QWidget* parent, TShowList& list, TEditorMode mode)
    : QDialog(parent), list_(list), mode_(mode) {
  setObjectName("frmCommentary");
  setWindowTitle(mode == TEditorMode::Add ? "Add Note" : "Edit Notes");
  SetDialogBorder(this);
  CreateControls();
  // Runs after CreateControls, when the list exists and its currentRowChanged connection is live.
  // Selecting row 0 in LoadCopies therefore already shows the first note in the editors.
  if (mode_ == TEditorMode::Edit) LoadCopies();
  lstNotes_->setEnabled(mode_ == TEditorMode::Edit);
}

void TfrmCommentary::CreateControls() {
  lstNotes_ = NamedControl<QListWidget>("lstNotes", this);
  memNote_ = NamedControl<QPlainTextEdit>("memNote", this);
  speDelay_ = CreateDelaySpin(this);
  btTimer_ = new TTimerButton(this);
  auto* buttons = CreateOkCancel(this);
  connect(lstNotes_, &QListWidget::currentRowChanged, this, [this] { lstNotesClick(); });
  connect(memNote_, &QPlainTextEdit::textChanged, this, [this] { memNoteChange(); });
  connect(speDelay_, &QSpinBox::valueChanged, this, [this](int v) { speDelayChange(v); });

  auto* delayRow = CreateDelayRow(this, speDelay_, btTimer_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstNotes_);
  layout->addWidget(memNote_);
  layout->addLayout(delayRow);
  layout->addWidget(buttons);
}

void TfrmCommentary::LoadCopies() {
  for (int i = 0; i < list_.Count(); ++i) {
    const TShowCommand* command = list_.Items(i);
    if (command->Kind != sckNote) continue;
    copies_.push_back({command->Text, command->DelayMs});
    lstNotes_->addItem(ListLine(command->Text));
  }
  if (!copies_.empty()) lstNotes_->setCurrentRow(0);
}

QString TfrmCommentary::Text() const { return memNote_->toPlainText(); }
int TfrmCommentary::Delay() const { return speDelay_->value(); }

void TfrmCommentary::lstNotesClick() {
  const int row = lstNotes_->currentRow();
  if (row < 0 || row >= static_cast<int>(copies_.size())) return;
  showing_ = true;  // showing a copy is no edit of it
  memNote_->setPlainText(QString::fromStdString(copies_[row].Text));
  speDelay_->setValue(copies_[row].DelayMs);
  showing_ = false;
}

void TfrmCommentary::memNoteChange() {
  if (mode_ == TEditorMode::Add) {
    // Add mode has no copies, so each change goes only to the callback, if one is set.
    if (onTextChanged_) onTextChanged_(Text());
    return;
  }
  const int row = lstNotes_->currentRow();
  // Also ignores an edit when no note is selected, as happens in Edit mode on an example without
  // notes.
  if (showing_ || row < 0 || row >= static_cast<int>(copies_.size())) return;
  copies_[row].Text = Text().toStdString();
  lstNotes_->item(row)->setText(ListLine(copies_[row].Text));
}

void TfrmCommentary::speDelayChange(int value) {
  const int row = lstNotes_->currentRow();
  if (mode_ == TEditorMode::Add || showing_ || row < 0 ||
      row >= static_cast<int>(copies_.size()))
    return;
  copies_[row].DelayMs = value;
}

bool TfrmCommentary::WriteBack() {
  bool changed = false;
  std::size_t next = 0;
  // The nth note command gets the nth copy, and the walk stops once the copies run out. In Add
  // mode there are no copies, so nothing is written and the result is false.
  for (int i = 0; i < list_.Count() && next < copies_.size(); ++i) {
    TShowCommand* command = list_.Items(i);
    if (command->Kind != sckNote) continue;
    const TNoteCopy& copy = copies_[next++];
    // Compared before the assignments below. Once it is true, || skips the comparisons, but the
    // copies are still written.
    changed = changed || command->Text != copy.Text || command->DelayMs != copy.DelayMs;
    command->Text = copy.Text;
    command->DelayMs = copy.DelayMs;
  }
  return changed;
}

}  // namespace velmora
