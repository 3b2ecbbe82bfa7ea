#pragma once
// The delay editor of the recorder: "Add Delay" takes the length of a new
// pause; "Edit Delays" lists copies of every delay of the example and
// writes them back in order when confirmed.

#include <QDialog>
#include <vector>

#include "examples/ShowList.h"
#include "examples/ui/Commentary.h"

class QListWidget;
class QSpinBox;

namespace velmora {

class TTimerButton;

class TFormDelay : public QDialog {
  Q_OBJECT

 public:
  TFormDelay(QWidget* parent, TShowList& list, TEditorMode mode);

  int Delay() const;
  // Edit: the copies back into the delay commands, in list order.
  void WriteBack();

  QListWidget* lstDelays() const { return lstDelays_; }
  QSpinBox* speDelay() const { return speDelay_; }
  TTimerButton* btTimer() const { return btTimer_; }

 private:
  void CreateControls();
  void LoadCopies();
  void lstDelaysClick();
  void speDelayChange(int value);

  TShowList& list_;
  TEditorMode mode_;
  std::vector<std::int32_t> copies_;
  QListWidget* lstDelays_ = nullptr;
  QSpinBox* speDelay_ = nullptr;
  TTimerButton* btTimer_ = nullptr;
};

}  // namespace velmora
