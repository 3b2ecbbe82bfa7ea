#pragma once
// The main window: an MDI frame holding the image windows.

#include <QMainWindow>
#include <memory>

class QMdiArea;

namespace velmora {

class MessageBoxChannel;

inline constexpr const char* kProgramCaption = "Velmora 3.72";

class TfrmMDIParent : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMDIParent(QWidget* parent = nullptr);
  ~TfrmMDIParent() override;

  QMdiArea* MdiArea() const { return mdiArea_; }

 private:
  QMdiArea* mdiArea_;
  std::unique_ptr<MessageBoxChannel> messages_;
};

}  // namespace velmora
