#pragma once
// The commands of a window in one table: one row per command with its menu
// item, keys, button, enabling rule and handler. The table builds the menus,
// the toolbar and the buttons from its rows, enables them by the rules, and
// is the one place where the choice of a command can be observed.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace velmora {

// Where a command was chosen from.
enum class TCommandSource { Menu, ToolBar, Button, Key };

// What the enabling rules look at.
struct TCommandState {
  int imageWindows = 0;
  bool windowActive = false;
  bool activeHasAreas = false;
  // The active window's picture came from a file and is not already
  // bounded by both a reference black and a reference white.
  bool activeCanAutoCorrect = false;
  // An example is being recorded, running or paused.
  bool recording = false;
  // The active window's history has a step to undo, to redo.
  bool activeCanUndo = false;
  bool activeCanRedo = false;
};

// An enabling rule: a named predicate over the state.
using TEnablingRule = bool (*)(const TCommandState&);

namespace rules {
inline bool Always(const TCommandState&) { return true; }
inline bool WindowActive(const TCommandState& s) { return s.windowActive; }
inline bool NoWindowActive(const TCommandState& s) { return !s.windowActive; }
// What is saved must not become a step of an example being recorded.
inline bool WindowActiveNotRecording(const TCommandState& s) {
  return s.windowActive && !s.recording;
}
inline bool SeveralWindows(const TCommandState& s) { return s.imageWindows > 1; }
inline bool ActiveHasAreas(const TCommandState& s) { return s.windowActive && s.activeHasAreas; }
inline bool ActiveCanAutoCorrect(const TCommandState& s) {
  return s.windowActive && s.activeCanAutoCorrect;
}
inline bool ActiveCanUndo(const TCommandState& s) { return s.windowActive && s.activeCanUndo; }
inline bool ActiveCanRedo(const TCommandState& s) { return s.windowActive && s.activeCanRedo; }
}  // namespace rules

// A command's button: where it stands and how it looks.
struct TCommandButton {
  const char* name = nullptr;  // objectName; null when the command has no button
  QString hint;                // the tooltip
  QString text;                // shown without an icon; read by screen readers with one
  TCommandSource place = TCommandSource::ToolBar;  // the toolbar, or a panel (Button)
  QIcon icon;
  bool checkable = false;
  bool push = false;  // a push button rather than a tool button
};

struct TCommandRow {
  // The objectName of the menu item, or of the button when the command has
  // no menu item; a choice of the command is reported under this name.
  std::string name;
  QString caption;  // the menu item's caption; empty when there is none
  QList<QKeySequence> keys;
  TCommandButton button;
  TEnablingRule enabled = rules::Always;
  std::function<void()> handler;
  bool visible = true;  // a menu item kept but not shown
  bool checkable = false;  // a menu item that shows a check, as a toggle's button stays down
};

// A menu of the menu bar, or a submenu: its items by row name, in order.
inline constexpr const char* kSeparator = "-";
struct TMenuLayout {
  const char* name;
  QString caption;
  std::vector<std::string> items;  // row names, kSeparator, names of submenus
  TEnablingRule enabled = rules::Always;
  bool submenu = false;  // placed where another menu names it, not on the bar
};

class TCommandTable : public QObject {
  Q_OBJECT

 public:
  explicit TCommandTable(QObject* parent = nullptr);
  ~TCommandTable() override;

  // A row with a button makes the button here; the toolbar layout or the
  // window's own layouts place it.
  void Add(TCommandRow row);
  // Builds the menus of `bar`: the menu items of the rows they name.
  void BuildMenus(QMenuBar* bar, const std::vector<TMenuLayout>& menus);
  // Places the named buttons on `bar` in order, kSeparator between groups.
  void BuildToolBar(QToolBar* bar, const std::vector<const char*>& buttons);

  // A menu item made outside the table (the list of windows) reports its
  // choices under its objectName; handlers connected after this call run
  // after the report.
  void Observe(QAction* item);

  // The components by objectName (null when there is none).
  QAction* Action(const char* name) const;
  QAbstractButton* Button(const char* name) const;
  QMenu* Menu(const char* name) const;
  // A control that runs no command of its own but is enabled by a rule.
  void EnableBy(QWidget* control, TEnablingRule rule);
  // A command whose caption says what it will do ("Undo Correct image"):
  // the menu item's caption and the button's hint. Unchanged texts are
  // left alone, so that an update every event costs nothing.
  void SetCaption(const char* name, const QString& caption, const QString& hint);

  // Enables every menu item, menu, button and other control by its rule.
  void UpdateEnabling(const TCommandState& state);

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
  struct TEntry;
  void Name(const std::string& name, TEntry& entry);
  QMenu* BuildMenu(QWidget* parent, const TMenuLayout& layout,
                   const std::vector<TMenuLayout>& menus);
  QAction* BuildMenuItem(QMenu* menu, TEntry& entry);
  QAbstractButton* BuildButton(TEntry& entry);
  void Choose(const TEntry& entry, TCommandSource source);
  TCommandSource MenuOrKey(const QAction* action) const;
  void Highlighted(QAction* action);

  std::vector<std::unique_ptr<TEntry>> entries_;
  std::map<std::string, TEntry*> byName_;  // rows by menu item and by button name
  std::map<std::string, QMenu*> menus_;
  // Menus and controls that run no command, with their rules.
  std::vector<std::pair<QObject*, TEnablingRule>> governed_;
  // The action whose shortcut is being delivered: its trigger is a key's.
  const QAction* keyAction_ = nullptr;
};

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::TCommandSource)
