#include "app/MainWindow.h"

#include <QMdiArea>

#include "app/MessageBoxChannel.h"

namespace velmora {

TfrmMDIParent::TfrmMDIParent(QWidget* parent)
    : QMainWindow(parent),
      mdiArea_(new QMdiArea(this)),
      messages_(std::make_unique<MessageBoxChannel>(this)) {
  setObjectName("frmMDIParent");
  setWindowTitle(kProgramCaption);
  mdiArea_->setObjectName("MDIClient");
  setCentralWidget(mdiArea_);
  SetUserChannel(messages_.get());
  resize(1024, 720);
}

TfrmMDIParent::~TfrmMDIParent() {
  if (&CurrentUserChannel() == messages_.get()) SetUserChannel(nullptr);
}

}  // namespace velmora
