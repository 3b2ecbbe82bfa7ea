#pragma once
// The image window: one picture shown at an integer zoom from 1:16 to 16:1
// with scroll bars, inside the main window's MDI area (a QMdiSubWindow) or
// on its own.

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"
#include "model/DocumentHistory.h"
#include "model/ImageDocument.h"
#include "windows/ToolMode.h"
#include "windows/WindowTools.h"

class QMdiArea;
class QMenu;

namespace velmora {

class THistoryBudget;

// The code of the popup-command notification of an example recording.
inline constexpr int kPopupCommandNotification = 1185;

// Caption of the close question box.
inline constexpr const char* kImageWindowQuestionCaption = "Velmora 3.72";

class TfrmMDIChild : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The window takes over `image`. `toolMode` is the main window's current
  // tool mode, read and never written (may be nullptr).
  TfrmMDIChild(const std::string& fileName, TDibImage image,
               const TToolMode* toolMode = nullptr, QWidget* parent = nullptr);
  ~TfrmMDIChild() override;

  // A new image window for `image` in `area` at `position` (the main window
  // cascades them), sized and zoomed to fit the area.
  static TfrmMDIChild* CreateInArea(QMdiArea* area, const TToolMode* toolMode,
                                    const std::string& fileName, TDibImage image,
                                    QPoint position);
  // Outside an MDI area the window fits itself into an area of this size
  // (the available screen size unless set).
  void SetChildAreaSize(QSize size) { standaloneArea_ = size; }
  // Moves the window to `position`, measures its frame, chooses the first
  // zoom and sizes the window: the rest of the creation once the window is
  // in its container.
  void Place(QPoint position);

  // Zoom and window size.
  void SetZoom(int zoom);
  void ZoomInStep();
  void ZoomOutStep();
  void AdjustWindowSize();
  // The caption carries Qt's modified-mark placeholder; ShownCaption is
  // the caption as the title bar shows it.
  void UpdateCaption();
  QString ShownCaption() const;
  void UpdateScrollRanges();
  void CenterOn(QPoint imagePoint);
  void ZoomToRect(TRect imageRect);
  void ShowImageRect(TRect imageRect);

  // Takes over `image` in place of the current picture. The outgoing
  // picture goes to the history when a change is being recorded.
  void ReplaceImage(TDibImage image, const std::string& fileName);

  // The undo history of the picture. Its steps count against `budget`
  // (shared by all windows); set before the first change.
  void SetHistoryBudget(THistoryBudget* budget);
  const TDocumentHistory& History() const { return *history_; }
  // Recording one change of the picture in place: begun before it touches
  // the document, committed under the step's name once it succeeded, or
  // abandoned. Committing sets the saved mark from the history.
  void BeginChange(TChangeKind kind);
  void CommitChange(const std::string& name);
  void AbandonChange();
  // One step back or forward; false when there is none. The picture, its
  // marks, name and saved mark come back as they were; a picture of another
  // size comes back at the zoom it had.
  bool Undo();
  bool Redo();

  // Before and after: while on, the window shows its picture as it was
  // before the step that Undo would take, at the same zoom and scroll,
  // without the marks drawn over it; the picture itself stays as it is.
  // False when there is no such step or no memory for its copy.
  bool ShowBefore(bool on);
  bool ShowingBefore() const { return !before_.Empty(); }

  // Coordinate mappings (rectangles map both corners).
  QPoint ClientToImage(QPoint client) const;
  QPoint ImageToClient(QPoint image) const;
  QPoint ImageToCanvas(QPoint image) const;
  TRect ClientToImage(const TRect& client) const;
  TRect ImageToClient(const TRect& image) const;
  TRect ImageToCanvas(const TRect& image) const;
  QPoint ScreenToImage(QPoint screen) const;
  QPoint ImageToScreen(QPoint image) const;
  bool IsInsideImage(QPoint client) const;

  // The region and drawing tools of this window (none: the mouse only
  // reports pixels).
  void SetTools(std::unique_ptr<TImageWindowTools> tools) { tools_ = std::move(tools); }
  TImageWindowTools* Tools() const { return tools_.get(); }

