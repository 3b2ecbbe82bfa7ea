// Building the main window's lower panel and status bar around the buttons
// of its command table. Every component carries its form name as objectName.

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolButton>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "collections/CollectionPanel.h"
#include "windows/MDIChild.h"

namespace velmora {

QWidget* TfrmMDIParent::InformationButton() const { return tbInformation_; }

void TfrmMDIParent::SetNoteUser(TNoteUser user, bool active) {
  noteUsers_ = active ? (noteUsers_ | user) : (noteUsers_ & ~user);
  auto* panel = findChild<QWidget*>("PanelShowNote");
  if (!panel || panel->isVisibleTo(this) == (noteUsers_ != 0)) return;
  panel->setVisible(noteUsers_ != 0);
  // The window's minimum size follows: without the panel it may be made as
  // small again as before.
  layout()->invalidate();
}

void TfrmMDIParent::ShowNote(const QString& text) { lbShowNote_->setText(text); }

// A reference button of the lower panel, made by the command table.
QToolButton* TfrmMDIParent::ReferenceButton(const char* name) {
  auto* button = qobject_cast<QToolButton*>(commands_->Button(name));
  button->setMinimumWidth(28);
  referenceGroup_->addButton(button);
  return button;
}

void TfrmMDIParent::CreateLowerPanel() {
  auto* central = new QWidget;
  central->setObjectName("ClientPanel");
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(MDIClient_, 1);

  auto* notePanel = new QFrame;
  notePanel->setObjectName("PanelShowNote");
  notePanel->setFrameShape(QFrame::StyledPanel);
  auto* noteRow = new QHBoxLayout(notePanel);
  noteRow->setContentsMargins(6, 4, 6, 4);
  lbShowNote_ = new QLabel;
  lbShowNote_->setObjectName("lbShowNote");
  lbShowNote_->setWordWrap(true);
  lbShowNote_->setMinimumHeight(lbShowNote_->fontMetrics().lineSpacing() * 3);
  lbShowNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  noteRow->addWidget(lbShowNote_);
  notePanel->hide();
  column->addWidget(notePanel);

  // Two rows: the operation and its settings with Start, then the colour
  // tools and the collection. They keep their width, as wide as the widest
  // operation needs, at the left whatever the main window's width: every
  // control stays where a recorded example, measuring from the window's
  // left and bottom edges, expects it (Start too, at the end of the first
  // row).
  LowPanel_ = new QWidget;
  LowPanel_->setObjectName("LowPanel");
  auto* panelRow = new QHBoxLayout(LowPanel_);
  panelRow->setContentsMargins(0, 0, 0, 0);
  lowControls_ = new QWidget;
  lowControls_->setObjectName("LowPanelControls");
  panelRow->addWidget(lowControls_);
  panelRow->addStretch(1);
  auto* rows = new QVBoxLayout(lowControls_);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(4);
  auto* row = new QHBoxLayout;
  auto* colours = new QHBoxLayout;
  rows->addLayout(row);
  rows->addLayout(colours);

  referenceGroup_ = new QButtonGroup(this);
  referenceGroup_->setObjectName("ReferenceButtonGroup");
  referenceGroup_->setExclusive(true);
  btWhite_ = ReferenceButton("btWhite");
  btBlack_ = ReferenceButton("btBlack");
  btGray_ = ReferenceButton("btGray");
  bt_FromImage_ = ReferenceButton("bt_FromImage");
  bt_SelectRegions_ = ReferenceButton("bt_SelectRegions");

  cbAuto_ = new QCheckBox("Auto");
  cbAuto_->setObjectName("cbAuto");
  commands_->EnableBy(cbAuto_, rules::ActiveCanAutoCorrect);

  CreateSettingControls(row);
  row->addStretch(1);
  row->addWidget(commands_->Button("btStart"));
  colours->addWidget(bt_FromImage_);
  colours->addWidget(bt_SelectRegions_);
  palette_ = new TCollectionPanel;
  colours->addWidget(palette_);
  colours->addStretch(1);
  // Under Start, whose result it places: the first row keeps room for the
  // widest operation's settings.
  colours->addWidget(cbx_CreateNewImage_);
  palette_->SetButtonPanelAnchor(LowPanel_, bt_FromImage_);
  connect(palette_, &TCollectionPanel::RegionToolRequested, this, [this] {
    bt_SelectRegions_->setChecked(true);
    bt_SelectRegionsClick();
  });
  column->addWidget(LowPanel_);
  setCentralWidget(central);
}

TLowPanelPlacement TfrmMDIParent::LowPanelPlacement(const TShowHeader& header) const {
  return TLowPanelPlacement(*LowPanel_, *lowControls_,
                            {commands_->Button("btStart"), cbx_CreateNewImage_},
                            ReferenceClientWidths(header, kStartSize.width(),
                                                  isMaximized() && width() > kStartSize.width()));
}

void TfrmMDIParent::CreateStatusBar() {
  StatusBar_ = statusBar();
  StatusBar_->setObjectName("StatusBar");
  StatusBar_->setSizeGripEnabled(true);
  statusPixel_ = new QLabel;
  statusPixel_->setObjectName("StatusPanel0");
  statusPixel_->setMinimumWidth(170);
  statusHint_ = new QLabel;
  statusHint_->setObjectName("StatusPanel1");
  statusHint_->setMinimumWidth(70);
  StatusBar_->addWidget(statusPixel_);
  StatusBar_->addWidget(statusHint_, 1);
  // Which picture the active window shows: before its last step, or as it is.
  statusCompare_ = new QLabel;
  statusCompare_->setObjectName("StatusCompare");
  StatusBar_->addPermanentWidget(statusCompare_);
  // The zoom of the active window: a small window's caption cuts it off.
  statusZoom_ = new QLabel;
  statusZoom_->setObjectName("StatusZoom");
  StatusBar_->addPermanentWidget(statusZoom_);
  // A pixel of another window is no pixel of the one in front: the panel
  // waits for the mouse over the newly active window.
  connect(MDIClient_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (window && window->widget() != pixelReportOwner_) {
      statusPixel_->clear();
      pixelReportOwner_ = nullptr;
    }
  });
}

}  // namespace velmora
