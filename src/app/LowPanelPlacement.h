#pragma once
// Where the lower panel's right-hand controls stand against where examples
// expect them. The panel's controls keep a block of fixed width at its
// left; in the panel's earlier layout they stretched across the main
// window, with Start and "Create a new window" at the panel's right edge.
// Examples recorded with that layout (and every example file written to be
// played by it) expect those two where they stood in a main window of the
// reference width: the start width, or for an example recorded maximised
// (which a window manager makes as wide as the screen, and a bare X server
// leaves as it was) also the screen's width. Points on them are therefore recorded and played
// back as they lie in that layout, so that old and new recordings play
// alike at any window size.

#include <QPoint>
#include <vector>

class QWidget;

namespace velmora {

struct TShowHeader;

// The main window's client widths that the lower panel's earlier layout
// may have had when an example with this header was recorded, the one to
// record with first: the screen's width when the window is maximised to
// it (`maximisedNow`), else the start width.
std::vector<int> ReferenceClientWidths(const TShowHeader& header, int startWidth,
                                       bool maximisedNow);

class TLowPanelPlacement {
 public:
  // `panel` spans the main window's client width; `block` holds its
  // controls at the left; `rightHand` are the controls that stood at the
  // panel's right edge. `referenceWidths` are the client widths the
  // earlier layout may have had, the one recorded with first.
  TLowPanelPlacement(const QWidget& panel, const QWidget& block,
                     std::vector<const QWidget*> rightHand, std::vector<int> referenceWidths);

  // A screen point on a right-hand control as it lay in the earlier
  // layout (at the first reference width). A point on the panel's empty
  // part where a right-hand control lay there moves to a part empty in
  // every layout (the click did nothing and must do nothing when played).
  // Any other point stays as it is.
  QPoint ToReference(QPoint global) const;
  // The inverse: a point on a right-hand control of the earlier layout, at
  // any of the reference widths, onto that control where it stands now;
  // any other point as it is.
  QPoint FromReference(QPoint global) const;

 private:
  // How far right the earlier layout at each reference width had the
  // right-hand controls; a width at which the two layouts cannot be told
  // apart (a control would overlap its own earlier place) has none.
  std::vector<int> Shifts() const;
  const QWidget* ControlAt(QPoint panelPoint, int shift) const;

  const QWidget& panel_;
  const QWidget& block_;
  std::vector<const QWidget*> rightHand_;
  std::vector<int> referenceWidths_;
};

}  // namespace velmora