  // Reports the image pixel under client point `client` through PixelInfo.
  void ReportPixel(QPoint client);

  // The close question; false keeps the window open (Cancel, or Yes with a
  // save that did not happen).
  bool FormCloseQuery();

  // The cursor of all image windows.
  static void SetModeCursor(const QString& name);
  static void SetStdCursor(Qt::CursorShape shape = Qt::ArrowCursor);
  static QCursor ClassCursor();

  // State.
  TImageDocument& Document() { return document_; }
  const TImageDocument& Document() const { return document_; }
  const TDibImage& Image() const { return document_.Image.Get(); }
  const std::string& FileName() const { return document_.FileName; }
  void SetFileName(const std::string& fileName) { document_.FileName = fileName; }
  bool Saved() const { return document_.Saved; }
  // Saved: the picture is what its file now holds; the caption loses its
  // modified mark. Not saved: no state of it is on disk.
  void SetSaved(bool saved);
  bool FromFile() const { return document_.FromFile; }
  void SetFromFile(bool fromFile) { document_.FromFile = fromFile; }
  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  const TToolMode* ToolModeRef() const { return toolMode_; }

  int Zoom() const { return zoom_; }
  int ImageWidth() const { return imageWidth_; }
  int ImageHeight() const { return imageHeight_; }
  int ScaledWidth() const { return scaledWidth_; }
  int ScaledHeight() const { return scaledHeight_; }
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  int ClientWidth() const;
  int ClientHeight() const;
  int HorzPosition() const;
  int VertPosition() const;
  void SetHorzPosition(int position);
  void SetVertPosition(int position);
  // The window that carries the frame: the MDI sub-window, or this one.
  QWidget* OuterWindow() const;
  QMenu* ChildMenu() const { return pum_ChildMenu_; }

  // Example recording: `OnNotify` hears of every popup command other than
  // a zoom (kPopupCommandNotification) before the command runs, while
  // `exampleRecording` says an example is being recorded; the zoom
  // submenus are off meanwhile, as the recorder cannot follow them.
  void SetOnNotify(std::function<void(int code)> onNotify) { OnNotify_ = std::move(onNotify); }
  void SetExampleRecording(std::function<bool()> exampleRecording) {
    exampleRecording_ = std::move(exampleRecording);
  }
  bool ExampleRecording() const { return exampleRecording_ && exampleRecording_(); }

 signals:
  // The image pixel under the mouse.
  void PixelInfo(int x, int y, quint8 red, quint8 green, quint8 blue);
  // The user wants the picture saved before the window closes; the receiver
  // runs Save As for this window before returning.
  void SaveRequested(velmora::TfrmMDIChild* window);
  // A colour taken from the picture: red in bits 0-7, green 8-15, blue
  // 16-23.
  void ColorTaken(quint32 color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateChildMenu();
  void pum_ChildMenuPopup();
  void NotifyPopupCommand();
  void LoadImageSize();
  QSize ChildAreaSize() const;
  // Window size minus client size while no scroll bar shows.
  QSize MeasureFrame() const;
  // Picture and the black margin around it, inside one damaged rectangle.
  void PaintDamagedRect(QPainter& painter, const QRect& damaged);
  // The picture on show: the picture, or the one before the last step.
  const TDibImage& ShownImage() const;
  // After the history changed the picture: its size, zoom, caption and mark.
  void ShowHistoryStep(std::int32_t zoom);
  void UpdateModifiedMark();

  TImageDocument document_;
  std::unique_ptr<TDocumentHistory> history_;
  // The picture before the last step, while it is on show.
  DibHolder before_;
  const TToolMode* toolMode_;
  int id_ = 0;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  int zoom_ = 1;
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool updatingRanges_ = false;
  QSize standaloneArea_;
  QMenu* pum_ChildMenu_ = nullptr;
  std::function<void(int)> OnNotify_;
  std::function<bool()> exampleRecording_;
  std::unique_ptr<TImageWindowTools> tools_;
};

}  // namespace velmora
