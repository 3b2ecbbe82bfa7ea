#pragma once
// A pair of up and down arrows moving a position between Min and Max.
// Associated with an edit, the arrows (and the Up and Down keys in that
// edit) write the new position into the edit's text, whose own change
// handler then stores it; a free-standing one reports through Changed.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velmora {

class TUpDownArrows : public QWidget {
  Q_OBJECT

 public:
  // Vertical: up above down. Horizontal: left steps down, right steps up.
  explicit TUpDownArrows(QWidget* parent = nullptr,
                         Qt::Orientation orientation = Qt::Vertical);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  // Moves without emitting Changed, and rewrites an associated edit.
  void SetPosition(int position);
  // Moves without touching the edit: for an edit that stores a value the
  // user is still typing.
  void SetPositionOnly(int position);
  void Associate(QLineEdit* edit);

  // The arrows as the user presses them; Changed follows a real move.
  void StepUp();
  void StepDown();

 signals:
  void Changed(int position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int delta);

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  QLineEdit* associate_ = nullptr;
};

}  // namespace velmora
