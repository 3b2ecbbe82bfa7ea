#pragma once
// Plays an example script on the real main window, step by step, so that
// every step meets the windows and dialogs the steps before it opened, and
// writes the commands that a recording of the same actions would hold:
// each control's position is measured on the live window and stored from
// the anchor the recorder would choose.

#include <QObject>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>

#include "ExampleScript.h"
#include "examples/ExampleAnchors.h"
#include "imaging/Procs.h"
#include "platform/ui/SyntheticPointer.h"

class QWidget;

namespace velmora {

class TfrmMDIParent;
class TShowList;

class TExampleMaker : public QObject {
  Q_OBJECT

 public:
  // Pictures named by the script are found in `scriptFolder`.
  TExampleMaker(TfrmMDIParent& main, TExampleScript script, std::filesystem::path scriptFolder);

  // Saves a picture of the screen after every step into `folder`, for
  // whoever writes a script.
  void SetShotFolder(std::filesystem::path folder) { shotFolder_ = std::move(folder); }

  // Runs the script from the event loop; Finished follows.
  void Start();
  // The recorded example; complete after Finished without an error.
  TShowList& Example();

 signals:
  // An empty error: every step ran.
  void Finished(const QString& error);

 private:
  using TPhase = std::function<void()>;

  void RunNextPhase();
  void TakeShot();
  void Fail(const QString& error);
  void Expand(const TScriptStep& step);
  void Then(TPhase phase) { phases_.push_back(std::move(phase)); }
  void StartRecording();
  void ApplySetting(const std::string& name, const std::string& value);

  // What the steps do, each live and into the example.
  void OpenPicture(const std::string& file);
  void ClickWidget(QWidget* widget, QPoint local);
  void ClickNamed(const std::string& name);
  void ClickMenuPath(const std::vector<std::string>& names);
  // Each checks afterwards that the click chose what the script names.
  void ChooseItem(const std::string& name, const std::string& item);
  void ClickPaletteColour(const std::string& colour);
  void ClickPalette(int index);
  void BringIntoView(int window, int moveIndex);
  void DragInImage(int window, TRect rect);
  void ClickInImage(int window, QPoint point);
  void AnswerDialog(const std::string& text);
  void DragInControl(const std::string& name, QPoint from, QPoint to);
  void ClickPanoramaItem(int index);
  void DragInPanorama(QPoint from, QPoint to);
  // Presses at `from` and releases at `to` (screen points), recorded as
  // move, down, move, up with the anchors of the window they lie in.
  void DragBetween(QWidget* target, QPoint from, QPoint to);

  // A move and a click at a control's screen point, with the anchor the
  // recorder would give it.
  void RecordClick(QWidget* target, QPoint global);
  TShowEvent AnchoredEvent(QWidget* target, QPoint global, std::uint8_t action);
  TShowEvent ImageEvent(int window, QPoint image, std::uint8_t action);
  int ActiveWindowId() const;
  QWidget* FindControl(const std::string& name) const;

  TfrmMDIParent& main_;
  TExampleScript script_;
  std::filesystem::path scriptFolder_;
  std::deque<TPhase> phases_;
  SyntheticPointer pointer_;
  bool recording_ = false;
  bool failed_ = false;
  bool finished_ = false;
  std::string title_;
  int currentLine_ = 0;
  std::filesystem::path shotFolder_;
  int shots_ = 0;
  int paletteScrolls_ = 0;
};

}  // namespace velmora
