#pragma once
// The JPEG Options dialog: the quality of a JPEG file being saved.

#include <QDialog>

class QLabel;
class QScrollBar;

namespace velmora {

class TJPEGOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TJPEGOptions(QWidget* parent = nullptr);

  int Quality() const;
  void SetQuality(int quality);

 private:
  QLabel* lbQuality_;
  QScrollBar* scbQuality_;
};

}  // namespace velmora
