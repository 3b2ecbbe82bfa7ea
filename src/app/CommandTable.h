#pragma once
// The commands of a window in one place: what the user can choose from its
// menus, toolbar and buttons, and one point where a choice can be observed.

#include <QObject>
#include <QString>

class QAbstractButton;
class QAction;
class QMenuBar;

namespace velmora {

// Where a command was chosen from.
enum class TCommandSource { Menu, ToolBar, Button, Key };

class TCommandTable : public QObject {
  Q_OBJECT

 public:
  explicit TCommandTable(QObject* parent = nullptr);

  // Reports every trigger of `action` as the choice of command `name`: from
  // the menu, or by key when its shortcut fired. Handlers connected after
  // this call run after the report.
  void Observe(QAction* action, const QString& name);
  // Reports every click of `button` as the choice of command `name`.
  void Observe(QAbstractButton* button, const QString& name, TCommandSource source);
  // Reports the highlighting of the named items of `bar` and its menus.
  void ObserveHighlighting(QMenuBar* bar);

 signals:
  // A command was chosen; `name` is the objectName of the command's row (the
  // menu item's name, e.g. "mnOpen", or the button's, e.g. "btStart" when
  // the command has only a button). Emitted once per choice, before the
  // handler runs.
  void CommandChosen(const QString& name, velmora::TCommandSource source);
  // A menu item of the window's menus was highlighted (hovered or reached
  // by key), named as above.
  void CommandHighlighted(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Highlighted(QAction* action);

  // The action whose shortcut is being delivered: its trigger is a key's.
  const QAction* keyAction_ = nullptr;
};

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::TCommandSource)
