// Window management, help and the boxes of the main window.

#include <QComboBox>
#include <algorithm>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/About.h"
#include "app/HelpViewer.h"
#include "app/ImageInformation.h"
#include "app/MainWindow.h"
#include "app/TipUnit.h"
#include "control/Configuration.h"
#include "control/ui/ColParam.h"
#include "control/ui/Options.h"
#include "windows/MDIChild.h"
#include "windows/RegionCommands.h"

namespace velmora {
namespace {

enum THelpContext : int {
  kHelpLayerOperations = 6,
  kHelpFirstStep = 7,
  kHelpDevelopments = 8,
  kHelpDealers = 9,
  kHelpOrdering = 10,
  kHelpSupport = 13,
};

// Narrower than this, a tiled column no longer shows a picture to work on:
// the windows go into rows.
constexpr int kMinTileWidth = 200;

// Part `index` of `parts` equal parts of `length`; the last takes the rest.
std::pair<int, int> TileSpan(int length, int index, int parts) {
  const int size = length / parts;
  return {index * size, index == parts - 1 ? length : (index + 1) * size};
}

}  // namespace

// Windows side by side, each in a full-height column, while the columns
// stay wide enough to work in; more windows than that fill the fewest rows
// of such columns, the last row sharing its width among what is left.
void TfrmMDIParent::mnTileClick() {
  const QList<QMdiSubWindow*> windows = MDIClient_->subWindowList();
  if (windows.isEmpty()) return;
  const QRect area = MDIClient_->viewport()->rect();
  const int count = static_cast<int>(windows.size());
  // No column narrower than a window may be (its name stays readable).
  int narrowest = kMinTileWidth;
  for (const QMdiSubWindow* w : windows) narrowest = std::max(narrowest, w->minimumWidth());
  const int mostPerRow = std::clamp(area.width() / narrowest, 1, count);
  const int rows = (count + mostPerRow - 1) / mostPerRow;
  // As many windows in every row as the rows allow, so they share alike.
  const int columns = (count + rows - 1) / rows;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    const int column = i % columns;
    QMdiSubWindow* w = windows[i];
    if (w->isMinimized() || w->isMaximized()) w->showNormal();
    const auto [left, right] = TileSpan(area.width(), column, inRow);
    const auto [top, bottom] = TileSpan(area.height(), row, rows);
    w->setGeometry(left, top, right - left, bottom - top);
  }
}

void TfrmMDIParent::mnCascadeClick() { MDIClient_->cascadeSubWindows(); }

void TfrmMDIParent::mnCloseAllClick() {
  // Each window may refuse (its save question answered Cancel): stop there.
  while (QMdiSubWindow* window = ActiveImageWindow()) {
    if (!window->close()) break;
    // A closed sub-window whose widget refused stays in the list.
    if (MDIClient_->subWindowList().contains(window)) break;
  }
  UpdateEnabling();
}

void TfrmMDIParent::mnAdustWindowSizeClick() {
  if (TfrmMDIChild* window = ActiveChild()) window->AdjustWindowSize();
}

void TfrmMDIParent::btDelAreasClick() {
  if (TfrmMDIChild* window = ActiveChild()) DeleteAllAreas(*window);
  UpdateEnabling();
}

void TfrmMDIParent::btNextWindowClick() { MDIClient_->activateNextSubWindow(); }

void TfrmMDIParent::tbZoom1to1Click() {
  if (TfrmMDIChild* window = ActiveChild()) window->SetZoom(1);
}

void TfrmMDIParent::mnExitClick() { close(); }

void TfrmMDIParent::tbInformationClick() {
  TfrmMDIChild* window = ActiveChild();
  if (!window || !window->Image().Header) return;
  TImageInformationForm box(*window->Image().Header, this);
  box.exec();
}

void TfrmMDIParent::mmnOptionsClick() { ShowOptionsDialog(this, ProgramConfig); }

void TfrmMDIParent::bt_ParametersClick() { colCorParam_->setVisible(!colCorParam_->isVisible()); }

void TfrmMDIParent::mnAboutClick() {
  TAboutBox box(this);
  box.exec();
}

void TfrmMDIParent::ShowTechniquesBox() {
  int number = ProgramConfig.TechniqueNumber;
  bool show = ProgramConfig.ShowTechniquesAtStartup;
  TTipBox box(number, show, this);
  const int example = box.Run();
  ProgramConfig.TechniqueNumber = number;
  ProgramConfig.ShowTechniquesAtStartup = show;
  if (example > 0) emit RunExampleRequested(example);
}

// F1 on the operation box opens its own topic rather than the contents:
// the box takes the key before the window's shortcut sees it.
void TfrmMDIParent::ConnectLayerOperationsHelp() {
  class TKeyFilter : public QObject {
   public:
    TKeyFilter(QObject* parent, std::function<void()> help) : QObject(parent), help_(std::move(help)) {}
    bool eventFilter(QObject*, QEvent* event) override {
      const bool helpKey =
          (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
          static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents);
      if (!helpKey) return false;
      event->accept();
      if (event->type() == QEvent::KeyPress) help_();
      return true;
    }

   private:
    std::function<void()> help_;
  };
  cbx_LayerOperations_->installEventFilter(
      new TKeyFilter(cbx_LayerOperations_, [this] { ShowHelpContext(kHelpLayerOperations); }));
}

void TfrmMDIParent::mnContentsClick() { Help().ShowContents(); }
void TfrmMDIParent::mnYourfirststepClick() { ShowHelpContext(kHelpFirstStep); }
void TfrmMDIParent::mnNewDevelopmentsClick() { ShowHelpContext(kHelpDevelopments); }
void TfrmMDIParent::mnOurDealersClick() { ShowHelpContext(kHelpDealers); }
void TfrmMDIParent::mnOrderingInformationClick() { ShowHelpContext(kHelpOrdering); }
void TfrmMDIParent::mnTechnicalSupportClick() { ShowHelpContext(kHelpSupport); }

}  // namespace velmora
