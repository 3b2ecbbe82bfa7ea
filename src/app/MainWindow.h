#pragma once
// The main window: an MDI frame whose children are the image windows, with
// the menus, toolbar, reference buttons, lower panel and status bar.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "app/LowPanelPlacement.h"
#include "imaging/Procs.h"
#include "windows/ToolMode.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QToolButton;
class QGroupBox;
class QHBoxLayout;
class QWidget;

namespace velmora {

struct TProgramConfiguration;
class TShowList;
struct TShowHeader;
class HelpViewer;
class TDesktopHost;
class TfrmMDIChild;
class TProgressForm;
class TUpDownArrows;
class TColCorParam;
class TCollectionPanel;
class TMainProgressSink;
class TExampleRecorder;
class TExamplePlayer;
struct TGeometryOutcome;
struct TOpenedPicture;
class TCommandTable;
struct TCommandState;
class THistoryBudget;

inline constexpr const char* kProgramCaption = "Velmora 3.72";
// The history's commands, before they name a step.
inline constexpr const char* kUndoCaption = "&Undo";
inline constexpr const char* kRedoCaption = "&Redo";
inline constexpr const char* kBeforeAfterHint =
    "Show the picture before the last step (or hold the \\ key)";
// The key held to see the picture before the last step.
inline constexpr int kBeforeAfterKey = 0x5c;  // Qt::Key_Backslash

class TfrmMDIParent : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMDIParent(QWidget* parent = nullptr);
  ~TfrmMDIParent() override;

  QMdiArea* MdiArea() const { return MDIClient_; }
  QMdiSubWindow* ActiveImageWindow() const;
  TfrmMDIChild* ActiveChild() const;
  int ImageWindowCount() const;

  // The commands of the menus, toolbar and buttons; a choice is observed here.
  TCommandTable& Commands() { return *commands_; }

  TToolMode ToolMode() const { return toolMode_; }
  // Image windows read the current tool through this reference.
  const TToolMode& ToolModeRef() const { return toolMode_; }
  void SetToolMode(TToolMode mode);

  // The settings record into the controls, as at start-up: the
  // operation's handler runs even for the operation already shown, which
  // also brings the tool mode back to its start.
  void ApplyConfiguration();

  // Enables the commands by the rules of the command table.
  void UpdateEnabling();
  // What the enabling rules look at, as it is now.
  TCommandState CommandState() const;
  bool Created() const { return created_; }
  // On while an operation, a file or a command with progress runs (off
  // while one of its questions waits); BusyChanged tells every change.
  bool Busy() const;
  void SetBusy(bool busy);
  // What operations ask of the user, shown by this window.
  TDesktopHost& Host() { return *host_; }

  // Panel 0 of the status bar: the pixel under the mouse.
  void ShowPixelReport(const QString& text);
  QString ToolHint() const;
  QString PixelReport() const;
  QString ZoomReport() const;
  // The open image windows at the end of the Window menu, the active one
  // checked.
  void UpdateWindowList();
  // The status bar's word on the picture on show ("Before Correct image"),
  // empty while the picture shows as it is.
  QString ComparisonReport() const;

  // The memory all image windows' undo histories share.
  THistoryBudget& HistoryBudget() { return *historyBudget_; }

  // The close question of every image window, the active one first; false
  // when one refused. Windows with nothing unsaved do not ask.
  bool FormCloseQuery();

  // Pictures and their windows. A TIFF file of several pages opens its
  // first page and offers to open the others, each in a window of its own
  // (not while an example records or plays).
  bool OpenImageFile(const QString& fileName);
  bool SaveImageFile(TfrmMDIChild* window, const QString& fileName);
  TfrmMDIChild* CreateImageWindow(TDibImage image, const std::string& name,
                                  TRGBPixel whitePoint, TRGBPixel blackPoint);
  QString NextNewWindowName();
  TProgressForm& Progress() { return *progress_; }
  TColCorParam& ColCorParam() { return *colCorParam_; }
  TCollectionPanel& Palette() { return *palette_; }
  // The folder the open or save dialog starts in (for a save, of `window`).
  QString PictureDialogFolder(bool save, const TfrmMDIChild* window) const;
  // Tests answer the file, JPEG and WebP dialogs instead of a person.
  void SetPictureDialogHook(std::function<QString(bool save, int& filterIndex)> hook) {
    pictureDialogHook_ = std::move(hook);
  }
  void SetJpegOptionsHook(std::function<bool(int& quality)> hook) {
    jpegOptionsHook_ = std::move(hook);
  }
  void SetWebpOptionsHook(std::function<bool(int& quality, bool& lossless)> hook) {
    webpOptionsHook_ = std::move(hook);
  }

