// Building the main window's menus, toolbar, lower panel and status bar.
// Every component carries its form name as objectName.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/ToolIcons.h"
#include "collections/CollectionPanel.h"

namespace velmora {
namespace {

TCommandTable* observer = nullptr;  // set while the menus are built

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  observer->Observe(action, name);
  return action;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// A toolbar button that runs a menu item's command chooses that command.
QString CommandOfToolButton(const char* button) {
  static const char* const kShared[][2] = {
      {"tbOpen", "mnOpen"},         {"tbSaveAs", "mnSaveAs"},
      {"tbPrint", "mnPrintImage"},  {"tbPrintAll", "mnPrintAllImages"},
      {"tbZoom1to1", "mnZoom1to1"}, {"tbAdjustWindowSize", "mnAdustWindowSize"},
      {"btTile", "mnTile"},         {"bt_CloseAll", "mnCloseAll"},
  };
  for (const auto& [from, to] : kShared)
    if (qstrcmp(from, button) == 0) return to;
  return button;
}

}  // namespace

void TfrmMDIParent::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  observer = commands_;

  QMenu* file = AddMenu(bar, "mmnFile", "&File");
  connect(AddMenuItem(file, "mnOpen", "&Open image..."), &QAction::triggered, this,
          &TfrmMDIParent::mnOpenClick);
  mnSaveAs_ = AddMenuItem(file, "mnSaveAs", "&Save image as...");
  connect(mnSaveAs_, &QAction::triggered, this, &TfrmMDIParent::mnSaveAsClick);
  file->addSeparator();
  connect(AddMenuItem(file, "mn_OpenPalette", "Open &collection..."), &QAction::triggered, this,
          [this] { palette_->mn_OpenPaletteClick(); });
  connect(AddMenuItem(file, "mn_SavePaletteAs", "Save collection &as..."), &QAction::triggered,
          this, [this] { palette_->mn_SavePaletteAsClick(); });
  file->addSeparator();
  mnPrintImage_ = AddMenuItem(file, "mnPrintImage", "&Print image...");
  mnPrintAllImages_ = AddMenuItem(file, "mnPrintAllImages", "P&rint all images...");
  connect(mnPrintImage_, &QAction::triggered, this, &TfrmMDIParent::mnPrintImageClick);
  connect(mnPrintAllImages_, &QAction::triggered, this, &TfrmMDIParent::mnPrintAllImagesClick);
  file->addSeparator();
  connect(AddMenuItem(file, "mmnOptions", "&Options..."), &QAction::triggered, this,
          &TfrmMDIParent::mmnOptionsClick);
  file->addSeparator();
  connect(AddMenuItem(file, "mnExit", "E&xit"), &QAction::triggered, this,
          &TfrmMDIParent::mnExitClick);

  menuImage_ = AddMenu(bar, "mmnImage", "&Image");
  connect(AddMenuItem(menuImage_, "mnImageResize", "&Resize..."), &QAction::triggered, this,
          &TfrmMDIParent::mnImageResizeClick);
  connect(AddMenuItem(menuImage_, "mnResolution", "R&esolution..."), &QAction::triggered, this,
          &TfrmMDIParent::mnResolutionClick);
  QMenu* rotate = menuImage_->addMenu("R&otate (CW)");
  rotate->setObjectName("mnRotate");
  rotate->menuAction()->setObjectName("mnRotate");
  connect(AddMenuItem(rotate, "mnRotate90", QString::fromUtf8("&90\u00B0")), &QAction::triggered,
          this, &TfrmMDIParent::mnRotate90Click);
  connect(AddMenuItem(rotate, "mnRotate180", QString::fromUtf8("&180\u00B0")),
          &QAction::triggered, this, &TfrmMDIParent::mnRotate180Click);
  connect(AddMenuItem(rotate, "mnRotate270", QString::fromUtf8("&270\u00B0")),
          &QAction::triggered, this, &TfrmMDIParent::mnRotate270Click);
  connect(AddMenuItem(menuImage_, "mnConvertToGray", "&Convert to Grayscale"),
          &QAction::triggered, this, &TfrmMDIParent::mnConvertToGrayClick);
  menuImage_->addSeparator();
  connect(AddMenuItem(menuImage_, "mnPanorama", "&Panorama..."), &QAction::triggered, this,
          &TfrmMDIParent::mnPanoramaClick);

