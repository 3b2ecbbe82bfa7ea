#pragma once
// Dialogs that open in the middle of the screen rather than over their
// owner.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

inline void CenterOnScreen(QWidget& form) {
  form.adjustSize();
  QScreen* screen = form.parentWidget() ? form.parentWidget()->screen() : form.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = form.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  form.move(frame.topLeft());
}

}  // namespace velmora
