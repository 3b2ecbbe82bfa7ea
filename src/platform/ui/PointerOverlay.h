#pragma once
// A pointer drawn by the program over its own windows, for window systems
// where a program cannot move the system's cursor (Wayland). It is a small
// child of the top-level window the pointer is in, on top of every other
// child, transparent to the mouse: the widgets under it get their input as
// if it were not there, and nothing in the window's layout sees it.

#include <QPoint>
#include <QPointer>

class QWidget;

namespace velmora {

class PointerOverlay {
 public:
  PointerOverlay() = default;
  ~PointerOverlay();
  PointerOverlay(const PointerOverlay&) = delete;
  PointerOverlay& operator=(const PointerOverlay&) = delete;

  // Draws the pointer's tip at `local` in top-level window `window`; it
  // leaves any other window it was drawn in.
  void ShowAt(QWidget* window, QPoint local);
  void Hide();
  // The window it is drawn in now (nothing while hidden).
  QWidget* Window() const;

 private:
  QPointer<QWidget> sprite_;
};

}  // namespace velmora
