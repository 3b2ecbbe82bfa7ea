#pragma once
// The small window that shows which image is printing and on which
// printer, with a Cancel button that stops the whole job.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace velmora {

class TAbortPrintForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAbortPrintForm(QWidget* owner = nullptr);

  void SetCancelCallback(std::function<void()> callback) { cancel_ = std::move(callback); }
  void SetImageName(const QString& name);
  void SetPrinterName(const QString& name);

  // Runs the cancel callback once, then hides.
  void btCancelClick();

 private:
  std::function<void()> cancel_;
  QLabel* lbImageName_ = nullptr;
  QLabel* lbPrinterName_ = nullptr;
  QPushButton* btCancel_ = nullptr;
};

}  // namespace velmora
