#pragma once
// The main window: an MDI frame whose children are the image windows, with
// the menus, toolbar, reference buttons, lower panel and status bar.

#include <QMainWindow>
#include <memory>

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
class QToolButton;
class QWidget;

namespace velmora {

class HelpViewer;
class MessageBoxChannel;
class TUpDown;

inline constexpr const char* kProgramCaption = "Velmora 3.72";

class TfrmMDIParent : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMDIParent(QWidget* parent = nullptr);
  ~TfrmMDIParent() override;

  QMdiArea* MdiArea() const { return MDIClient_; }
  QMdiSubWindow* ActiveImageWindow() const;
  int ImageWindowCount() const;

  TToolMode ToolMode() const { return toolMode_; }
  // Image windows read the current tool through this reference.
  const TToolMode& ToolModeRef() const { return toolMode_; }
  void SetToolMode(TToolMode mode);

  // Enables the commands that fit the set of image windows.
  void UpdateEnabling();
  bool Created() const { return created_; }
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }

  // Panel 0 of the status bar: the pixel under the mouse.
  void ShowPixelReport(const QString& text);
  QString ToolHint() const;

  HelpViewer& Help();
  void ShowHelpContext(int context);

 public slots:
  // Window commands.
  void mnTileClick();
  void mnCascadeClick();
  void mnCloseAllClick();
  void mnAdustWindowSizeClick();
  void btNextWindowClick();
  void tbZoom1to1Click();
  void mnExitClick();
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void CreateMenus();
  void CreateToolBar();
  void CreateLowerPanel();
  void CreateStatusBar();
  QToolButton* AddReferenceButton(const char* name, const QString& caption,
                                  const QString& hint);
  void ReleaseToolButtons();
  void ReleaseReferenceButtons();
  void PressReferenceButton(QToolButton* button, TToolMode mode);
  void ToolButtonClicked(QToolButton* button, TToolMode mode);
  void ScheduleEnabling();

  // Components, named as in the form.
  QMdiArea* MDIClient_ = nullptr;
  QStatusBar* StatusBar_ = nullptr;
  QLabel* statusPixel_ = nullptr;
  QLabel* statusHint_ = nullptr;
  QMenu* menuImage_ = nullptr;
  QMenu* menuWindow_ = nullptr;
  QAction* mnSaveAs_ = nullptr;
  QAction* mnPrintImage_ = nullptr;
  QAction* mnPrintAllImages_ = nullptr;
  QAction* mnShowPlayer_ = nullptr;
  QAction* mnShowMaker_ = nullptr;
  QAction* mnOurDealers_ = nullptr;
  QButtonGroup* toolGroup_ = nullptr;
  QButtonGroup* referenceGroup_ = nullptr;
  QToolButton* tbOpen_ = nullptr;
  QToolButton* tbSaveAs_ = nullptr;
  QToolButton* tbPrint_ = nullptr;
  QToolButton* tbPrintAll_ = nullptr;
  QToolButton* tbZoomIn_ = nullptr;
  QToolButton* tbZoomOut_ = nullptr;
  QToolButton* tbZoom1to1_ = nullptr;
  QToolButton* tbAdjustWindowSize_ = nullptr;
  QToolButton* tbCutFragment_ = nullptr;
  QToolButton* tbInternalArea_ = nullptr;
  QToolButton* tbExternalArea_ = nullptr;
  QToolButton* btDeleteAreas_ = nullptr;
  QToolButton* tbInformation_ = nullptr;
  QToolButton* btTile_ = nullptr;
  QToolButton* btNextWindow_ = nullptr;
  QToolButton* bt_CloseAll_ = nullptr;
  QToolButton* btWhite_ = nullptr;
  QToolButton* btBlack_ = nullptr;
  QToolButton* btGray_ = nullptr;
  QToolButton* bt_FromImage_ = nullptr;
  QToolButton* bt_SelectRegions_ = nullptr;
  QPushButton* btStart_ = nullptr;
  QCheckBox* cbAuto_ = nullptr;
  QWidget* LowPanel_ = nullptr;
  QLabel* lbShowNote_ = nullptr;

  // Until the settings record is bound, the techniques box keeps its own.
  int techniqueNumber_ = 1;
  bool showTechniquesAtStartup_ = true;
  TToolMode toolMode_ = tmNone;
  bool created_ = false;
  bool busy_ = false;
  bool enablingScheduled_ = false;
  std::unique_ptr<MessageBoxChannel> messages_;
  HelpViewer* help_ = nullptr;
};

}  // namespace velmora
