/*
 * Keeps each command row in a heap entry, found by its menu-item name and its button name, and
 * builds Qt components from the rows. Add makes the button, BuildMenus makes the menu items, and
 * BuildToolBar places the buttons. Every click or trigger goes through Choose, which emits
 * CommandChosen before the row's handler runs. UpdateEnabling applies each row's rule to its
 * action and button, and each governed object's rule to that object. Shortcut events are filtered
 * so that a trigger can be told apart as a key's choice rather than a menu's.
 */
#include "app/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace velmora {

struct TCommandTable::TEntry {
  TCommandRow row;
  QAction* action = nullptr;
  QAbstractButton* button = nullptr;
};

TCommandTable::TCommandTable(QObject* parent) : QObject(parent) {}

TCommandTable::~TCommandTable() = default;

void TCommandTable::Add(TCommandRow row) {
  // Entries live on the heap, so the pointers in byName_ and the references captured by the click
  // lambdas stay valid as entries_ grows.
  auto entry = std::make_unique<TEntry>(TEntry{std::move(row)});
  Name(entry->row.name, *entry);
  if (entry->row.button.name) {
    // A button with its row's name shares the row's entry; registering the name twice would hit
    // the fatal duplicate check.
    if (entry->row.button.name != entry->row.name) Name(entry->row.button.name, *entry);
    BuildButton(*entry);
  }
  entries_.push_back(std::move(entry));
}

// Names are the components' objectNames, so one name means one component.
void TCommandTable::Name(const std::string& name, TEntry& entry) {
  // A duplicate name ends the program instead of replacing the earlier entry.
  if (!byName_.emplace(name, &entry).second) qFatal("two commands are named %s", name.c_str());
}

QAbstractButton* TCommandTable::BuildButton(TEntry& entry) {
  const TCommandButton& spec = entry.row.button;
  QAbstractButton* button = nullptr;
  if (spec.push) {
    button = new QPushButton(spec.text);
  } else {
    auto* tool = new QToolButton;
    tool->setText(spec.text);
    if (!spec.icon.isNull()) {
      tool->setIcon(spec.icon);
      tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
      tool->setAccessibleName(spec.hint);
    }
    // Auto-raise keeps toolbar tool buttons flat until hovered; panel buttons keep their frame.
    tool->setAutoRaise(spec.place == TCommandSource::ToolBar);
    button = tool;
  }
  button->setObjectName(spec.name);
  button->setToolTip(spec.hint);
  button->setCheckable(spec.checkable);
  connect(button, &QAbstractButton::clicked, this,
          [this, &entry] { Choose(entry, entry.row.button.place); });
  entry.button = button;
  return button;
}

void TCommandTable::BuildMenus(QMenuBar* bar, const std::vector<TMenuLayout>& menus) {
  // Only top-level layouts go on the bar; a submenu is built where a parent menu names it.
  for (const TMenuLayout& layout : menus)
    if (!layout.submenu) bar->addMenu(BuildMenu(bar, layout, menus));
  connect(bar, &QMenuBar::hovered, this, &TCommandTable::Highlighted);
  // A row with a caption that no menu named is fatal, so a layout cannot silently leave out a
  // command.
  for (const auto& entry : entries_)
    if (!entry->row.caption.isEmpty() && !entry->action)
      qFatal("no menu shows the command %s", entry->row.name.c_str());
}

QMenu* TCommandTable::BuildMenu(QWidget* parent, const TMenuLayout& layout,
                                const std::vector<TMenuLayout>& menus) {
  auto* menu = new QMenu(layout.caption, parent);
  menu->setObjectName(layout.name);
  menu->menuAction()->setObjectName(layout.name);
  menus_[layout.name] = menu;
  // The menu's own action is governed by the layout's rule, so UpdateEnabling can disable a whole
  // menu.
  governed_.emplace_back(menu->menuAction(), layout.enabled);
  connect(menu, &QMenu::hovered, this, &TCommandTable::Highlighted);
  for (const std::string& item : layout.items) {
    const auto submenu = std::find_if(menus.begin(), menus.end(), [&](const TMenuLayout& m) {
      return m.submenu && item == m.name;
    });
    // A separator is checked first, and a submenu is preferred over a row with the same name. A
    // name that matches none of these is fatal.
    if (item == kSeparator)
      menu->addSeparator();
    else if (submenu != menus.end())
      menu->addMenu(BuildMenu(menu, *submenu, menus));
    else if (const auto found = byName_.find(item); found != byName_.end())
      BuildMenuItem(menu, *found->second);
    else
      qFatal("menu %s names no command %s", layout.name, item.c_str());
  }
  return menu;
}