  menuWindow_ = AddMenu(bar, "mmnWindow", "&Window");
  connect(AddMenuItem(menuWindow_, "mnTile", "&Tile"), &QAction::triggered, this,
          &TfrmMDIParent::mnTileClick);
  connect(AddMenuItem(menuWindow_, "mnCascade", "&Cascade"), &QAction::triggered, this,
          &TfrmMDIParent::mnCascadeClick);
  connect(AddMenuItem(menuWindow_, "mnCloseAll", "C&lose all"), &QAction::triggered, this,
          &TfrmMDIParent::mnCloseAllClick);
  connect(AddMenuItem(menuWindow_, "mnAdustWindowSize", "A&djust window size"),
          &QAction::triggered, this, &TfrmMDIParent::mnAdustWindowSizeClick);
  menuWindow_->addSeparator();
  windowList_ = new QActionGroup(this);
  windowList_->setExclusive(true);
  connect(menuWindow_, &QMenu::aboutToShow, this, &TfrmMDIParent::UpdateWindowList);

  QMenu* examples = AddMenu(bar, "mmnExamples", "&Examples");
  static const char* const kExampleCaptions[] = {
      "1. Automatic color correction",
      "2. Correction of a grass color",
      "3. Color correction in a single color style",
      "4. Use of a reference color for color and brightness correction",
      "5. Concentration to the main object",
      "6. Use of a reference white for contrast expansion",
      "7. Use of a reference white to remove background from incandescent lamps",
      "8. Brightness expansion and automatic color correction",
      "9. Can of coffee",
      "10. Brightness expansion and background elimination",
      "11. Layer filling and transfer",
      "12. Simultaneous printing of all images",
      "13. Use of collection colors",
      "14. Brightness expansion by means of a collection color; background elimination; layer "
      "correction",
      "15. Use of a collection color for brightness and color correction; layer correction",
      "16. Panorama",
  };
  for (int n = 1; n <= 16; ++n) {
    const QByteArray name = "mnExample" + QByteArray::number(n);
    QAction* item = AddMenuItem(examples, name.constData(), kExampleCaptions[n - 1]);
    connect(item, &QAction::triggered, this, [this, n] { emit RunExampleRequested(n); });
  }
  examples->addSeparator();
  mnShowPlayer_ = AddMenuItem(examples, "mnShowPlayer", "&Play Example...");
  mnShowMaker_ = AddMenuItem(examples, "mnShowMaker", "&Make Example...");
  connect(mnShowPlayer_, &QAction::triggered, this, &TfrmMDIParent::ShowPlayerRequested);
  connect(mnShowMaker_, &QAction::triggered, this, &TfrmMDIParent::ShowMakerRequested);

  QMenu* help = AddMenu(bar, "mmnHelp", "&Help");
  connect(AddMenuItem(help, "mnContents", "&Contents"), &QAction::triggered, this,
          &TfrmMDIParent::mnContentsClick);
  connect(AddMenuItem(help, "mnYourfirststep", "&Your first step"), &QAction::triggered, this,
          &TfrmMDIParent::mnYourfirststepClick);
  connect(AddMenuItem(help, "mnNewDevelopments", "&Our developments"), &QAction::triggered,
          this, &TfrmMDIParent::mnNewDevelopmentsClick);
  mnOurDealers_ = AddMenuItem(help, "mnOurDealers", "Our &dealers");
  mnOurDealers_->setVisible(false);
  connect(mnOurDealers_, &QAction::triggered, this, &TfrmMDIParent::mnOurDealersClick);
  connect(AddMenuItem(help, "mnOrderingInformation", "Ordering &Information"),
          &QAction::triggered, this, &TfrmMDIParent::mnOrderingInformationClick);
  connect(AddMenuItem(help, "mnTechnicalSupport", "&Technical Support"), &QAction::triggered,
          this, &TfrmMDIParent::mnTechnicalSupportClick);
  help->addSeparator();
  connect(AddMenuItem(help, "mnAbout", "&About..."), &QAction::triggered, this,
          &TfrmMDIParent::mnAboutClick);
  observer = nullptr;
}

