#pragma once
// Drives the pointer as a user would: moves the real cursor (under X11 the
// user sees it move) and presses and releases buttons through the window
// system, so that modality, popups, implicit grabs and drags behave exactly
// as for a user's mouse. Every event carries a pointing device of our own,
// which is how the program tells these events from the user's.
//
// Delivery is asynchronous: the calls queue the events and return at once.
// A click that opens a modal dialog therefore never blocks the caller; the
// caller (a timer-driven player) must not wait in a nested event loop.

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <optional>

class QInputEvent;
class QPointingDevice;

namespace velmora {

class SyntheticPointer {
 public:
  SyntheticPointer();
  ~SyntheticPointer();
  SyntheticPointer(const SyntheticPointer&) = delete;
  SyntheticPointer& operator=(const SyntheticPointer&) = delete;

  // The cursor position in global (screen) coordinates.
  static QPoint Position();
  // Moves the pointer to a global point: the target window receives a move
  // (a drag while a button is down), then the cursor follows.
  void MoveTo(const QPoint& global);
  // Button events at the current cursor position.
  void Press(Qt::MouseButton button);
  void Release(Qt::MouseButton button);
  void Click(Qt::MouseButton button);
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
  void Inject(QEvent::Type type, Qt::MouseButton button, const QPoint& global,
              const QPointF& fraction = QPointF());

  Qt::MouseButtons buttons_;
  QPointer<QWindow> grabWindow_;
  // Where and when the last click ended, until the pointer moves away: a
  // press there soon after continues a double click.
  std::optional<QPoint> lastClick_;
  QElapsedTimer sinceClick_;
};

}  // namespace velmora
