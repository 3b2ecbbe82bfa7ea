// Tool modes and the state that enables the commands.

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "windows/MDIChild.h"
#include "windows/RegionCommands.h"
#include "windows/ZoomMath.h"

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

void SetPanelText(QLabel* panel, const QString& text) {
  if (panel->text() != text) panel->setText(text);
}

// A group where at most one button is down and all may be up.
void ReleaseGroup(QButtonGroup* group) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

QString TfrmMDIParent::ToolHint() const { return statusHint_->text(); }
QString TfrmMDIParent::PixelReport() const { return statusPixel_->text(); }
QString TfrmMDIParent::ZoomReport() const { return statusZoom_->text(); }

// The enabling update runs after nearly every event; it must change a
// panel only when its text changes. Clearing a label re-lays out the status
// bar even when it is empty, and that layout request is an event which
// ran the update again: a loop that kept a core busy while idle.
void TfrmMDIParent::UpdateStatusPanels() {
  const TfrmMDIChild* child = ActiveChild();
  SetPanelText(statusCompare_, ComparisonReport());
  SetPanelText(statusPixel_, child ? statusPixel_->text() : QString());
  SetPanelText(statusHint_, child ? QString(HintFor(toolMode_)) : QString());
  SetPanelText(statusZoom_,
               child ? "Zoom " + QString::fromStdString(ZoomText(child->Zoom())) : QString());
}

void TfrmMDIParent::UpdateWindowList() {
  for (QAction* item : windowList_->actions()) {
    windowList_->removeAction(item);
    delete item;
  }
  const QList<QMdiSubWindow*> windows = MDIClient_->subWindowList();
  for (int i = 0; i < windows.size(); ++i) {
    const QString number = i < 9 ? QString("&%1 ").arg(i + 1) : QString("%1 ").arg(i + 1);
    const auto* child = qobject_cast<const TfrmMDIChild*>(windows[i]->widget());
    QAction* item = menuWindow_->addAction(
        number + (child ? child->ShownCaption() : windows[i]->windowTitle()));
    item->setObjectName(QString("mnWindow%1").arg(i + 1));
    item->setCheckable(true);
    item->setChecked(windows[i] == ActiveImageWindow());
    windowList_->addAction(item);
    commands_->Observe(item);
    connect(item, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(windows[i])] {
      if (sub) MDIClient_->setActiveSubWindow(sub);
    });
  }
}

// The buttons always show the mode in force: its own button down, every
// other tool and reference button up.
void TfrmMDIParent::SetToolMode(TToolMode mode) {
  toolMode_ = mode;
  ReleaseReferenceButtons();
  ReleaseToolButtons();
  if (QToolButton* button = ButtonOf(mode)) button->setChecked(true);
  if (ActiveImageWindow()) {
    if (*CursorFor(mode))
      TfrmMDIChild::SetModeCursor(CursorFor(mode));
    else
      TfrmMDIChild::SetStdCursor(Qt::ArrowCursor);
    statusHint_->setText(HintFor(mode));
  }
}

QToolButton* TfrmMDIParent::ButtonOf(TToolMode mode) const {
  switch (mode) {
    case tmZoomIn: return tbZoomIn_;
    case tmZoomOut: return tbZoomOut_;
    case tmRefWhite: return btWhite_;
    case tmRefBlack: return btBlack_;
    case tmRefGray: return btGray_;
    case tmSelectRegion: return bt_SelectRegions_;
    case tmFromImage: return bt_FromImage_;
    case tmInternalArea: return tbInternalArea_;
    case tmExternalArea: return tbExternalArea_;
    case tmCutFragment: return tbCutFragment_;
    case tmNone: break;
  }
  return nullptr;
}

void TfrmMDIParent::ReleaseReferenceButtons() { ReleaseGroup(referenceGroup_); }
void TfrmMDIParent::ReleaseToolButtons() {
  for (QAbstractButton* b : toolGroup_->buttons()) b->setChecked(false);
}

// The pressed button stays down: clicking it again does not lift it.
void TfrmMDIParent::PressReferenceButton(QToolButton*, TToolMode mode) { SetToolMode(mode); }

// Toolbar tools toggle: a second click lifts the button and ends the tool.
void TfrmMDIParent::ToolButtonClicked(QToolButton* button, TToolMode mode) {
  SetToolMode(button->isChecked() ? mode : tmNone);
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

void TfrmMDIParent::SetRecordingExample(bool on) {
  recordingExample_ = on;
  UpdateEnabling();
}

TCommandState TfrmMDIParent::CommandState() const {
  const TfrmMDIChild* child = ActiveChild();
  TCommandState state;
  state.imageWindows = ImageWindowCount();
  state.windowActive = ActiveImageWindow() != nullptr;
  state.activeHasAreas = child && HasAreas(child->Document());
  state.activeCanAutoCorrect = child && CanAutoCorrect(child->Document());
  state.recording = recordingExample_;
  state.activeCanUndo = child && child->History().CanUndo();
  state.activeCanRedo = child && child->History().CanRedo();
  return state;
}

void TfrmMDIParent::UpdateEnabling() {
  if (!created_) return;
  commands_->UpdateEnabling(CommandState());
  UpdateHistoryCommands();
  UpdateStatusPanels();
}

}  // namespace velmora