QWidget* TfrmMDIParent::InformationButton() const { return tbInformation_; }

void TfrmMDIParent::SetNoteUser(TNoteUser user, bool active) {
  noteUsers_ = active ? (noteUsers_ | user) : (noteUsers_ & ~user);
  if (auto* panel = findChild<QWidget*>("PanelShowNote")) panel->setVisible(noteUsers_ != 0);
}

void TfrmMDIParent::ShowNote(const QString& text) { lbShowNote_->setText(text); }

void TfrmMDIParent::CreateToolBar() {
  auto* bar = new QToolBar("Tools", this);
  bar->setObjectName("ToolBar");
  bar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, bar);
  bar->setIconSize(QSize(24, 24));
  // Icons with the hints as tooltips; the words stay as the buttons' text
  // for screen readers.
  auto add = [&](const char* name, const QString& hint, const QString& text, bool checkable,
                 TToolIcon icon) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(text);
    button->setAccessibleName(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setIcon(ToolIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(button);
    commands_->Observe(button, CommandOfToolButton(name), TCommandSource::ToolBar);
    return button;
  };

  using I = TToolIcon;
  tbOpen_ = add("tbOpen", "Open image", "Open", false, I::Open);
  tbSaveAs_ = add("tbSaveAs", "Save image as", "Save", false, I::SaveAs);
  tbPrint_ = add("tbPrint", "Print active image", "Print", false, I::Print);
  tbPrintAll_ = add("tbPrintAll", "Print all images", "Print all", false, I::PrintAll);
  bar->addSeparator();
  tbZoomIn_ = add("tbZoomIn", "Zoom In", "Zoom +", true, I::ZoomIn);
  tbZoomOut_ = add("tbZoomOut", "Zoom Out", "Zoom \u2212", true, I::ZoomOut);
  tbZoom1to1_ = add("tbZoom1to1", "Set image scale to 1:1", "1:1", false, I::Zoom1to1);
  tbAdjustWindowSize_ = add("tbAdjustWindowSize", "Adjust window size", "Adjust window size",
                            false, I::AdjustWindowSize);
  bar->addSeparator();
  tbInternalArea_ = add("tbInternalArea", "Internal Area", "Inside", true, I::InternalArea);
  tbExternalArea_ = add("tbExternalArea", "External Area", "Outside", true, I::ExternalArea);
  btDeleteAreas_ = add("btDeleteAreas", "Delete all areas", "No areas", false, I::DeleteAreas);
  tbCutFragment_ = add("tbCutFragment", "Cut fragment", "Cut", true, I::CutFragment);
  bar->addSeparator();
  tbInformation_ = add("tbInformation", "Image information", "Info", false, I::Information);
  btTile_ = add("btTile", "Arrange images side by side", "Tile", false, I::Tile);
  btNextWindow_ = add("btNextWindow", "Bring another window to front", "Next", false,
                      I::NextWindow);
  bt_CloseAll_ = add("bt_CloseAll", "Close all images", "Close all", false, I::CloseAll);

  toolGroup_ = new QButtonGroup(this);
  toolGroup_->setObjectName("ToolButtonGroup");
  toolGroup_->setExclusive(false);  // exclusivity kept by hand: a tool may be lifted
  for (QToolButton* b : {tbZoomIn_, tbZoomOut_, tbCutFragment_, tbInternalArea_, tbExternalArea_})
    toolGroup_->addButton(b);

  connect(tbOpen_, &QToolButton::clicked, this, &TfrmMDIParent::mnOpenClick);
  connect(tbSaveAs_, &QToolButton::clicked, this, &TfrmMDIParent::mnSaveAsClick);
  connect(tbPrint_, &QToolButton::clicked, this, &TfrmMDIParent::mnPrintImageClick);
  connect(tbPrintAll_, &QToolButton::clicked, this, &TfrmMDIParent::mnPrintAllImagesClick);
  connect(tbZoomIn_, &QToolButton::clicked, this, &TfrmMDIParent::tbZoomInClick);
  connect(tbZoomOut_, &QToolButton::clicked, this, &TfrmMDIParent::tbZoomOutClick);
  connect(tbCutFragment_, &QToolButton::clicked, this, &TfrmMDIParent::tbCutFragmentClick);
  connect(tbInternalArea_, &QToolButton::clicked, this, &TfrmMDIParent::tbInternalAreaClick);
  connect(tbExternalArea_, &QToolButton::clicked, this, &TfrmMDIParent::tbExternalAreaClick);
  connect(tbZoom1to1_, &QToolButton::clicked, this, &TfrmMDIParent::tbZoom1to1Click);
  connect(tbAdjustWindowSize_, &QToolButton::clicked, this,
          &TfrmMDIParent::mnAdustWindowSizeClick);
  connect(tbInformation_, &QToolButton::clicked, this, &TfrmMDIParent::tbInformationClick);
  connect(btTile_, &QToolButton::clicked, this, &TfrmMDIParent::mnTileClick);
  connect(btDeleteAreas_, &QToolButton::clicked, this, &TfrmMDIParent::btDelAreasClick);
  connect(btNextWindow_, &QToolButton::clicked, this, &TfrmMDIParent::btNextWindowClick);
  connect(bt_CloseAll_, &QToolButton::clicked, this, &TfrmMDIParent::mnCloseAllClick);
}

