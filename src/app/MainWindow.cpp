#include "app/MainWindow.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "app/CommandTable.h"
#include "app/ExampleRecorder.h"
#include "app/ExamplePlayer.h"
#include "app/HelpViewer.h"
#include "app/Messages.h"
#include "collections/CollectionFile.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "control/ui/ColParam.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/HelpHook.h"
#include "control/ui/Progress.h"
#include "examples/ShowList.h"
#include "imaging/DibImage.h"
#include "model/HistoryBudget.h"
#include "windows/MDIChild.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/ActivationKeeper.h"

#include <QDir>
#include <QScreen>
#include <QShowEvent>

namespace velmora {
namespace {

constexpr const char* kStarterCollection = "Starter.col";
// The picture area keeps room for picture windows however small the main
// window is made.
constexpr QSize kMinimumPictureArea(360, 240);

}  // namespace

TfrmMDIParent::TfrmMDIParent(QWidget* parent)
    : QMainWindow(parent) {
  FormCreate();
}

TfrmMDIParent::~TfrmMDIParent() {
  // The recorder's dialog works on the example list: both go while it lives.
  delete recorder_;
  recorder_ = nullptr;
  player_.reset();
  qApp->removeEventFilter(this);
  // The command table, the first child, goes first: what the other children
  // do while they are deleted must not reach it.
  created_ = false;
  // The image windows close while QWidget's destructor runs, when this
  // object is no longer a main window: what their closing signals would
  // call here must not be called.
  if (MDIClient_) MDIClient_->disconnect(this);
  UnsubscribeSettingChanges(settingsSubscription_);
  SetConfigurationHooks({});
  SetMemoryReclaimer({});
  if (&CurrentUserChannel() == host_.get()) SetUserChannel(nullptr);
}

// Start-up in its fixed order: settings first, then the controls that
// show them, then the enabling update.
void TfrmMDIParent::FormCreate() {
  created_ = false;
  setObjectName("frmMDIParent");
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    screenDpiX_ = qRound(screen->logicalDotsPerInchX());
    screenDpiY_ = qRound(screen->logicalDotsPerInchY());
  }
  // Not a child of the frame: disabling the frame must not take Cancel along.
  progress_ = std::make_unique<TProgressForm>();
  host_ = std::make_unique<TDesktopHost>(this, *progress_);
  host_->SubscribeBusy([this](bool busy) { emit BusyChanged(busy); });
  SetUserChannel(host_.get());

  MDIClient_ = new QMdiArea;
  MDIClient_->setObjectName("MDIClient");
  MDIClient_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MDIClient_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MDIClient_->setMinimumSize(kMinimumPictureArea);
  CreateCommands();
  CreateToolBar();
  CreateLowerPanel();
  CreateStatusBar();
  CreateDesktopCommands();
  CreateHistory();

  LoadConfiguration(ProgramConfig);
  const std::filesystem::path collectionFolder = DefaultCollectionFolder();
  setWindowTitle(kProgramCaption);
  SetConfigurationHooks({[this](TProgramConfiguration& config) { CaptureWindowPlacement(config); },
                         [this] { return palette_->CollectionFileName(); }});

  SetHelpHandler([this](int context) { ShowHelpContext(context); });
  colCorParam_ = new TColCorParam(this, ProgramConfig);
  colCorParam_->SetOnPhoto([this] { ResetGamma(); });
  showList_ = std::make_unique<TShowList>();
  player_ = std::make_unique<TExamplePlayer>(*this);
  recorder_ = new TExampleRecorder(*this);  // plays through the player
  lbShowNote_->clear();
  progress_->SetOwnerWindows({colCorParam_});

  // A first start shows the starter collection that ships with the program.
  if (ProgramConfig.CollectionFile.empty() && std::filesystem::exists(collectionFolder / kStarterCollection))
    ProgramConfig.CollectionFile = (collectionFolder / kStarterCollection).string();
  palette_->LoadStartupCollection();
  settingsSubscription_ = SubscribeSettingChanges([this] { ShowSettings(); });
  ApplyConfiguration();
  FixLowerPanelWidth();
  colCorParam_->ApplyWindowSettings();
  ApplyWindowPlacement();
  SetToolMode(tmNone);
  qApp->installEventFilter(this);
  new ActivationKeeper(this);
  host_->SetBusy(false);
  created_ = true;
  UpdateEnabling();
  if (ProgramConfig.ShowTechniquesAtStartup)
    QCoreApplication::postEvent(this, new TMainWindowEvent(kMsgShowTechniques, 0));
}

void TfrmMDIParent::ApplyWindowPlacement() {
  resize(kStartSize);
  move(ProgramConfig.MainLeft, ProgramConfig.MainTop);
  FitIntoScreen();
  switch (ProgramConfig.MainWindowState) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
  }
}

