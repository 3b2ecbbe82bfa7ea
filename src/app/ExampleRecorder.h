#pragma once
// The main window's side of example recording: owns "Show Maker", watches
// every mouse event of the program while a recording runs and turns it into
// commands of the shared example, together with the commands chosen from the
// main window's menus and the popup commands of the image windows.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/CommandTable.h"
#include "examples/ExampleRecording.h"

class QMouseEvent;
class QWidget;

namespace velmora {

class TfrmMDIParent;
class TMasterDlg;
struct TRecordFrames;

// What pressing Record stores: the header measured from today's main window
// and the snapshot of the settings and the collection. The example maker
// starts its examples the same way.
void FillHeaderAndSnapshot(TfrmMDIParent& main);

class TExampleRecorder : public QObject {
  Q_OBJECT

 public:
  explicit TExampleRecorder(TfrmMDIParent& main);
  ~TExampleRecorder() override;

  TMasterDlg& Dialog() { return *dialog_; }
  // "Make Example...": shows the dialog, if hidden, at the lower right of
  // the main window.
  void ShowDialog();
  // Commands are recorded while this is set and recording is not paused.
  bool Recording() const { return recording_; }
  bool Paused() const { return paused_; }
  // Ends a recording in progress (the program closes).
  void Stop();

  // The popup-command notification of an image window.
  void OnNotify(int code);
  // What the main window's command table reports.
  void CommandChosen(const QString& name, TCommandSource source);
  void CommandHighlighted(const QString& name);
  // "Open image...": the click that chose it is dropped before the open
  // dialog, and the file chosen is recorded instead of the dialog's clicks.
  void OpenImageStarting();
  void OpenImageFinished(const QString& fileName);

  // Playback of the example ended: the dialog shows again if it hid to play.
  void PlaybackEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool StartRecording();
  void StopRecording();
  void Pause(bool paused);
  // Records one input at the cursor; `target` is the widget it reached
  // (none for menu commands and notifications).
  void RecordInput(TRecordInput input, QPoint cursor, QWidget* target);
  void RecordMouse(QWidget* widget, QMouseEvent* event);
  bool IsRepeat(const QMouseEvent* event);
  QPoint RecordedCursor(const TRecordInput& input, QPoint cursor, const QWidget* widget);
  std::optional<TRecordInput> InputOf(QWidget* widget, QMouseEvent* event) const;
  TAnchorSituation SituationOf(QWidget* form, QWidget* target, QPoint cursor) const;
  TShowEvent PlaceOf(TShowAnchor anchor, QPoint cursor, QWidget* form, QWidget* target) const;
  QWidget* FormOf(QWidget* target) const;

  TfrmMDIParent& main_;
  TMasterDlg* dialog_ = nullptr;
  TExampleRecording session_;
  bool recording_ = false;
  bool paused_ = false;
  bool pausedForOpen_ = false;
  // The last command chosen since the user's last press, and how.
  QString lastCommand_;
  std::optional<TCommandSource> lastSource_;
  // The menu item highlighted last, unless the user did anything since.
  QString lastHighlight_;
  // Where the walk through the menus that is in progress began.
  std::optional<int> menuWalkStart_;
  // Where the user's pointer was last seen: menu commands happen there.
  std::optional<QPoint> lastCursor_;
  // How far the last press was moved into the unhindered drop-down list.
  QPoint pressShift_;
  // The one mouse event seen last; Qt hands it to the parents of a widget
  // that ignores it, and the recorder hears of it once.
  struct TSeen {
    int type = 0;
    quint64 timestamp = 0;
    QPointF global;
    int button = 0;
  } seen_;
};

}  // namespace velmora
