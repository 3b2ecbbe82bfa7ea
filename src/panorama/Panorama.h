#pragma once
// The panorama dialog: the pictures of all image windows placed on one
// plane, moved with the hand tool or the arrow keys, trimmed one by one or
// all at once with the two track size bars, ticked in or out in the list,
// and glued into one new picture on Start.

#include <QAbstractScrollArea>
#include <QDialog>
#include <QPoint>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"
#include "panorama/PanoramaPlane.h"
#include "panorama/TrackSizeBar.h"
#include "windows/DrawTool.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace velmora {

enum TPanoramaMode : std::uint8_t {
  pnNone = 0,
  pnZoomIn = 1,
  pnZoomOut = 2,
  pnHand = 3,
  pnFrameOne = 4,
  pnFrameAll = 5,
};

// Where the anchor of a recorded point inside the dialog lies.
enum TPanoramaAnchor : std::uint8_t {
  paTopLeft = 1,
  paTopRight = 2,
  paBottomLeft = 3,
  paCanvas = 4,
  paListView = 5,
  paButtonPanel = 6,
  paHorzThumb = 7,
  paVertThumb = 8,
};

// One picture handed to the dialog: its name and the window's picture
// (borrowed; the dialog never frees it).
struct TPanoramaEntry {
  std::string Name;
  TDibImage Image;
};

inline constexpr int kPanoramaHelpContext = 14;
// Room left beyond the pictures at the right and bottom of the canvas.
inline constexpr int kCanvasMargin = 40;

class TPanoramaForm;

// The borderless canvas with its scroll bars; its paint and mouse events go
// to the dialog.
class TPanoramaCanvas : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TPanoramaCanvas(TPanoramaForm& form, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  TPanoramaForm& form_;
};

class TPanoramaForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPanoramaForm(QWidget* mainWindow = nullptr);
  ~TPanoramaForm() override;

  // The pictures, in the order of the image windows.
  void SetImages(const std::vector<TPanoramaEntry>& entries);
  // The glued picture: kPanoramaDone (0) with `image` a new picture owned by
  // the caller, kPanoramaOutOfMemory (-1) or kPanoramaNothing (-2).
  int BuildPanorama(TDibImage& image);

  // State.
  TPanoramaImages& Images() { return images_; }
  const TPanoramaImages& Images() const { return images_; }
  int ImageCount() const { return imageCount_; }
  int Zoom() const { return zoom_; }
  TPanoramaMode PanoramaMode() const { return mode_; }
  TRect CommonFrameRect() const { return commonFrame_; }
  int BoundsRight() const { return boundsRight_; }
  int BoundsBottom() const { return boundsBottom_; }

  // Zoom, mode and view.
  void SetPanoramaZoom(int zoom);
  void SetPanoramaMode(TPanoramaMode mode);
  void ZoomInStep();
  void ZoomOutStep();
  void CenterOn(QPoint panoramaPoint);
  void ZoomToRect(TRect panoramaRect);
  void UpdateCanvasRanges();
  // Scrolls the canvas so that a plane point lies inside it.
  void EnsureVisible(QPoint panoramaPoint);

  // Coordinate mappings between the plane and the canvas's client area.
  QPoint PanoramaToClient(QPoint p) const;
  QPoint ClientToPanorama(QPoint c) const;
  TRect PanoramaToClient(const TRect& r) const;
  TRect ClientToPanorama(const TRect& r) const;

  // Extents and the common frame.
  TRect GetBounds() const;
  TRect GetFramesUnion() const;
  TRect GetCommonFrame();
  void SetCommonFrame(const TRect& frame);
  void ApplyCommonFrame();

  // Moves the picture at `at` in the z-order; positions never go negative.
  void MoveImage(std::size_t at, int dx, int dy);
  void UpdateBarsForActive();
  void UpdateBarsForAll();

  // Recorded examples: a screen point to a stored point with its anchor
  // data (the first 8 of 20 bytes) and scale flags, and back.
  void RecordPoint(QPoint screenPoint, QPoint& storedPoint,
                   std::array<std::uint8_t, 20>& anchorData, std::uint8_t& scaleY,
                   std::uint8_t& scaleX);
  void PlaybackPoint(QPoint storedPoint, const std::array<std::uint8_t, 20>& anchorData,
                     QPoint& screenPoint);

  // Components.
  TPanoramaCanvas* CanvasWindow() const { return canvas_; }
  QWidget* CanvasViewport() const;
  TTrackSizeBar* HorzTrackSizeBar() const { return horzBar_; }
  TTrackSizeBar* VertTrackSizeBar() const { return vertBar_; }
  QListWidget* ListView() const { return listView_; }
  QWidget* ButtonPanel() const { return buttonPanel_; }
  QWidget* BottomPanel() const { return bottomPanel_; }
  QPushButton* btOK() const { return btOK_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QString StatusText() const;
  QToolButton* ModeButton(TPanoramaMode mode) const;

  // Canvas events, from the canvas window.
  void PaintCanvas(QPaintEvent* event);
  void CanvasMouseDown(QMouseEvent* event);
  void CanvasMouseMove(QMouseEvent* event);
  void CanvasMouseUp(QMouseEvent* event);
  void CanvasScrolled();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate(QWidget* mainWindow);
  void CreateToolPanel();
  void CreateBottomPanel();
  void FormShow();
  // Keys seen before the controls; true when consumed.
  bool FormKeyDown(QKeyEvent* event);
  void ListViewChange(QListWidgetItem* item);
  void ListViewFocusChange(QListWidgetItem* item);
  void btOKClick();
  void BarChanging(TTrackSizeBar* bar, bool border1);
  void ChangeCommonFrameEdge(TTrackSizeBar* bar, bool border1);
  void ChangeFrameEdge(TTrackSizeBar* bar, bool border1);
  void RefreshBarsForMode();
  void SelectListItemOfActive();
  void InvalidateClient(const TRect& clientRect);
  void InvalidateFramed(const TPanoramaImage& image);
  TRect ClientFramedRect(const TPanoramaImage& image) const;
  QPoint SnappedClient(QPoint client) const;
  void ChooseThumbSides(QPoint client, const TRect& framed);
  void EndHandDrag();
  void EndZoomDrag(QPoint release);
  QImage Thumbnail(const TDibImage& image) const;
  int ClientWidth() const;
  int ClientHeight() const;
  int HorzPosition() const;
  int VertPosition() const;
  void SetHorzPosition(int position);
  void SetVertPosition(int position);
  TPanoramaAnchor ChooseAnchor(QPoint screenPoint) const;

  TPanoramaImages images_;
  int imageCount_ = 0;
  int zoom_ = 1;
  TPanoramaMode mode_ = pnNone;
  TRect commonFrame_;
  int boundsRight_ = 0;
  int boundsBottom_ = 0;
  bool buttonDown_ = false;
  bool imageHit_ = false;
  bool hitWasNotActive_ = false;
  bool refreshBars_ = true;
  bool shown_ = false;
  QPoint handPress_;
  TRectTool rectTool_;
  TConstRectTool moveTool_;

  QWidget* toolPanel_ = nullptr;
  QWidget* canvasPanel_ = nullptr;
  TPanoramaCanvas* canvas_ = nullptr;
  TTrackSizeBar* horzBar_ = nullptr;
  TTrackSizeBar* vertBar_ = nullptr;
  QWidget* bottomPanel_ = nullptr;
  QListWidget* listView_ = nullptr;
  QWidget* buttonPanel_ = nullptr;
  QPushButton* btOK_ = nullptr;
  QPushButton* btCancel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusText_ = nullptr;
  QButtonGroup* modeGroup_ = nullptr;
  QToolButton* tbZoomIn_ = nullptr;
  QToolButton* tbZoomOut_ = nullptr;
  QToolButton* btHand_ = nullptr;
  QToolButton* btHandPoint_ = nullptr;
  QToolButton* btFrameAll_ = nullptr;
  QToolButton* tbZoom1to1_ = nullptr;
  QToolButton* btHelp_ = nullptr;
};

}  // namespace velmora
