/*
 * Maps the program's message-box flags onto QMessageBox and back, and forwards progress, the busy
 * state and the background dialog to the Qt widgets. The icon, the button set and the default
 * button each come from their own masked bits of the flags. The clicked button becomes an IDYES,
 * IDNO, IDCANCEL or IDOK code. Wait cursors are counted so that each one pushed is popped, at the
 * latest in the destructor.
 */
#include "control/ui/DesktopHost.h"

#include <QApplication>
#include <QMessageBox>

#include "control/ui/Background.h"
#include "control/ui/Progress.h"

namespace velmora {
namespace {

QMessageBox::Icon IconFor(unsigned flags) {
  switch (flags & kMessageBoxIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    // Icon bits outside the four known values show no icon.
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

QMessageBox::StandardButton SecondButtonOf(unsigned flags) {
  switch (flags & kMessageBoxButtonMask) {
    case MB_OKCANCEL: return QMessageBox::Cancel;
    case MB_YESNOCANCEL:
    case MB_YESNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

int ResultOf(int button) {
  switch (button) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    // Ok and any unmapped button both give IDOK.
    default: return IDOK;
  }
}

}  // namespace

TDesktopHost::TDesktopHost(QWidget* owner, TProgressForm& progress)
    : owner_(owner), progress_(progress) {}

// Pops every wait cursor still pushed, so the application is not left with a busy cursor after the
// host is gone.
TDesktopHost::~TDesktopHost() {
  while (cursorDepth_-- > 0) QApplication::restoreOverrideCursor();
}

int TDesktopHost::MessageBox(const std::string& text, const std::string& caption,
                             unsigned flags) {
  // owner_ is a QPointer, so a destroyed owner yields null and the box opens without a parent.
  QMessageBox box(IconFor(flags), QString::fromStdString(caption), QString::fromStdString(text),
                  ButtonsFor(flags), owner_.data());
  // Closing the box with Esc or the title bar counts as the safe answer.
  if ((flags & kMessageBoxButtonMask) == MB_YESNO) box.setEscapeButton(QMessageBox::No);
  // For example, MB_YESNO with MB_DEFBUTTON2 makes No the default button.
  if ((flags & kMessageBoxDefaultMask) == MB_DEFBUTTON2) box.setDefaultButton(SecondButtonOf(flags));
  return ResultOf(box.exec());
}

void TDesktopHost::Beep() { QApplication::beep(); }

void TDesktopHost::BeginProgress(const std::string& caption, bool cancelEnabled) {
  // The busy flag is raised before the progress window shows and lowered only after it closes.
  SetBusy(true);
  progress_.BeginProgress(QString::fromStdString(caption), cancelEnabled);
}

void TDesktopHost::EndProgress() {
  progress_.EndProgress();
  SetBusy(false);
}

bool TDesktopHost::Progress(float fraction) { return progress_.ProgressCallback(fraction); }

void TDesktopHost::SetWaitCursor(bool waiting) {
  if (waiting) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Each wait request pushes one override cursor; a release when none is pushed does nothing.
    ++cursorDepth_;
  } else if (cursorDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --cursorDepth_;
  }
}

bool TDesktopHost::RunUnchanged(const std::string& hint) {
  TQuestionScope box(*this);
  // Through the program's user channel, which is this host's boxes.
  velmora::ShowInformation(hint);
  // Always false: the operation does not run.
  return false;
}

int TDesktopHost::BackgroundDialog(TProgramConfiguration& config) {
  return ShowBackgroundDialog(owner_.data(), config);
}

}  // namespace velmora