// The window, its frame included, inside the available area of its screen:
// on a screen smaller than the start size, or smaller than the one the
// window was last placed on, it shrinks and moves so that all its controls
// can be reached. Before the window is shown its frame is not known yet;
// once shown it is looked at again.
void TfrmMDIParent::FitIntoScreen() {
  const QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (!screen) screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect frame = frameGeometry();
  const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                         frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
  const QRect room = screen->availableGeometry().marginsRemoved(margins);
  const QSize size = this->size().boundedTo(room.size()).expandedTo(minimumSizeHint());
  resize(size);
  const int left = std::max(room.left(), std::min(x() + margins.left(), room.right() + 1 - size.width()));
  const int top = std::max(room.top(), std::min(y() + margins.top(), room.bottom() + 1 - size.height()));
  // move() places the frame's corner.
  move(left - margins.left(), top - margins.top());
}

void TfrmMDIParent::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (fittedWhenShown_ || event->spontaneous()) return;
  fittedWhenShown_ = true;
  // The window manager tells the frame's size once the window is mapped.
  QTimer::singleShot(0, this, [this] {
    if (windowState() == Qt::WindowNoState) FitIntoScreen();
  });
}

void TfrmMDIParent::CaptureWindowPlacement(TProgramConfiguration& config) {
  colCorParam_->CaptureWindowSettings(config);
  config.MainWindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  if (config.MainWindowState == 0) {
    config.MainLeft = x();
    config.MainTop = y();
  }
}

// Every image window is asked first, as closing it alone would ask; one
// refusal keeps the program, every window and all settings as they are.
void TfrmMDIParent::closeEvent(QCloseEvent* event) {
  // The close questions need the user's hands: playback ends first.
  player_->StopPlayback();
  if (!closed_ && !FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool TfrmMDIParent::FormCloseQuery() {
  QList<QMdiSubWindow*> windows = MDIClient_->subWindowList(QMdiArea::ActivationHistoryOrder);
  std::reverse(windows.begin(), windows.end());  // the active window first
  for (QMdiSubWindow* sub : windows) {
    auto* child = qobject_cast<TfrmMDIChild*>(sub->widget());
    if (!child) continue;
    MDIClient_->setActiveSubWindow(sub);  // the question names the window in front
    if (!child->FormCloseQuery()) return false;
  }
  return true;
}

void TfrmMDIParent::FormClose() {
  if (closed_) return;
  closed_ = true;
  recorder_->Stop();
  palette_->SaveCollectionAtExit();
  SaveConfiguration(ProgramConfig);
  SetConfigurationHooks({});
  SetHelpHandler({});
  if (help_) help_->close();
}

bool TfrmMDIParent::Busy() const { return host_->Busy(); }

void TfrmMDIParent::SetBusy(bool busy) { host_->SetBusy(busy); }

QMdiSubWindow* TfrmMDIParent::ActiveImageWindow() const {
  // currentSubWindow, unlike activeSubWindow, stays set while the frame
  // itself is not the active application window (a dialog is up).
  return MDIClient_ ? MDIClient_->currentSubWindow() : nullptr;
}

int TfrmMDIParent::ImageWindowCount() const {
  return MDIClient_ ? static_cast<int>(MDIClient_->subWindowList().size()) : 0;
}

void TfrmMDIParent::ShowPixelReport(const QString& text) { statusPixel_->setText(text); }

HelpViewer& TfrmMDIParent::Help() {
  if (!help_) help_ = new HelpViewer(this);
  return *help_;
}

void TfrmMDIParent::ShowHelpContext(int context) { Help().ShowContext(context); }

void TfrmMDIParent::customEvent(QEvent* event) {
  if (!TMainWindowEvent::Is(event)) return QMainWindow::customEvent(event);
  const auto* message = static_cast<TMainWindowEvent*>(event);
  switch (message->Message()) {
    case kMsgSetToolMode: {
      const auto mode = static_cast<TToolMode>(message->Argument());
      if (mode != toolMode_) {
        ReleaseToolButtons();
        ReleaseReferenceButtons();
        SetToolMode(mode);
      }
      break;
    }
    case kMsgShowTechniques:
      OpenPendingFiles();  // pictures from the command line first, under the box
      ShowTechniquesBox();
      break;
    case kMsgAddColor:
      palette_->AddColorFromImage(static_cast<std::uint32_t>(message->Argument()));
      break;
  }
}

// The enabling update runs after every message other than a mouse move,
// coalesced so that a burst of events costs one update. What the program's
// own painting and layout post changes nothing the rules look at.
bool TfrmMDIParent::eventFilter(QObject* watched, QEvent* event) {
  if (created_ && BeforeKeyEvent(watched, event)) {
    ScheduleEnabling();
    return true;
  }
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Paint:
    case QEvent::Timer:
    case QEvent::UpdateRequest:
    case QEvent::LayoutRequest:
    case QEvent::MetaCall:
      break;
    default:
      if (created_) ScheduleEnabling();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMDIParent::ScheduleEnabling() {
  if (enablingScheduled_) return;
  enablingScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    enablingScheduled_ = false;
    UpdateEnabling();
  });
}

}  // namespace velmora
