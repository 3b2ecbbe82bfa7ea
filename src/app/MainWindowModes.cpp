// Tool modes and the enabling of commands.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/MainWindow.h"
#include "windows/MDIChild.h"
#include "windows/RegionCommands.h"

namespace velmora {
namespace {

const char* const kRegionHint =
    "Click and drag to select a region; click on the label to make a region active.";
const char* const kAreaHint =
    "Click and drag to select an area; click on the label to make an area active.";

// Resource name of the mode's cursor; empty for the standard arrow.
const char* CursorFor(TToolMode mode) {
  switch (mode) {
    case tmZoomIn: return "ZOOMIN";
    case tmZoomOut: return "ZOOMOUT";
    case tmRefWhite: return "CROSSW";
    case tmRefBlack: return "CROSSB";
    case tmRefGray: return "CROSSG";
    case tmSelectRegion: return "CROSSRECT";
    case tmFromImage: return "FROMIMAGE";
    case tmInternalArea:
    case tmExternalArea: return "CROSSA";
    case tmCutFragment: return "CLIPPERS";
    case tmNone: break;
  }
  return "";
}

const char* HintFor(TToolMode mode) {
  switch (mode) {
    case tmZoomIn: return "Click image to zoom in; click and drag to marquee zoom.";
    case tmZoomOut: return "Click image to zoom out.";
    case tmRefWhite:
    case tmRefBlack:
    case tmRefGray:
    case tmSelectRegion: return kRegionHint;
    case tmFromImage: return "Click and drag to select a color region.";
    case tmInternalArea:
    case tmExternalArea: return kAreaHint;
    case tmCutFragment:
      return "Click and drag to select a region to cut; click the left mouse button to "
             "delete the region.";
    case tmNone: break;
  }
  return "";
}

// A group where at most one button is down and all may be up.
void ReleaseGroup(QButtonGroup* group) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

QString TfrmMDIParent::ToolHint() const { return statusHint_->text(); }

void TfrmMDIParent::SetToolMode(TToolMode mode) {
  toolMode_ = mode;
  if (mode < tmRefWhite || mode > tmFromImage)
    ReleaseReferenceButtons();
  else
    ReleaseToolButtons();
  if (ActiveImageWindow()) {
    if (*CursorFor(mode))
      TfrmMDIChild::SetModeCursor(CursorFor(mode));
    else
      TfrmMDIChild::SetStdCursor(Qt::ArrowCursor);
    statusHint_->setText(HintFor(mode));
  }
}

void TfrmMDIParent::ReleaseReferenceButtons() { ReleaseGroup(referenceGroup_); }
void TfrmMDIParent::ReleaseToolButtons() {
  for (QAbstractButton* b : toolGroup_->buttons()) b->setChecked(false);
}

void TfrmMDIParent::PressReferenceButton(QToolButton* button, TToolMode mode) {
  // The pressed button stays down: clicking it again does not lift it.
  button->setChecked(true);
  SetToolMode(mode);
}

// Toolbar tools toggle: a second click lifts the button and ends the tool.
void TfrmMDIParent::ToolButtonClicked(QToolButton* button, TToolMode mode) {
  const bool down = button->isChecked();
  for (QAbstractButton* other : toolGroup_->buttons())
    if (other != button) other->setChecked(false);
  SetToolMode(down ? mode : tmNone);
}

void TfrmMDIParent::tbZoomInClick() { ToolButtonClicked(tbZoomIn_, tmZoomIn); }
void TfrmMDIParent::tbZoomOutClick() { ToolButtonClicked(tbZoomOut_, tmZoomOut); }
void TfrmMDIParent::tbCutFragmentClick() { ToolButtonClicked(tbCutFragment_, tmCutFragment); }
void TfrmMDIParent::tbInternalAreaClick() { ToolButtonClicked(tbInternalArea_, tmInternalArea); }
void TfrmMDIParent::tbExternalAreaClick() { ToolButtonClicked(tbExternalArea_, tmExternalArea); }
void TfrmMDIParent::btWhiteClick() { PressReferenceButton(btWhite_, tmRefWhite); }
void TfrmMDIParent::btBlackClick() { PressReferenceButton(btBlack_, tmRefBlack); }
void TfrmMDIParent::btGrayClick() { PressReferenceButton(btGray_, tmRefGray); }
void TfrmMDIParent::FromImageClick() { PressReferenceButton(bt_FromImage_, tmFromImage); }
void TfrmMDIParent::bt_SelectRegionsClick() {
  PressReferenceButton(bt_SelectRegions_, tmSelectRegion);
}

void TfrmMDIParent::UpdateEnabling() {
  if (!created_) return;
  const bool active = ActiveImageWindow() != nullptr;
  const bool recording = false;  // the example recorder sets this
  mnSaveAs_->setEnabled(active && !recording);
  tbSaveAs_->setEnabled(active && !recording);
  for (QWidget* w : std::initializer_list<QWidget*>{
           tbZoomIn_, tbPrint_, tbPrintAll_, tbZoom1to1_, tbZoomOut_, tbAdjustWindowSize_,
           tbCutFragment_, tbInternalArea_, tbExternalArea_, btStart_, bt_CloseAll_,
           tbInformation_, btTile_, bt_FromImage_, bt_SelectRegions_, btWhite_, btGray_,
           btBlack_})
    w->setEnabled(active);
  mnPrintImage_->setEnabled(active);
  mnPrintAllImages_->setEnabled(active);
  for (QAction* a : {mnCloseImage_, mnZoomIn_, mnZoomOut_, mnZoom1to1_})
    if (a) a->setEnabled(active);
  menuImage_->menuAction()->setEnabled(active);
  menuWindow_->menuAction()->setEnabled(active);
  btNextWindow_->setEnabled(ImageWindowCount() > 1);
  mnShowPlayer_->setEnabled(!active);
  mnShowMaker_->setEnabled(!active);
  const TfrmMDIChild* child = ActiveChild();
  btDeleteAreas_->setEnabled(child && HasAreas(child->Document()));
  cbAuto_->setEnabled(child && CanAutoCorrect(child->Document()));
}

}  // namespace velmora
