#pragma once
// The live screen that example positions refer to, read from the main
// window: its frame, the active dialog, the image windows by number, the
// panorama dialog, and the two reference sizes of the window layout.

#include <QRect>

#include "examples/ExampleAnchors.h"

class QMdiSubWindow;
class QWidget;
class QWindow;

namespace velmora {

class TfrmMDIParent;
class TfrmMDIChild;

TScreenRect ToScreenRect(const QRect& rect);
// A top-level window's client area in the global coordinates its widgets
// map to. Where window positions are unknown (Wayland) every top-level
// stands at Qt's 0,0 there, whatever place the widget last asked for.
QRect ClientOnScreen(const QWidget* window);

class TExampleScreen : public TAnchorGeometry {
 public:
  explicit TExampleScreen(const TfrmMDIParent& main) : main_(main) {}

  TScreenRect MainWindow() const override;
  std::optional<TScreenRect> ActiveDialog() const override;
  std::optional<TScreenRect> ImageWindow(int id) const override;
  std::optional<TScreenPoint> ImageToScreen(int id, TScreenPoint image) const override;
  std::optional<TScreenPoint> PanoramaToScreen(const TShowEvent& event) const override;
  int ReferenceWidth() const override;
  int ReferenceHeight() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

  // The image window carrying number `id`, if open.
  QMdiSubWindow* FrameOf(int id) const;
  TfrmMDIChild* ChildOf(int id) const;
  // An image window's outer bounds on the screen.
  static QRect FrameOnScreen(const QMdiSubWindow* frame);
  // The top-level window other than the main window that has the focus: a
  // dialog, the panorama dialog; nothing when the main window is active.
  QWidget* ActiveForm() const;
  // The top-level window whose coordinates the point of event `index` is
  // in: the active dialog for a dialog's point, the panorama dialog for
  // its own, for a relative point that of the point it is measured from,
  // the main window for the rest. Where window positions are unknown the
  // synthesized pointer takes its events there.
  QWindow* WindowOf(const TShowList& commands, int index) const;

 private:
  const TfrmMDIParent& main_;
};

}  // namespace velmora
