#include "platform/ui/SyntheticPointer.h"

#include <QApplication>
#include <QCursor>
#include <QInputEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

#include "platform/ui/PointerPlatform.h"

namespace velmora {
namespace {

QPointer<QPointingDevice>& DeviceSlot() {
  static QPointer<QPointingDevice> device;
  return device;
}

// Where a pointer was last put. Its presses land there even where a cursor
// warp did not take (an X server may refuse it, e.g. XWayland while the
// user's pointer is over another program's window).
std::optional<QPoint>& PlacedSlot() {
  static std::optional<QPoint> placed;
  return placed;
}

QWidget* WidgetOf(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* topLevel : QApplication::topLevelWidgets()) {
    if (topLevel->windowHandle() == window) return topLevel;
  }
  return nullptr;
}

bool Contains(const QWindow* window, const QPoint& global) {
  return window->isVisible() && window->type() != Qt::Desktop && window->geometry().contains(global);
}

// When a foreign window covers ours, the window system finds no window of
// ours under the point; the modal window, then the focused one, then any
// visible top-level of ours that contains the point takes the event.
QWindow* OwnTopLevelAt(const QPoint& global) {
  if (QWindow* modal = QGuiApplication::modalWindow(); modal && Contains(modal, global)) return modal;
  if (QWindow* focus = QGuiApplication::focusWindow(); focus && Contains(focus, global)) return focus;
  const QWindowList windows = QGuiApplication::topLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (Contains(*it, global)) return *it;
  }
  return nullptr;
}

// A window under a modal one does not take clicks; when the window system
// reports it although the modal window also contains the point (the
// offscreen platform has no stacking order), the modal window is on top.
QWindow* PreferModal(QWindow* window, const QPoint& global) {
  QWindow* modal = QGuiApplication::modalWindow();
  if (window && modal && window != modal && Contains(modal, global) &&
      QGuiApplicationPrivate::instance()->isWindowBlocked(window)) {
    return modal;
  }
  return window;
}

}  // namespace

SyntheticPointer::SyntheticPointer() { Device(); }

SyntheticPointer::~SyntheticPointer() = default;

const QPointingDevice* SyntheticPointer::Device() {
  QPointer<QPointingDevice>& device = DeviceSlot();
  if (!device && QCoreApplication::instance()) {
    // The user's primary device must exist before ours is registered:
    // otherwise ours becomes the primary device, and input without a device
    // of its own (the offscreen platform's) would look synthesized.
    QPointingDevice::primaryPointingDevice();
    device = new QPointingDevice(QStringLiteral("Velmora synthesized pointer"), 0x56454c4d,
                                 QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                                 QInputDevice::Capability::Position, 1, 3, QString(),
                                 QPointingDeviceUniqueId(), QCoreApplication::instance());
    QWindowSystemInterface::registerInputDevice(device);
  }
  return device;
}

bool SyntheticPointer::IsSynthesized(const QInputEvent* event) {
  const QInputDevice* device = DeviceSlot().data();
  return event && device && event->device() == device;
}

QPoint SyntheticPointer::Position() {
  if (!CanMovePointer() && PlacedSlot()) return *PlacedSlot();
  return QCursor::pos();
}

QWindow* SyntheticPointer::TargetWindow(const QPoint& global) const {
  if (buttons_ != Qt::NoButton && grabWindow_) return grabWindow_;
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (QWindow* window = popup->windowHandle()) return window;
  }
  if (!KnowsWindowPositions()) return AimedWindow();
  QWindow* window = QGuiApplication::topLevelAt(global);
  if (!window) window = OwnTopLevelAt(global);
  return PreferModal(window, global);
}

// The window aimed at, or the one with the focus; a window that is gone or
// hidden takes nothing.
QWindow* SyntheticPointer::AimedWindow() const {
  QWindow* window = aim_ ? aim_.data() : QGuiApplication::focusWindow();
  return window && window->isVisible() ? window : nullptr;
}

bool SyntheticPointer::MoveTo(const QPoint& global) {
  if (global != Position()) lastClick_.reset();
  // Qt drops a move to an unchanged position, so injecting first makes it
  // drop the window system's echo of the cursor warp below.
  const bool delivered = Inject(QEvent::MouseMove, Qt::NoButton, global);
  PlacedSlot() = global;
  if (CanMovePointer())
    QCursor::setPos(global);
  else
    DrawAt(global);
  return delivered;
}

// The drawn pointer shows in the window that takes the point: an open
// popup where it covers the point, else the window aimed at (a popup takes
// every event while it is open, also those beside it).
void SyntheticPointer::DrawAt(const QPoint& global) {
  QWindow* window = TargetWindow(global);
  if (window && window->type() == Qt::Popup && !window->geometry().contains(global)) {
    window = AimedWindow();
  }
  QWidget* widget = WidgetOf(window);
  if (!widget) {
    overlay_.Hide();
    return;
  }
  overlay_.ShowAt(widget, window->mapFromGlobal(global));
}

bool SyntheticPointer::Press(Qt::MouseButton button) {
  if (buttons_ & button) return true;
  const QPoint global = PlacedSlot().value_or(Position());
  if (buttons_ == Qt::NoButton) grabWindow_ = TargetWindow(global);
  // Some widgets take the control under the pointer from the move before
  // the last one (an MDI frame's title-bar buttons), so a pointer that
  // arrived in one step would press the wrong control. A hand never stops
  // dead: a move by a fraction of a pixel, which lands on the same pixel,
  // and Qt's own move back to the press position settle the target first.
  // The second press of a double click gets no such move: Qt makes a double
  // click only of two presses with no move between them.
  const bool secondPress = lastClick_ && *lastClick_ == global && sinceClick_.isValid() &&
                           sinceClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
  if (!secondPress) {
    Inject(QEvent::MouseMove, Qt::NoButton, global, QPointF(0.25, 0.25));
  }
  lastClick_.reset();
  buttons_ |= button;
  return Inject(QEvent::MouseButtonPress, button, global);
}

bool SyntheticPointer::Release(Qt::MouseButton button) {
  if (!(buttons_ & button)) return true;
  buttons_ &= ~button;
  const QPoint global = PlacedSlot().value_or(Position());
  const bool delivered = Inject(QEvent::MouseButtonRelease, button, global);
  if (buttons_ == Qt::NoButton) {
    grabWindow_.clear();
    lastClick_ = global;
    sinceClick_.start();
  }
  return delivered;
}

bool SyntheticPointer::Click(Qt::MouseButton button) {
  const bool pressed = Press(button);
  return Release(button) && pressed;
}

void SyntheticPointer::ReleaseAll() {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) Release(button);
}

bool SyntheticPointer::Delivering() {
  return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}

bool SyntheticPointer::Inject(QEvent::Type type, Qt::MouseButton button, const QPoint& global,
                              const QPointF& fraction) {
  // Moves and the release of a press go to the pressed window: Release
  // drops the grab only after injecting.
  QWindow* window = grabWindow_ ? grabWindow_.data() : TargetWindow(global);
  if (!window) return false;
  const QPointF exact = QPointF(global) + fraction;
  const QPointF local = QHighDpi::toNativeLocalPosition(window->mapFromGlobal(exact), window);
  const QPointF native = QHighDpi::toNativeGlobalPosition(exact, window);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, Device(), local, native, buttons_, button, type);
  return true;
}

}  // namespace velmora