  // The example of the recorder and the player (one, shared).
  TShowList& ShowList() { return *showList_; }
  // Recording or paused: commands that must not be recorded are disabled.
  bool RecordingExample() const { return recordingExample_; }
  // The example player (one, created at start).
  TExamplePlayer& Player() { return *player_; }
  void SetRecordingExample(bool on);
  // The example recorder with its "Show Maker" dialog.
  TExampleRecorder& Recorder() { return *recorder_; }

  // The examples measure positions from these.
  QWidget* InformationButton() const;
  QWidget* LowPanel() const { return LowPanel_; }
  // The size the main window opens with where the screen has room for it.
  static constexpr QSize kStartSize{1100, 760};
  // The lower panel's right-hand controls against the panel's earlier
  // layout, for an example with this header.
  TLowPanelPlacement LowPanelPlacement(const TShowHeader& header) const;
  QComboBox* LayerOperations() const { return cbx_LayerOperations_; }
  QLabel* ShowNoteLabel() const { return lbShowNote_; }
  // The note panel shows while any of its users needs it: the recorder or
  // the player dialog is visible, or an example plays.
  enum TNoteUser { nuRecorder = 1, nuPlayerDialog = 2, nuPlaying = 4 };
  void SetNoteUser(TNoteUser user, bool active);
  // The note line of the examples (empty text clears it).
  void ShowNote(const QString& text);

  HelpViewer& Help();
  void ShowHelpContext(int context);

  // Pictures handed over by the desktop (command line, drops): each opens
  // as "Open image..." opens it, in a window of its own.
  void OpenImageFiles(const QStringList& fileNames);
  // Opens `fileNames` once start-up has run: before the techniques box
  // when that shows, else as soon as the event loop runs.
  void OpenFilesAtStart(const QStringList& fileNames);

 public slots:
  // Operations.
  void btStartClick();
  void mnConvertToGrayClick();
  void mnRotate90Click();
  void mnRotate180Click();
  void mnRotate270Click();
  void mnImageResizeClick();
  void mnResolutionClick();
  void mnPanoramaClick();
  void mnOpenClick();
  void mnSaveAsClick();
  void mnPrintImageClick();
  void mnPrintAllImagesClick();
  void SaveImageWindowAs(TfrmMDIChild* window);
  // Window commands.
  void mnTileClick();
  void mnCascadeClick();
  void mnCloseAllClick();
  void mnAdustWindowSizeClick();
  void btNextWindowClick();
  void btDelAreasClick();
  void tbZoom1to1Click();
  void mnExitClick();
  // The active picture's history.
  void mnUndoClick();
  void mnRedoClick();
  void mnBeforeAfterClick();
  // Before and after while the key is held (or the button is down).
  void SetBeforeKeyHeld(bool held);
  // Tool modes.
  void tbZoomInClick();
  void tbZoomOutClick();
  void tbCutFragmentClick();
  void tbInternalAreaClick();
  void tbExternalAreaClick();
  void btWhiteClick();
  void btBlackClick();
  void btGrayClick();
  void FromImageClick();
  void bt_SelectRegionsClick();
  // Boxes.
  void tbInformationClick();
  void mmnOptionsClick();
  void bt_ParametersClick();
  // Setting controls.
  void cbx_LayerOperationsChange(int index);
  void edt_GammaChange(const QString& text);
  void edt_GammaExit();
  void ud_GammaClick(int position);
  // Gamma back to 1 (after a successful correction, Photo).
  void ResetGamma();
  void mnAboutClick();
  void ShowTechniquesBox();
  // Help.
  void mnContentsClick();
  void mnYourfirststepClick();
  void mnNewDevelopmentsClick();
  void mnOurDealersClick();
  void mnOrderingInformationClick();
  void mnTechnicalSupportClick();

