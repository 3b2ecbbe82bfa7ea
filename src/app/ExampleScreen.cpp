/*
 * Implements the anchor geometry that example positions are placed against, reading everything
 * live from the main window. Screen rectangles come from client areas (main window, active dialog)
 * or from MDI frames (image windows, looked up by number). Points inside an image window or the
 * panorama dialog are converted by those windows themselves. The two reference sizes are read from
 * the main window's own layout, and the screen size from the screen it stands on.
 */
#include "app/ExampleScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

#include "app/MainWindow.h"
#include "panorama/Panorama.h"
#include "platform/ui/PointerPlatform.h"
#include "windows/MDIChild.h"

namespace velmora {

TScreenRect ToScreenRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// With known window positions, a top-level widget's geometry() is already its client area in
// screen coordinates; otherwise mapToGlobal supplies the origin Qt assigns.
QRect ClientOnScreen(const QWidget* window) {
  if (KnowsWindowPositions()) return window->geometry();
  return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

// Positions are measured from the windows' client areas, not their frames:
// a window manager's title bar differs from desktop to desktop (and is
// missing on a bare X server or offscreen, where examples are made), and a
// point measured from the frame would land that much higher or lower.
TScreenRect TExampleScreen::MainWindow() const { return ToScreenRect(ClientOnScreen(&main_)); }

// Null both when nothing is active and when the main window is.
QWidget* TExampleScreen::ActiveForm() const {
  QWidget* active = QApplication::activeWindow();
  if (!active || active == &main_) return nullptr;
  return active;
}

std::optional<TScreenRect> TExampleScreen::ActiveDialog() const {
  const QWidget* form = ActiveForm();
  if (!form) return std::nullopt;
  return ToScreenRect(ClientOnScreen(form));
}

// Walks back from `index`, clamped to the last command, past non-event commands and relative
// events, to the nearest absolute point. For example, events [main, dialog, relative] at index 2
// skip the relative one and return the active dialog's window. A dialog or panorama point with no
// active form gives null, not the main window; an empty list gives the main window.
QWindow* TExampleScreen::WindowOf(const TShowList& commands, int index) const {
  for (int i = std::min(index, commands.Count() - 1); i >= 0; --i) {
    const TShowCommand* command = commands.Items(i);
    if (!command || command->Kind != sckEvent) continue;
    switch (command->Event.Anchor) {
      case saRelative:
        continue;
      case saDialog:
      case saPanorama: {
        const QWidget* form = ActiveForm();
        return form ? form->windowHandle() : nullptr;
      }
      default:
        return main_.windowHandle();
    }
  }
  return main_.windowHandle();
}

// Frames whose widget is not an image window are skipped; the first child carrying `id` wins.
QMdiSubWindow* TExampleScreen::FrameOf(int id) const {
  for (QMdiSubWindow* frame : main_.MdiArea()->subWindowList()) {
    const auto* child = qobject_cast<TfrmMDIChild*>(frame->widget());
    if (child && child->Id() == id) return frame;
  }
  return nullptr;
}

TfrmMDIChild* TExampleScreen::ChildOf(int id) const {
  QMdiSubWindow* frame = FrameOf(id);
  return frame ? qobject_cast<TfrmMDIChild*>(frame->widget()) : nullptr;
}

// The frame's outer bounds, title bar included, unlike ClientOnScreen.
QRect TExampleScreen::FrameOnScreen(const QMdiSubWindow* frame) {
  return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
}

std::optional<TScreenRect> TExampleScreen::ImageWindow(int id) const {
  const QMdiSubWindow* frame = FrameOf(id);
  if (!frame) return std::nullopt;
  return ToScreenRect(FrameOnScreen(frame));
}

std::optional<TScreenPoint> TExampleScreen::ImageToScreen(int id, TScreenPoint image) const {
  const TfrmMDIChild* child = ChildOf(id);
  if (!child) return std::nullopt;
  const QPoint p = child->ImageToScreen(QPoint(image.X, image.Y));
  return TScreenPoint{p.x(), p.y()};
}

// Only when the active window is the panorama form; it maps the recorded point, using the event's
// anchor data.
std::optional<TScreenPoint> TExampleScreen::PanoramaToScreen(const TShowEvent& event) const {
  auto* panorama = qobject_cast<TPanoramaForm*>(QApplication::activeWindow());
  if (!panorama) return std::nullopt;
  QPoint screen;
  panorama->PlaybackPoint(QPoint(event.X, event.Y), event.AnchorData, screen);
  return TScreenPoint{screen.x(), screen.y()};
}

// The information button's horizontal offset inside the main window.
int TExampleScreen::ReferenceWidth() const {
  const QWidget* button = main_.InformationButton();
  return button->mapTo(&main_, QPoint(0, 0)).x();
}

int TExampleScreen::ReferenceHeight() const { return main_.LowPanel()->height(); }

// Uses the main window's screen, else the primary screen, else 0.
int TExampleScreen::ScreenWidth() const {
  const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TExampleScreen::ScreenHeight() const {
  const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

}  // namespace velmora
