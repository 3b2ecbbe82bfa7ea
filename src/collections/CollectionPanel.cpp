/*
 * Builds the collection panel and connects its controls to the handlers of the command and file
 * code. The constructor creates the strip with its scroll bar, arrows and labels, then the hidden
 * Add/Edit/Delete button panel, then the context menu. Only after all of these exist does it run
 * UpdatePaletteScroll and RefreshColorInfo, which enable the buttons and menu actions. The
 * "Others..." button toggles the button panel, which moves onto the panel's window and sits just
 * above the anchor set by SetButtonPanelAnchor, or above this panel.
 */
#include "collections/CollectionPanel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "collections/PaletteBox.h"
#include "control/ui/FormWidgets.h"
#include "widgets/UpDownArrows.h"

namespace velmora {

TCollectionPanel::TCollectionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("CollectionPanel");
  CreateControls();
  CreateButtonPanel();
  CreatePopupMenu();
  UpdatePaletteScroll();
  RefreshColorInfo();
}

TCollectionPanel::~TCollectionPanel() {
  // Shown once, the button panel lives in the window rather than here.
  if (ButtonPanel_ && ButtonPanel_->parent() != this) delete ButtonPanel_;
}

void TCollectionPanel::CreateControls() {
  PalettePanel_ = NamedControl<QFrame>("PalettePanel", this);
  PalettePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PalettePanel_->setLineWidth(1);
  // The box draws straight from collection_, so every change to the list must be followed by
  // PaletteBox_->update().
  PaletteBox_ = new TPaletteBox(collection_, PalettePanel_);
  PaletteBox_->setObjectName("PaletteBox");
  auto* boxLayout = new QHBoxLayout(PalettePanel_);
  boxLayout->setContentsMargins(1, 1, 1, 1);
  boxLayout->addWidget(PaletteBox_);
  PalettePanel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  PaletteScrollBar_ = NamedControl<QScrollBar>("PaletteScrollBar", this, Qt::Horizontal);
  PaletteScrollBar_->setToolTip("Scroll colors");
  // The bar is exactly as wide as the framed strip above it.
  PaletteScrollBar_->setFixedWidth(PalettePanel_->sizeHint().width());
  // A page click moves the value by one row of cells.
  PaletteScrollBar_->setPageStep(PaletteBox_->Geometry().CellsPerRow);
  ud_MoveColor_ = new TUpDownArrows(this, Qt::Horizontal);
  ud_MoveColor_->setObjectName("ud_MoveColor");
  ud_MoveColor_->setToolTip("Move color");
  lblRGB_ = NamedControl<QLabel>("lblRGB", this);
  lblComment_ = NamedControl<QLabel>("lblComment", this);
  // The label is wide enough for the widest possible values, so it does not resize as the
  // selection changes.
  lblRGB_->setMinimumWidth(lblRGB_->fontMetrics().horizontalAdvance("R:255, G:255, B:255 "));
  lblComment_->setMinimumWidth(lblComment_->fontMetrics().averageCharWidth() * 24);
  bt_Others_ = NamedControl<QPushButton>("bt_Others", this, "Others...");
  bt_Others_->setToolTip("Show/hide other buttons");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  grid->addWidget(PalettePanel_, 0, 0);
  grid->addWidget(PaletteScrollBar_, 1, 0);
  grid->addWidget(ud_MoveColor_, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(lblRGB_, 0, 2);
  grid->addWidget(bt_Others_, 1, 1);
  grid->addWidget(lblComment_, 1, 2);
  // Only the label column stretches, so spare width goes to the values and the name.
  grid->setColumnStretch(2, 1);

  // Scroll value changes reach the strip here; every ScrollTo in the command code depends on this
  // connection.
  connect(PaletteScrollBar_, &QScrollBar::valueChanged, PaletteBox_,
          &TPaletteBox::SetFirstVisible);
  connect(PaletteBox_, &TPaletteBox::LeftButtonDown, this,
          &TCollectionPanel::PaletteBoxMouseDown);
  connect(PaletteBox_, &TPaletteBox::DoubleClicked, this, &TCollectionPanel::PaletteBoxDblClick);
  connect(ud_MoveColor_, &TUpDownArrows::Changed, this, &TCollectionPanel::ud_MoveColorClick);
  connect(bt_Others_, &QPushButton::clicked, this, &TCollectionPanel::bt_OthersClick);
}

void TCollectionPanel::CreateButtonPanel() {
  ButtonPanel_ = NamedControl<QFrame>("ButtonPanel", this);
  ButtonPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ButtonPanel_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(ButtonPanel_);
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(3);
  auto add = [&](const char* name, const char* caption) {
    auto* button = NamedControl<QPushButton>(name, ButtonPanel_, caption);
    row->addWidget(button);
    return button;
  };
  bt_AddPalette_ = add("bt_AddPalette", "Add");
  bt_EditPalette_ = add("bt_EditPalette", "Edit");
  bt_DeletePalette_ = add("bt_DeletePalette", "Delete");
  bt_CancelPalette_ = add("bt_CancelPalette", "Cancel");
  ButtonPanel_->adjustSize();
  // The panel stays hidden until "Others..." shows it.
  ButtonPanel_->hide();
  connect(bt_AddPalette_, &QPushButton::clicked, this, &TCollectionPanel::bt_AddPaletteClick);
  connect(bt_EditPalette_, &QPushButton::clicked, this, &TCollectionPanel::bt_EditPaletteClick);
  connect(bt_DeletePalette_, &QPushButton::clicked, this,
          &TCollectionPanel::bt_DeletePaletteClick);
  connect(bt_CancelPalette_, &QPushButton::clicked, this,
          &TCollectionPanel::bt_CancelPaletteClick);
}

void TCollectionPanel::CreatePopupMenu() {
  PopupMenuCollection_ = NamedControl<QMenu>("PopupMenuCollection", this);
  auto add = [&](const char* name, const char* caption, void (TCollectionPanel::*handler)()) {
    QAction* action = PopupMenuCollection_->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  add("mnAddColor", "Add", &TCollectionPanel::bt_AddPaletteClick);
  mnEditColor_ = add("mnEditColor", "Edit", &TCollectionPanel::bt_EditPaletteClick);
  mnDeleteColor_ = add("mnDeleteColor", "Delete", &TCollectionPanel::bt_DeletePaletteClick);
  PalettePanel_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request position is local to PalettePanel_ and is mapped to the screen for popup.
  connect(PalettePanel_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenuCollection_->popup(PalettePanel_->mapToGlobal(at));
  });
}

void TCollectionPanel::bt_OthersClick() {
  // The panel is placed again on every showing, so it follows any move or resize of the window
  // since the last one. raise puts it above the widgets it overlaps.
  if (ButtonPanel_->isVisible()) {
    ButtonPanel_->hide();
    return;
  }
  PlaceButtonPanel();
  ButtonPanel_->show();
  ButtonPanel_->raise();
}

void TCollectionPanel::bt_CancelPaletteClick() { ButtonPanel_->hide(); }

void TCollectionPanel::SetButtonPanelAnchor(QWidget* lowPanel, QWidget* leftEdge) {
  anchorPanel_ = lowPanel;
  anchorLeftEdge_ = leftEdge;
}

void TCollectionPanel::PlaceButtonPanel() {
  QWidget* host = window();
  // On its first showing the panel moves onto the window. A top-level panel is its own window and
  // keeps the button panel as a child.
  if (host != this && ButtonPanel_->parentWidget() != host) ButtonPanel_->setParent(host);
  QWidget* panel = anchorPanel_ ? anchorPanel_ : this;
  QWidget* leftEdge = anchorLeftEdge_ ? anchorLeftEdge_ : this;
  QWidget* coordinates = ButtonPanel_->parentWidget();
  // Both anchors are mapped into the button panel's parent. Left comes from the left-edge widget;
  // top is the anchor panel's top minus the button panel's height.
  const int left = coordinates->mapFromGlobal(leftEdge->mapToGlobal(QPoint(0, 0))).x();
  const int top = coordinates->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))).y() -
                  ButtonPanel_->height();
  // Top is clamped at 0. For example, an anchor top of 500 with height 40 gives 460, while an
  // anchor top of 20 gives 0 rather than -20.
  ButtonPanel_->move(left, std::max(top, 0));
}

}  // namespace velmora
