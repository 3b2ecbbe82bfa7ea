/*
 * Turns message box requests from the lower layers, given as text, caption and flag bits, into
 * modal Qt message boxes over the owner widget, and maps the button pressed back to an ID result
 * code; Beep forwards to the application's beep.
 */
#include "app/MessageBoxChannel.h"

#include <QApplication>
#include <QMessageBox>

namespace velmora {
namespace {

// Only the icon bits of the flags are compared, so button bits set alongside them don't affect the
// choice; any other icon value shows no icon.
QMessageBox::Icon IconFor(unsigned flags) {
  switch (flags & kMessageBoxIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons ButtonsFor(unsigned flags) {
  switch (flags & kMessageBoxButtonMask) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

// Any button not listed, Ok included, yields IDOK.
int ResultOf(int button) {
  switch (button) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
  }
}

}  // namespace

int MessageBoxChannel::MessageBox(const std::string& text, const std::string& caption,
                                  unsigned flags) {
  // owner_ is a QPointer, so data() is null once the owner widget has been destroyed, and the box
  // then has no parent.
  QMessageBox box(IconFor(flags), QString::fromStdString(caption),
                  QString::fromStdString(text), ButtonsFor(flags), owner_.data());
  // Only the button bits decide; the other button layouts keep Qt's own choice of escape button.
  const unsigned buttons = flags & kMessageBoxButtonMask;
  // Closing the box with Esc or the title bar counts as the safe answer.
  if (buttons == MB_YESNO) box.setEscapeButton(QMessageBox::No);
  // exec runs a local event loop until the box closes and returns the standard button that closed
  // it.
  return ResultOf(box.exec());
}

}  // namespace velmora

namespace velmora {
void MessageBoxChannel::Beep() { QApplication::beep(); }
}  // namespace velmora
