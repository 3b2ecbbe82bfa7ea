// Undo and redo of the active picture's changes, and the look at it as it
// was before its last step: while the backslash key is held, or while the
// button is down.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "imaging/DibImage.h"
#include "model/HistoryBudget.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

QString Named(const char* caption, const std::string& step) {
  return step.empty() ? QString(caption) : QString(caption) + " " + QString::fromStdString(step);
}

// The hint is the caption without its keyboard accelerator.
QString Hint(const QString& caption) { return QString(caption).remove('&'); }

// Text typed into an edit keeps its backslash.
bool TypingText(const QWidget* focus) {
  return qobject_cast<const QLineEdit*>(focus) != nullptr;
}

}  // namespace

// The histories may hold a share of memory; a picture that cannot be had
// otherwise is had by dropping their oldest steps. Another window in front
// ends the look before.
void TfrmMDIParent::CreateHistory() {
  historyBudget_ = std::make_unique<THistoryBudget>();
  SetMemoryReclaimer([budget = historyBudget_.get()] { return budget->DropOldest(); });
  connect(MDIClient_, &QMdiArea::subWindowActivated, this, [this] { EndBeforeAfter(); });
}

void TfrmMDIParent::mnUndoClick() {
  if (TfrmMDIChild* window = ActiveChild()) window->Undo();
  EndBeforeAfter();
  UpdateEnabling();
}

void TfrmMDIParent::mnRedoClick() {
  if (TfrmMDIChild* window = ActiveChild()) window->Redo();
  EndBeforeAfter();
  UpdateEnabling();
}

// The menu item and the button each toggle themselves when chosen; the
// other one follows.
void TfrmMDIParent::mnBeforeAfterClick() {
  SetBeforeToggle(!beforeToggle_);
  ApplyBeforeAfter();
}

void TfrmMDIParent::SetBeforeToggle(bool on) {
  beforeToggle_ = on;
  commands_->Button("tbBeforeAfter")->setChecked(on);
  commands_->Action("mnBeforeAfter")->setChecked(on);
}

void TfrmMDIParent::SetBeforeKeyHeld(bool held) {
  beforeKeyHeld_ = held;
  ApplyBeforeAfter();
}

void TfrmMDIParent::ApplyBeforeAfter() {
  TfrmMDIChild* active = ActiveChild();
  for (auto* window : MDIClient_->findChildren<TfrmMDIChild*>())
    if (window != active) window->ShowBefore(false);
  const bool shown = active && active->ShowBefore(beforeKeyHeld_ || beforeToggle_);
  // Nothing to show: the button does not stay down for nothing.
  if (!shown && beforeToggle_) SetBeforeToggle(false);
  UpdateStatusPanels();
}

void TfrmMDIParent::EndBeforeAfter() {
  SetBeforeToggle(false);
  ApplyBeforeAfter();
}

QString TfrmMDIParent::ComparisonReport() const {
  const TfrmMDIChild* child = ActiveChild();
  if (!child || !child->ShowingBefore()) return {};
  return "Before " + QString::fromStdString(child->History().UndoName());
}

void TfrmMDIParent::UpdateHistoryCommands() {
  const TfrmMDIChild* child = ActiveChild();
  const std::string undo = child ? child->History().UndoName() : std::string();
  const std::string redo = child ? child->History().RedoName() : std::string();
  const QString undoCaption = Named(kUndoCaption, undo);
  const QString redoCaption = Named(kRedoCaption, redo);
  commands_->SetCaption("mnUndo", undoCaption, Hint(undoCaption));
  commands_->SetCaption("mnRedo", redoCaption, Hint(redoCaption));
}

// The key works wherever the main window has the keyboard, except in an
// edit, where it is a character, and with Ctrl, Alt or Meta, which make it
// another key (layouts that need Shift or AltGr for it keep it). Held down,
// it repeats, which changes nothing; losing the keyboard lets it go.
bool TfrmMDIParent::BeforeKeyEvent(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate && watched == this && beforeKeyHeld_) {
    SetBeforeKeyHeld(false);
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool press = event->type() == QEvent::KeyPress;
  constexpr Qt::KeyboardModifiers kOtherKey = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (key->key() != kBeforeAfterKey || !widget || widget->window() != this ||
      (press && (key->modifiers() & kOtherKey)) || (!press && !beforeKeyHeld_) ||
      QApplication::activePopupWidget() || TypingText(QApplication::focusWidget()))
    return false;
  if (!key->isAutoRepeat()) SetBeforeKeyHeld(press);
  return true;
}

}  // namespace velmora
