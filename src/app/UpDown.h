#pragma once
// An up-down control: two arrow buttons moving a position between Min and
// Max. Associated with an edit, the arrows rewrite the edit's text;
// otherwise the owner reacts to Changed.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velmora {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  TUpDown(Qt::Orientation orientation, QWidget* parent = nullptr);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  // Moves without emitting Changed; rewrites an associated edit.
  void SetPosition(int position);
  // Follows a value set elsewhere (the edit's own text) without echoing it.
  void SyncPosition(int position);
  void Associate(QLineEdit* edit) { associate_ = edit; }

  // The arrows, as a user presses them.
  void StepUp();
  void StepDown();

 signals:
  void Changed(int position);

 private:
  void Step(int delta);

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  QLineEdit* associate_ = nullptr;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace velmora
