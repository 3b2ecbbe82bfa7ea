#pragma once
// Keeps the program the active application when one of its own windows
// closes. A window manager hands the focus to the window below a closing
// dialog; on an X server without one the focus falls to the root window
// when a dialog, a progress window, a message box or a drop-down list that
// held it closes (Qt may not even hear of it), and the program stops
// counting as active although no other program took its place. Then the
// program's modal window, or else its main window, is made active again. A
// program that had lost the focus to another one before its window closed
// is left alone.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace velmora {

class ActivationKeeper : public QObject {
 public:
  // `mainWindow` takes the focus back when no modal window is open; the
  // keeper is its child.
  explicit ActivationKeeper(QWidget* mainWindow);
  ~ActivationKeeper() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusWindowChanged(QWindow* now);
  void Reactivate();

  QPointer<QWidget> main_;
  // Since one of the program's windows closed while the program was active.
  QElapsedTimer sinceClose_;
};

// How long after such a close the focus is looked at, so that a window
// manager has handed it on by then.
inline constexpr int kFocusSettleMs = 150;
// How soon after such a close a loss of the focus counts as its result.
inline constexpr int kFocusFallWindowMs = 500;

}  // namespace velmora
