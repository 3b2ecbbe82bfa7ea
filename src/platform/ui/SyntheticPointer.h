#pragma once
// Drives the pointer as a user would: moves the real cursor (under X11 the
// user sees it move) and presses and releases buttons through the window
// system, so that modality, popups, implicit grabs and drags behave exactly
// as for a user's mouse. Every event carries a pointing device of our own,
// which is how the program tells these events from the user's.
//
// Where the window system does not let a program move the cursor (Wayland)
// the pointer is drawn over the program's windows instead (PointerOverlay),
// and since top-level windows there do not tell where they stand, the caller
// names the window its points are meant for (AimAt).
//
// Delivery is asynchronous: the calls queue the events and return at once.
// A click that opens a modal dialog therefore never blocks the caller; the
// caller (a timer-driven player) must not wait in a nested event loop.

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <optional>

#include "platform/ui/PointerOverlay.h"

class QInputEvent;
class QPointingDevice;

namespace velmora {

class SyntheticPointer {
 public:
  SyntheticPointer();
  ~SyntheticPointer();
  SyntheticPointer(const SyntheticPointer&) = delete;
  SyntheticPointer& operator=(const SyntheticPointer&) = delete;

  // The cursor position in global (screen) coordinates; where the cursor
  // cannot be moved, where a pointer was last put.
  static QPoint Position();
  // Where a window system tells no window positions: the top-level window
  // whose coordinates the coming points are in (a popup open over it, the
  // window that holds the press, or a modal window that blocks it takes
  // them instead). Elsewhere the point alone names the window.
  void AimAt(QWindow* window) { aim_ = window; }
  // Moves the pointer to a global point: the target window receives a move
  // (a drag while a button is down), then the cursor follows, or the drawn
  // pointer where the cursor cannot be moved.
  // Each call returns false when no window of the program takes the event.
  bool MoveTo(const QPoint& global);
  // Button events at the current cursor position.
  bool Press(Qt::MouseButton button);
  bool Release(Qt::MouseButton button);
  bool Click(Qt::MouseButton button);
  // Takes the drawn pointer away (it shows again with the next move).
  void HideDrawnPointer() { overlay_.Hide(); }
  // Releases every button still down, e.g. when playback stops mid-drag.
  void ReleaseAll();
  Qt::MouseButtons Buttons() const { return buttons_; }
  // True while injected events wait to be delivered. Each lands where the
  // widgets are when it is delivered, so a caller that is about to move or
  // scroll what lies under the cursor lets them land first.
  static bool Delivering();

  // The window that receives an event at a global point: the window that
  // got the press while a button is down (implicit grab), else the open
  // popup, else the top-level window under the point.
  QWindow* TargetWindow(const QPoint& global) const;

  // True for mouse events injected by any SyntheticPointer (and for the
  // widget events Qt derives from them); false for the user's input.
  static bool IsSynthesized(const QInputEvent* event);
  // Our pointing device, registered with the window system on first use.
  static const QPointingDevice* Device();

 private:
  bool Inject(QEvent::Type type, Qt::MouseButton button, const QPoint& global,
              const QPointF& fraction = QPointF());
  // Where the window positions are unknown: the window the caller aimed at.
  QWindow* AimedWindow() const;
  void DrawAt(const QPoint& global);

  Qt::MouseButtons buttons_;
  QPointer<QWindow> grabWindow_;
  // Where and when the last click ended, until the pointer moves away: a
  // press there soon after continues a double click.
  std::optional<QPoint> lastClick_;
  QElapsedTimer sinceClick_;
  QPointer<QWindow> aim_;
  PointerOverlay overlay_;
};

}  // namespace velmora
