#pragma once
// Messages and questions of the lower layers shown as modal message boxes
// owned by the main window.

#include <QPointer>
#include <QWidget>

#include "platform/UserChannel.h"

namespace velmora {

class MessageBoxChannel : public UserChannel {
 public:
  explicit MessageBoxChannel(QWidget* owner) : owner_(owner) {}
  int MessageBox(const std::string& text, const std::string& caption,
                 unsigned flags) override;
  void Beep() override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace velmora
