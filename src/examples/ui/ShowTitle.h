#pragma once
// The example's title (at most 50 characters), shown in the player's list.

#include <QDialog>

class QLineEdit;

namespace velmora {

class TTitleForm : public QDialog {
  Q_OBJECT

 public:
  // `fileName`: the example's file without its folder, empty for one never
  // saved.
  TTitleForm(QWidget* parent, const QString& fileName, const QString& title);

  QString Title() const;
  QLineEdit* edtTitle() const { return edtTitle_; }

 private:
  QLineEdit* edtTitle_ = nullptr;
};

}  // namespace velmora