 signals:
  // Commands whose work lives in other layers; their owners connect here.
  void RunExampleRequested(int number);
  // "Play Example..." and "Make Example..." of the Examples menu.
  void ShowPlayerRequested();
  void ShowMakerRequested();
  // The pictures given to OpenFilesAtStart have been opened (or failed).
  void StartupFilesOpened();
  // "Open image..." is about to ask for a file, and has run with the file
  // chosen (empty: cancelled), whether or not it opened.
  void OpenImageStarting();
  void OpenImageFinished(const QString& fileName);
  // The busy flag changed (a playing example waits while it is on).
  void BusyChanged(bool busy);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void customEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  // The command table: its rows, then the menus and the toolbar it builds.
  void CreateCommands();
  void AddFileCommands();
  void AddImageCommands();
  void AddWindowCommands();
  void AddToolCommands();
  void AddPanelCommands();
  void AddExampleCommands();
  void AddHelpCommands();
  void AddEditCommands();
  // Undo and Redo name the active picture's steps.
  void UpdateHistoryCommands();
  // Shows the active window's picture before its last step while the key
  // is held or the button is down, and every other window's as it is.
  void ApplyBeforeAfter();
  // The button up: a change, an undo or another window ends the look.
  void EndBeforeAfter();
  void SetBeforeToggle(bool on);
  bool BeforeKeyEvent(QObject* watched, QEvent* event);
  void CreateHistory();
  void CreateToolBar();
  void CreateLowerPanel();
  void CreateStatusBar();
  void CreateSettingControls(QHBoxLayout* row);
  void BindIntegerEdit(QLineEdit* edit, TUpDownArrows* upDown, std::function<void(int)> store,
                       std::function<int()> stored);
  // Shows the settings record in the setting controls; told of every change
  // made by code.
  void ShowSettings();
  void ShowGamma();
  // Stores a value from the control that the user is working, which shows
  // it already and must not be rewritten under the user's hands.
  void StoreFromControl(const std::function<void()>& store);
  // Shows the controls of operation `index` in the lower panel.
  void ShowOperationControls(int index);
  void FixLowerPanelWidth();
  void ApplyWindowPlacement();
  void FitIntoScreen();
  void CaptureWindowPlacement(TProgramConfiguration& config);
  QToolButton* ReferenceButton(const char* name);
  QToolButton* ToolBarButton(const char* name) const;
  void ReleaseToolButtons();
  QToolButton* ButtonOf(TToolMode mode) const;
  void ReleaseReferenceButtons();
  void PressReferenceButton(QToolButton* button, TToolMode mode);
  void ToolButtonClicked(QToolButton* button, TToolMode mode);
  void ScheduleEnabling();
  // Status-bar panels that follow the active window (all empty without one).
  void UpdateStatusPanels();
  void RunActiveOperation(int code);
  void Rotate(int code);
  void CutFragment();
  // Places the result; one in place of the picture becomes the step `name`
  // of the window's history (begun before the command ran).
  void PlaceGeometryResult(TfrmMDIChild* window, TGeometryOutcome& outcome,
                           const std::string& name);
  TFileProgress FileProgress();
  QString AskPictureFileName(bool save, int& filterIndex, const TfrmMDIChild* window = nullptr);
  // The last folder a picture was opened from or saved to, kept for this
  // run and in the settings.
  void RememberPictureFolder(const std::filesystem::path& fileName);
  bool AskJpegQuality(int& quality);
  // Reads one page of a file into a window of its own; reading the first
  // page sets `pages` to the number the file holds.
  bool OpenPicturePage(const QString& fileName, int page, int& pages);
  bool AskWebpOptions(int& quality, bool& lossless);
  // Drops, and the keys that must not be taken from the commands.
  void CreateDesktopCommands();
  void ConnectLayerOperationsHelp();
  void OpenPendingFiles();
  void mnCloseImageClick();
  void ZoomActiveWindow(bool in);