QAction* TCommandTable::BuildMenuItem(QMenu* menu, TEntry& entry) {
  auto* action = new QAction(entry.row.caption, menu);
  action->setObjectName(QString::fromStdString(entry.row.name));
  action->setShortcuts(entry.row.keys);
  action->setVisible(entry.row.visible);
  action->setCheckable(entry.row.checkable);
  // With the filter on this action, MenuOrKey can tell a shortcut's trigger from a click.
  action->installEventFilter(this);
  connect(action, &QAction::triggered, this,
          [this, &entry, action] { Choose(entry, MenuOrKey(action)); });
  menu->addAction(action);
  entry.action = action;
  return action;
}

void TCommandTable::Observe(QAction* item) {
  item->installEventFilter(this);
  connect(item, &QAction::triggered, this,
          [this, item] { emit CommandChosen(item->objectName(), MenuOrKey(item)); });
}

TCommandSource TCommandTable::MenuOrKey(const QAction* action) const {
  // keyAction_ is set only while eventFilter delivers a shortcut, so any other trigger counts as a
  // menu choice.
  return action == keyAction_ ? TCommandSource::Key : TCommandSource::Menu;
}

void TCommandTable::BuildToolBar(QToolBar* bar, const std::vector<const char*>& buttons) {
  for (const char* name : buttons) {
    if (qstrcmp(name, kSeparator) == 0)
      bar->addSeparator();
    else if (QAbstractButton* button = Button(name))
      bar->addWidget(button);
    else
      qFatal("the toolbar names no button %s", name);
  }
}

// The handler is copied first: a handler may end the window and the table.
void TCommandTable::Choose(const TEntry& entry, TCommandSource source) {
  emit CommandChosen(QString::fromStdString(entry.row.name), source);
  const std::function<void()> handler = entry.row.handler;
  if (handler) handler();
}

QAction* TCommandTable::Action(const char* name) const {
  const auto found = byName_.find(name);
  // A name known only as a button, or a row with no menu item, gives null.
  return found == byName_.end() ? nullptr : found->second->action;
}

QAbstractButton* TCommandTable::Button(const char* name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end() || !found->second->row.button.name) return nullptr;
  // Only the button's own name finds it. For example, with row "mnStart" and button "btStart",
  // Button("mnStart") gives null and Button("btStart") gives the button.
  return qstrcmp(found->second->row.button.name, name) == 0 ? found->second->button : nullptr;
}

QMenu* TCommandTable::Menu(const char* name) const {
  const auto found = menus_.find(name);
  return found == menus_.end() ? nullptr : found->second;
}

void TCommandTable::EnableBy(QWidget* control, TEnablingRule rule) {
  governed_.emplace_back(control, rule);
}

void TCommandTable::SetCaption(const char* name, const QString& caption, const QString& hint) {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return;
  TEntry& entry = *found->second;
  if (entry.action && entry.action->text() != caption) entry.action->setText(caption);
  if (entry.button && entry.button->toolTip() != hint) {
    // The hint also becomes the accessible name here, for any button and not only icon-only ones.
    entry.button->setToolTip(hint);
    entry.button->setAccessibleName(hint);
  }
}

void TCommandTable::UpdateEnabling(const TCommandState& state) {
  for (const auto& entry : entries_) {
    // Each row's rule is evaluated once and applied alike to its menu item and its button.
    const bool enabled = entry->row.enabled(state);
    if (entry->action) entry->action->setEnabled(enabled);
    if (entry->button) entry->button->setEnabled(enabled);
  }
  for (const auto& [control, rule] : governed_) {
    // QAction and QWidget each have their own setEnabled, so the cast chooses between them; an
    // object of neither kind is skipped.
    if (auto* action = qobject_cast<QAction*>(control))
      action->setEnabled(rule(state));
    else if (auto* widget = qobject_cast<QWidget*>(control))
      widget->setEnabled(rule(state));
  }
}

void TCommandTable::Highlighted(QAction* action) {
  if (action && !action->objectName().isEmpty()) emit CommandHighlighted(action->objectName());
}

// A shortcut reaches its action as an event that triggers it; the action is
// marked while the event is delivered, so its trigger reads as a key's and
// the mark cannot outlive a shortcut that triggered nothing.
bool TCommandTable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  // The previous mark is saved, so a shortcut delivered inside another leaves the outer mark in
  // place once it returns.
  const QAction* outer = std::exchange(keyAction_, qobject_cast<QAction*>(watched));
  // The action handles the shortcut inside the filter while the mark is set, and its result
  // becomes the filter's result.
  const bool handled = watched->event(event);
  keyAction_ = outer;
  return handled;
}

}  // namespace velmora
