// The commands of the main window: one row each, and the menus and the
// toolbar that show them.

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/ToolIcons.h"
#include "collections/CollectionPanel.h"

namespace velmora {
namespace {

using namespace rules;
using I = TToolIcon;
// Where a command's button lives: on the toolbar, or as a button of the lower panel. Tool uses the
// first; Reference and Push use the second.
constexpr TCommandSource kToolBar = TCommandSource::ToolBar;
constexpr TCommandSource kPanel = TCommandSource::Button;

// The desktop's keys for a standard command; where the platform's scheme
// has none (a few lack Save As or Quit), the usual key of Linux desktops.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* usual) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  // The fallback is added only when the platform gives no binding at all. Where the platform has
  // its own keys, `usual` is ignored, so the key can differ from desktop to desktop.
  if (keys.isEmpty()) keys << QKeySequence(usual);
  return keys;
}

// A toolbar button: an icon with the hint as its tooltip.
TCommandButton Tool(const char* name, const QString& hint, const QString& text, TToolIcon icon,
                    bool checkable = false) {
  // checkable defaults to false. Only the tool-mode buttons of AddToolCommands and the
  // before/after button pass true.
  return {name, hint, text, kToolBar, ToolIcon(icon), checkable};
}

// A reference button of the lower panel: its letter or word, held down
// while its tool is in force.
TCommandButton Reference(const char* name, const QString& hint, const QString& text) {
  // Reference buttons have text and no icon, and they are always checkable.
  return {name, hint, text, kPanel, {}, true};
}

// A plain push button of the lower panel: text only, never checkable.
TCommandButton Push(const char* name, const QString& hint, const QString& text) {
  return {name, hint, text, kPanel, {}, false, true};
}

// Entry n - 1 is the menu caption of example n. AddExampleCommands indexes this array with every n
// from 1 to kExampleCount.
const char* const kExampleCaptions[] = {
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
// Must equal the number of entries in kExampleCaptions, because captions are read by index up to
// this count.
constexpr int kExampleCount = 16;

// For example, 3 gives "mnExample3". MenuLayout and AddExampleCommands both build names with it,
// so the menu items and the rows match by name.
std::string ExampleItem(int number) { return "mnExample" + std::to_string(number); }

// Each entry gives a menu's name, its caption, its items by row name (kSeparator for a line), and,
// where given, the rule that enables the menu. Every name listed here must already be a row when
// BuildMenus runs.
std::vector<TMenuLayout> MenuLayout() {
  std::vector<std::string> examples;
  for (int n = 1; n <= kExampleCount; ++n) examples.push_back(ExampleItem(n));
  // The Examples menu: the 16 numbered examples, a separator, then the player and maker items.
  examples.insert(examples.end(), {kSeparator, "mnShowPlayer", "mnShowMaker"});
  return {
      {"mmnFile",
       "&File",
       {"mnOpen", "mnSaveAs", "mnCloseImage", kSeparator, "mn_OpenPalette", "mn_SavePaletteAs",
        kSeparator, "mnPrintImage", "mnPrintAllImages", kSeparator, "mmnOptions", kSeparator,
        "mnExit"}},
      {"mmnImage",
       "&Image",
       {"mnImageResize", "mnResolution", "mnRotate", "mnConvertToGray", kSeparator,
        "mnPanorama"},
       WindowActive},
      {"mnRotate",
       "R&otate (CW)",
       {"mnRotate90", "mnRotate180", "mnRotate270"},
       Always,
       true},
      // The open windows follow, listed when the menu opens.
      {"mmnWindow",
       "&Window",
       {"mnTile", "mnCascade", "mnCloseAll", "mnAdustWindowSize", kSeparator, "mnZoomIn",
        "mnZoomOut", "mnZoom1to1", kSeparator},
       WindowActive},
      {"mmnExamples", "&Examples", examples},
      {"mmnHelp",
       "&Help",
       {"mnContents", "mnYourfirststep", "mnNewDevelopments", "mnOurDealers",
        "mnOrderingInformation", "mnTechnicalSupport", kSeparator, "mnAbout"}},
      // Last, so that no menu an example clicks moves.
      {"mmnEdit", "&Edit", {"mnUndo", "mnRedo", kSeparator, "mnBeforeAfter"}, WindowActive},
  };
}

// Names here are the button names given to Tool(), not row names. For example, "btTile" is the
// button of row "mnTile", and "bt_CloseAll" is the button of "mnCloseAll".
const std::vector<const char*> kToolBarLayout = {
    "tbOpen",         "tbSaveAs",       "tbPrint",       "tbPrintAll",    kSeparator,
    "tbZoomIn",       "tbZoomOut",      "tbZoom1to1",    "tbAdjustWindowSize", kSeparator,
    "tbInternalArea", "tbExternalArea", "btDeleteAreas", "tbCutFragment", kSeparator,
    "tbInformation",  "btTile",         "btNextWindow",  "bt_CloseAll",   kSeparator,
    // After the last button, so that no button an example clicks moves.
    "tbUndo",         "tbRedo",         "tbBeforeAfter"};

// Redo answers the keys of every desktop's habit.
QList<QKeySequence> RedoKeys() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
  // Ctrl+Shift+Z and Ctrl+Y are each added only when the platform's list lacks them, so no
  // sequence is bound twice to Redo.
  for (const QKeySequence& usual :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (!keys.contains(usual)) keys << usual;
  return keys;
}

}  // namespace

// Each row reads: the item name, the menu caption, the shortcut keys, the button ({} for none),
// the rule that enables it, and the handler run when it is chosen.
void TfrmMDIParent::AddFileCommands() {
  TCommandTable& t = *commands_;
  t.Add({"mnOpen", "&Open image...", StandardKeys(QKeySequence::Open, "Ctrl+O"),
         Tool("tbOpen", "Open image", "Open", I::Open), Always, [this] { mnOpenClick(); }});
  // There is no plain Save: its key saves as well.
  t.Add({"mnSaveAs", "&Save image as...",
         StandardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S") +
             StandardKeys(QKeySequence::Save, "Ctrl+S"),
         Tool("tbSaveAs", "Save image as", "Save", I::SaveAs), WindowActiveNotRecording,
         [this] { mnSaveAsClick(); }});
  // Close image has a key and no button, so it is reached only from the File menu or Ctrl+W.
  t.Add({"mnCloseImage", "&Close image", StandardKeys(QKeySequence::Close, "Ctrl+W"), {},
         WindowActive, [this] { mnCloseImageClick(); }});
  // The collection rows call into palette_ when chosen, not when added. In FormCreate,
  // CreateCommands runs before the lower panel and its collection are created.
  t.Add({"mn_OpenPalette", "Open &collection...", {}, {}, Always,
         [this] { palette_->mn_OpenPaletteClick(); }});
  t.Add({"mn_SavePaletteAs", "Save collection &as...", {}, {}, Always,
         [this] { palette_->mn_SavePaletteAsClick(); }});
  t.Add({"mnPrintImage", "&Print image...", StandardKeys(QKeySequence::Print, "Ctrl+P"),
         Tool("tbPrint", "Print active image", "Print", I::Print), WindowActive,
         [this] { mnPrintImageClick(); }});
  t.Add({"mnPrintAllImages", "P&rint all images...", {},
         Tool("tbPrintAll", "Print all images", "Print all", I::PrintAll), WindowActive,
         [this] { mnPrintAllImagesClick(); }});
  t.Add({"mmnOptions", "&Options...", {}, {}, Always, [this] { mmnOptionsClick(); }});
  t.Add({"mnExit", "E&xit", StandardKeys(QKeySequence::Quit, "Ctrl+Q"), {}, Always,
         [this] { mnExitClick(); }});
}

// Every row here is Always. The Image menu's layout entry is the one that carries WindowActive.
void TfrmMDIParent::AddImageCommands() {
  TCommandTable& t = *commands_;
  t.Add({"mnImageResize", "&Resize...", {}, {}, Always, [this] { mnImageResizeClick(); }});
  t.Add({"mnResolution", "R&esolution...", {}, {}, Always, [this] { mnResolutionClick(); }});
  // The caption is the angle with a degree sign; & marks the menu's access letter.
  t.Add({"mnRotate90", QString::fromUtf8("&90\u00B0"), {}, {}, Always,
         [this] { mnRotate90Click(); }});
  t.Add({"mnRotate180", QString::fromUtf8("&180\u00B0"), {}, {}, Always,
         [this] { mnRotate180Click(); }});
  t.Add({"mnRotate270", QString::fromUtf8("&270\u00B0"), {}, {}, Always,
         [this] { mnRotate270Click(); }});
  t.Add({"mnConvertToGray", "&Convert to Grayscale", {}, {}, Always,
         [this] { mnConvertToGrayClick(); }});
  t.Add({"mnPanorama", "&Panorama...", {}, {}, Always, [this] { mnPanoramaClick(); }});
}

void TfrmMDIParent::AddWindowCommands() {
  TCommandTable& t = *commands_;
  // The row is "mnTile" but its toolbar button is "btTile", the name kToolBarLayout lists.
  t.Add({"mnTile", "&Tile", {}, Tool("btTile", "Arrange images side by side", "Tile", I::Tile),
         WindowActive, [this] { mnTileClick(); }});
  t.Add({"mnCascade", "&Cascade", {}, {}, Always, [this] { mnCascadeClick(); }});
  t.Add({"mnCloseAll", "C&lose all", {},
         Tool("bt_CloseAll", "Close all images", "Close all", I::CloseAll), WindowActive,
         [this] { mnCloseAllClick(); }});
  t.Add({"mnAdustWindowSize", "A&djust window size", {},
         Tool("tbAdjustWindowSize", "Adjust window size", "Adjust window size",
              I::AdjustWindowSize),
         WindowActive, [this] { mnAdustWindowSizeClick(); }});
  // Ctrl+= is where most keyboards have Ctrl++ without Shift.
  t.Add({"mnZoomIn", "Zoom &In",
         StandardKeys(QKeySequence::ZoomIn, "Ctrl++") << QKeySequence(Qt::CTRL | Qt::Key_Equal),
         {}, WindowActive, [this] { ZoomActiveWindow(true); }});
  t.Add({"mnZoomOut", "Zoom &Out", StandardKeys(QKeySequence::ZoomOut, "Ctrl+-"), {},
         WindowActive, [this] { ZoomActiveWindow(false); }});
  // A fixed key, with no standard binding behind it.
  t.Add({"mnZoom1to1", "Image scale &1:1", {QKeySequence(Qt::CTRL | Qt::Key_1)},
         Tool("tbZoom1to1", "Set image scale to 1:1", "1:1", I::Zoom1to1), WindowActive,
         [this] { tbZoom1to1Click(); }});
  // No caption and no keys: this row shows only as a toolbar button. It is enabled only while
  // SeveralWindows holds.
  t.Add({"btNextWindow", {}, {},
         Tool("btNextWindow", "Bring another window to front", "Next", I::NextWindow),
         SeveralWindows, [this] { btNextWindowClick(); }});
  // Like btNextWindow, Info exists only on the toolbar.
  t.Add({"tbInformation", {}, {},
         Tool("tbInformation", "Image information", "Info", I::Information), WindowActive,
         [this] { tbInformationClick(); }});
}

// The tools of the toolbar and the reference buttons set the tool mode.
void TfrmMDIParent::AddToolCommands() {
  TCommandTable& t = *commands_;
  // The helper captures the table by reference and is used only inside this call. Each stored
  // handler captures `this` and the member pointer by value, because the row outlives this
  // function.
  const auto tool = [&](const char* name, const QString& hint, const QString& text, TToolIcon icon,
                        void (TfrmMDIParent::*click)()) {
    // Every tool-mode row is a checkable toolbar button enabled while a window is active.
    // CreateToolBar gathers these buttons into toolGroup_.
    t.Add({name, {}, {}, Tool(name, hint, text, icon, true), WindowActive,
           [this, click] { (this->*click)(); }});
  };
  tool("tbZoomIn", "Zoom In", "Zoom +", I::ZoomIn, &TfrmMDIParent::tbZoomInClick);
  // The button text uses a true minus sign.
  tool("tbZoomOut", "Zoom Out", "Zoom \u2212", I::ZoomOut, &TfrmMDIParent::tbZoomOutClick);
  tool("tbInternalArea", "Internal Area", "Inside", I::InternalArea,
       &TfrmMDIParent::tbInternalAreaClick);
  tool("tbExternalArea", "External Area", "Outside", I::ExternalArea,
       &TfrmMDIParent::tbExternalAreaClick);
  tool("tbCutFragment", "Cut fragment", "Cut", I::CutFragment,
       &TfrmMDIParent::tbCutFragmentClick);
  // Delete areas is a plain button, not a tool. It is not in toolGroup_, and it is enabled only
  // while the active picture has areas.
  t.Add({"btDeleteAreas", {}, {},
         Tool("btDeleteAreas", "Delete all areas", "No areas", I::DeleteAreas), ActiveHasAreas,
         [this] { btDelAreasClick(); }});

  const auto reference = [&](const char* name, const QString& hint, const QString& text,
                             void (TfrmMDIParent::*click)()) {
    // Same shape as the tool helper, but the button goes to the lower panel and carries text
    // instead of an icon.
    t.Add({name, {}, {}, Reference(name, hint, text), WindowActive,
           [this, click] { (this->*click)(); }});
  };
  reference("btWhite", "Reference White", "W", &TfrmMDIParent::btWhiteClick);
  reference("btBlack", "Reference Black", "B", &TfrmMDIParent::btBlackClick);
  reference("btGray", "Reference Gray", "G", &TfrmMDIParent::btGrayClick);
  reference("bt_FromImage", "Get color from image", "From image", &TfrmMDIParent::FromImageClick);
  reference("bt_SelectRegions", "Select regions", "Regions",
            &TfrmMDIParent::bt_SelectRegionsClick);
}

void TfrmMDIParent::AddPanelCommands() {
  TCommandTable& t = *commands_;
  // Start and More are push buttons of the lower panel. Only Start needs an active window.
  t.Add({"btStart", {}, {}, Push("btStart", "Start processing", "Start"), WindowActive,
         [this] { btStartClick(); }});
  t.Add({"bt_Parameters", {}, {},
         Push("bt_Parameters", "Show/hide color correction parameters", "More"), Always,
         [this] { bt_ParametersClick(); }});
}

void TfrmMDIParent::AddExampleCommands() {
  TCommandTable& t = *commands_;
  // n is captured by value, so each item emits its own number. For n = 16 the row is "mnExample16"
  // with the caption "16. Panorama".
  for (int n = 1; n <= kExampleCount; ++n)
    t.Add({ExampleItem(n), kExampleCaptions[n - 1], {}, {}, Always,
           [this, n] { emit RunExampleRequested(n); }});
  // Playing and making examples are enabled only when no window is active. The work itself is done
  // by whatever connects to these signals.
  t.Add({"mnShowPlayer", "&Play Example...", {}, {}, NoWindowActive,
         [this] { emit ShowPlayerRequested(); }});
  t.Add({"mnShowMaker", "&Make Example...", {}, {}, NoWindowActive,
         [this] { emit ShowMakerRequested(); }});
}

// Undo and Redo name their step in their captions and hints as the active
// picture's history changes (UpdateHistoryCommands).
void TfrmMDIParent::AddEditCommands() {
  TCommandTable& t = *commands_;
  // The caption starts as kUndoCaption; UpdateHistoryCommands later names the step.
  t.Add({"mnUndo", kUndoCaption, StandardKeys(QKeySequence::Undo, "Ctrl+Z"),
         Tool("tbUndo", "Undo", "Undo", I::Undo), ActiveCanUndo, [this] { mnUndoClick(); }});
  t.Add({"mnRedo", kRedoCaption, RedoKeys(), Tool("tbRedo", "Redo", "Redo", I::Redo),
         ActiveCanRedo, [this] { mnRedoClick(); }});
  // Built as a named row because `checkable` is not among the braced fields. Tool's own true makes
  // the toolbar button checkable too.
  TCommandRow before{"mnBeforeAfter", "Show &before the last step", {},
                     Tool("tbBeforeAfter", kBeforeAfterHint, "Before", I::BeforeAfter, true),
                     ActiveCanUndo, [this] { mnBeforeAfterClick(); }};
  before.checkable = true;
  t.Add(std::move(before));
}

void TfrmMDIParent::AddHelpCommands() {
  TCommandTable& t = *commands_;
  t.Add({"mnContents", "&Contents", StandardKeys(QKeySequence::HelpContents, "F1"), {}, Always,
         [this] { mnContentsClick(); }});
  t.Add({"mnYourfirststep", "&Your first step", {}, {}, Always,
         [this] { mnYourfirststepClick(); }});
  t.Add({"mnNewDevelopments", "&Our developments", {}, {}, Always,
         [this] { mnNewDevelopmentsClick(); }});
  // Built as a named row so that `visible` can be cleared before Add takes it.
  TCommandRow dealers{"mnOurDealers", "Our &dealers", {}, {}, Always,
                      [this] { mnOurDealersClick(); }};
  dealers.visible = false;
  t.Add(std::move(dealers));
  t.Add({"mnOrderingInformation", "Ordering &Information", {}, {}, Always,
         [this] { mnOrderingInformationClick(); }});
  t.Add({"mnTechnicalSupport", "&Technical Support", {}, {}, Always,
         [this] { mnTechnicalSupportClick(); }});
  t.Add({"mnAbout", "&About...", {}, {}, Always, [this] { mnAboutClick(); }});
}

// All rows must be added before BuildMenus, because MenuLayout names them. The menus' order comes
// from MenuLayout, not from the order of the Add calls.
void TfrmMDIParent::CreateCommands() {
  commands_ = new TCommandTable(this);
  AddFileCommands();
  AddImageCommands();
  AddWindowCommands();
  AddToolCommands();
  AddPanelCommands();
  AddExampleCommands();
  AddHelpCommands();
  AddEditCommands();
  menuBar()->setObjectName("MainMenu");
  commands_->BuildMenus(menuBar(), MenuLayout());
  // Menu("mmnWindow") can only be looked up after BuildMenus has made it.
  menuWindow_ = commands_->Menu("mmnWindow");
  // An exclusive group lets at most one window item be checked. UpdateWindowList refills it each
  // time the menu opens, so the list is current without following window changes.
  windowList_ = new QActionGroup(this);
  windowList_->setExclusive(true);
  connect(menuWindow_, &QMenu::aboutToShow, this, &TfrmMDIParent::UpdateWindowList);
}

QToolButton* TfrmMDIParent::ToolBarButton(const char* name) const {
  // Yields nullptr when no button has this name or it is not a QToolButton.
  return qobject_cast<QToolButton*>(commands_->Button(name));
}

// Relies on CreateCommands having run first, since BuildToolBar places the rows' buttons by the
// names in kToolBarLayout.
void TfrmMDIParent::CreateToolBar() {
  auto* bar = new QToolBar("Tools", this);
  bar->setObjectName("ToolBar");
  bar->setMovable(false);
  addToolBar(Qt::TopToolBarArea, bar);
  bar->setIconSize(QSize(24, 24));
  commands_->BuildToolBar(bar, kToolBarLayout);
  tbZoomIn_ = ToolBarButton("tbZoomIn");
  tbZoomOut_ = ToolBarButton("tbZoomOut");
  tbCutFragment_ = ToolBarButton("tbCutFragment");
  tbInternalArea_ = ToolBarButton("tbInternalArea");
  tbExternalArea_ = ToolBarButton("tbExternalArea");
  tbInformation_ = ToolBarButton("tbInformation");
  // Only the five tool-mode buttons join the group. tbInformation_ is fetched for other uses and
  // stays outside it.
  toolGroup_ = new QButtonGroup(this);
  toolGroup_->setObjectName("ToolButtonGroup");
  toolGroup_->setExclusive(false);  // exclusivity kept by hand: a tool may be lifted
  for (QToolButton* b : {tbZoomIn_, tbZoomOut_, tbCutFragment_, tbInternalArea_, tbExternalArea_})
    toolGroup_->addButton(b);
}

}  // namespace velmora