  // Components, named as in the form; the command table makes the menu
  // items and buttons that run commands.
  QMdiArea* MDIClient_ = nullptr;
  QStatusBar* StatusBar_ = nullptr;
  QLabel* statusPixel_ = nullptr;
  QLabel* statusHint_ = nullptr;
  QLabel* statusZoom_ = nullptr;
  // The window whose pixel panel 0 shows.
  QPointer<TfrmMDIChild> pixelReportOwner_;
  QLabel* statusCompare_ = nullptr;
  QActionGroup* windowList_ = nullptr;
  QMenu* menuWindow_ = nullptr;
  QButtonGroup* toolGroup_ = nullptr;
  QButtonGroup* referenceGroup_ = nullptr;
  QToolButton* tbZoomIn_ = nullptr;
  QToolButton* tbZoomOut_ = nullptr;
  QToolButton* tbCutFragment_ = nullptr;
  QToolButton* tbInternalArea_ = nullptr;
  QToolButton* tbExternalArea_ = nullptr;
  QToolButton* tbInformation_ = nullptr;
  QToolButton* btWhite_ = nullptr;
  QToolButton* btBlack_ = nullptr;
  QToolButton* btGray_ = nullptr;
  QToolButton* bt_FromImage_ = nullptr;
  QToolButton* bt_SelectRegions_ = nullptr;
  QCheckBox* cbAuto_ = nullptr;
  QWidget* LowPanel_ = nullptr;
  // The controls of the lower panel, at its left.
  QWidget* lowControls_ = nullptr;
  QLabel* lbShowNote_ = nullptr;
  QComboBox* cbx_LayerOperations_ = nullptr;
  QGroupBox* page_Image_ = nullptr;
  QRadioButton* rb_Color_ = nullptr;
  QRadioButton* rb_ColorBrightness_ = nullptr;
  QGroupBox* page_Layer_ = nullptr;
  QLineEdit* edt_LayerRange_ = nullptr;
  TUpDownArrows* ud_LayerRange_ = nullptr;
  QGroupBox* ColCorParamPanel_ = nullptr;
  QLineEdit* edt_Gamma_ = nullptr;
  TUpDownArrows* ud_Gamma_ = nullptr;
  QGroupBox* FilterPanel_ = nullptr;
  QLineEdit* edt_FilterRange_ = nullptr;
  TUpDownArrows* ud_FilterRange_ = nullptr;
  QLineEdit* edt_FilterPasses_ = nullptr;
  TUpDownArrows* ud_FilterPasses_ = nullptr;
  QCheckBox* cbx_CreateNewImage_ = nullptr;

  TCommandTable* commands_ = nullptr;
  std::unique_ptr<TProgressForm> progress_;
  TColCorParam* colCorParam_ = nullptr;
  TCollectionPanel* palette_ = nullptr;
  std::function<QString(bool, int&)> pictureDialogHook_;
  std::function<bool(int&)> jpegOptionsHook_;
  std::function<bool(int&, bool&)> webpOptionsHook_;
  // The last choice of the WebP Options dialog, for this run.
  bool webpLossless_ = false;
  QStringList pendingFiles_;
  QString lastPictureFolder_;
  int cascadeCounter_ = 0;
  int newWindowCounter_ = 0;
  int windowIdCounter_ = 0;
  int screenDpiX_ = 96;
  int screenDpiY_ = 96;
  TToolMode toolMode_ = tmNone;
  bool created_ = false;
  bool closed_ = false;
  bool fittedWhenShown_ = false;
  bool storingFromControl_ = false;
  int settingsSubscription_ = 0;
  bool enablingScheduled_ = false;
  int noteUsers_ = 0;
  bool recordingExample_ = false;
  std::unique_ptr<TShowList> showList_;
  TExampleRecorder* recorder_ = nullptr;
  std::unique_ptr<TExamplePlayer> player_;
  std::unique_ptr<TDesktopHost> host_;
  HelpViewer* help_ = nullptr;
  std::unique_ptr<THistoryBudget> historyBudget_;
  bool beforeKeyHeld_ = false;
  bool beforeToggle_ = false;
};

}  // namespace velmora
