#include "app/CommandTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace velmora {

TCommandTable::TCommandTable(QObject* parent) : QObject(parent) {}

void TCommandTable::Observe(QAction* action, const QString& name) {
  action->installEventFilter(this);
  connect(action, &QAction::triggered, this, [this, action, name] {
    emit CommandChosen(name, action == keyAction_ ? TCommandSource::Key : TCommandSource::Menu);
  });
}

void TCommandTable::Observe(QAbstractButton* button, const QString& name, TCommandSource source) {
  connect(button, &QAbstractButton::clicked, this,
          [this, name, source] { emit CommandChosen(name, source); });
}

void TCommandTable::ObserveHighlighting(QMenuBar* bar) {
  connect(bar, &QMenuBar::hovered, this, &TCommandTable::Highlighted);
  for (QMenu* menu : bar->findChildren<QMenu*>())
    connect(menu, &QMenu::hovered, this, &TCommandTable::Highlighted);
}

void TCommandTable::Highlighted(QAction* action) {
  if (action && !action->objectName().isEmpty()) emit CommandHighlighted(action->objectName());
}

// A shortcut reaches its action as an event that triggers it; the action is
// marked for as long as the event is delivered, so its trigger reads as a
// key's and the mark cannot outlive a shortcut that triggered nothing.
bool TCommandTable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut || keyAction_) return false;
  keyAction_ = qobject_cast<QAction*>(watched);
  const bool handled = watched->event(event);
  keyAction_ = nullptr;
  return handled;
}

}  // namespace velmora
