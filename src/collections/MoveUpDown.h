#pragma once
// A horizontal up-down: left and right arrows moving a position between 0
// and Max. Changed follows a move the user made; SetPosition is silent.

#include <QWidget>

namespace velmora {

class TMoveUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TMoveUpDown(QWidget* parent = nullptr);

  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMax(int max);
  void SetPosition(int position);

  // The arrows, as the user presses them.
  void StepLeft() { Step(-1); }
  void StepRight() { Step(+1); }

 signals:
  void Changed(int position);

 private:
  void Step(int delta);

  int max_ = 0;
  int position_ = 0;
};

}  // namespace velmora
