#pragma once
// The live screen that example positions refer to, read from the main
// window: its frame, the active dialog, the image windows by number, the
// panorama dialog, and the two reference sizes of the window layout.

#include <QRect>

#include "examples/ExampleAnchors.h"

class QMdiSubWindow;
class QWidget;

namespace velmora {

class TfrmMDIParent;
class TfrmMDIChild;

TScreenRect ToScreenRect(const QRect& rect);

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

 private:
  const TfrmMDIParent& main_;
};

}  // namespace velmora