QToolButton* TfrmMDIParent::AddReferenceButton(const char* name, const QString& caption,
                                               const QString& hint) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setCheckable(true);
  button->setMinimumWidth(28);
  referenceGroup_->addButton(button);
  commands_->Observe(button, name, TCommandSource::Button);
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
  // tools and the collection.
  LowPanel_ = new QWidget;
  LowPanel_->setObjectName("LowPanel");
  auto* rows = new QVBoxLayout(LowPanel_);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(4);
  auto* row = new QHBoxLayout;
  auto* colours = new QHBoxLayout;
  rows->addLayout(row);
  rows->addLayout(colours);

  referenceGroup_ = new QButtonGroup(this);
  referenceGroup_->setObjectName("ReferenceButtonGroup");
  referenceGroup_->setExclusive(true);
  btWhite_ = AddReferenceButton("btWhite", "W", "Reference White");
  btBlack_ = AddReferenceButton("btBlack", "B", "Reference Black");
  btGray_ = AddReferenceButton("btGray", "G", "Reference Gray");
  bt_FromImage_ = AddReferenceButton("bt_FromImage", "From image", "Get color from image");
  bt_SelectRegions_ = AddReferenceButton("bt_SelectRegions", "Regions", "Select regions");
  connect(btWhite_, &QToolButton::clicked, this, &TfrmMDIParent::btWhiteClick);
  connect(btBlack_, &QToolButton::clicked, this, &TfrmMDIParent::btBlackClick);
  connect(btGray_, &QToolButton::clicked, this, &TfrmMDIParent::btGrayClick);
  connect(bt_FromImage_, &QToolButton::clicked, this, &TfrmMDIParent::FromImageClick);
  connect(bt_SelectRegions_, &QToolButton::clicked, this,
          &TfrmMDIParent::bt_SelectRegionsClick);

  cbAuto_ = new QCheckBox("Auto");
  cbAuto_->setObjectName("cbAuto");
  btStart_ = new QPushButton("Start");
  btStart_->setObjectName("btStart");
  btStart_->setToolTip("Start processing");
  commands_->Observe(btStart_, "btStart", TCommandSource::Button);
  connect(btStart_, &QPushButton::clicked, this, &TfrmMDIParent::btStartClick);

  CreateSettingControls(row);
  row->addStretch(1);
  row->addWidget(btStart_);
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
  // The zoom of the active window: a small window's caption cuts it off.
  statusZoom_ = new QLabel;
  statusZoom_->setObjectName("StatusZoom");
  StatusBar_->addPermanentWidget(statusZoom_);
}

}  // namespace velmora
