#include "app/LowPanelPlacement.h"

#include <QRect>
#include <QWidget>

#include "examples/ShowCommands.h"

namespace velmora {
namespace {

constexpr std::uint8_t kMaximised = 2;
// Room between a right-hand control's two places at the least: the row's
// margin and spacing, so that the free space right of the block is free in
// the earlier layout too.
constexpr int kSeparation = 16;

QRect RectIn(const QWidget& control, const QWidget& panel) {
  return {control.mapTo(&panel, QPoint(0, 0)), control.size()};
}

}  // namespace

std::vector<int> ReferenceClientWidths(const TShowHeader& header, int startWidth,
                                       bool maximisedNow) {
  if (header.WindowState != kMaximised || header.ScreenWidth <= 0) return {startWidth};
  if (maximisedNow) return {header.ScreenWidth, startWidth};
  return {startWidth, header.ScreenWidth};
}

TLowPanelPlacement::TLowPanelPlacement(const QWidget& panel, const QWidget& block,
                                       std::vector<const QWidget*> rightHand,
                                       std::vector<int> referenceWidths)
    : panel_(panel), block_(block), rightHand_(std::move(rightHand)),
      referenceWidths_(std::move(referenceWidths)) {}

std::vector<int> TLowPanelPlacement::Shifts() const {
  std::vector<int> shifts;
  if (!panel_.isVisible()) return shifts;
  for (const int width : referenceWidths_) {
    // In the earlier layout the panel was the reference width wide and the
    // space the block leaves free now lay left of the right-hand controls.
    const int shift = width - block_.width();
    bool apart = true;
    for (const QWidget* control : rightHand_) apart = apart && control->width() + kSeparation < shift;
    shifts.push_back(apart ? shift : 0);
  }
  return shifts;
}

const QWidget* TLowPanelPlacement::ControlAt(QPoint panelPoint, int shift) const {
  for (const QWidget* control : rightHand_)
    if (control->isVisible() && RectIn(*control, panel_).translated(shift, 0).contains(panelPoint))
      return control;
  return nullptr;
}

QPoint TLowPanelPlacement::ToReference(QPoint global) const {
  const std::vector<int> shifts = Shifts();
  if (shifts.empty()) return global;
  const QPoint at = panel_.mapFromGlobal(global);
  if (ControlAt(at, 0)) return shifts.front() ? global + QPoint(shifts.front(), 0) : global;
  if (!panel_.rect().contains(at)) return global;
  for (const int shift : shifts)
    if (shift && ControlAt(at, shift))
      // Just right of the block: the row's free space in every layout.
      return panel_.mapToGlobal(QPoint(block_.width(), at.y()));
  return global;
}

QPoint TLowPanelPlacement::FromReference(QPoint global) const {
  const QPoint at = panel_.mapFromGlobal(global);
  for (const int shift : Shifts())
    if (shift && ControlAt(at, shift)) return global - QPoint(shift, 0);
  return global;
}

}  // namespace velmora
