/*
 * Holds the beep and help handlers in function-local statics, built on first use. Each setter
 * swaps in the new handler and returns the old one, so a caller can put it back later.
 */
#include "control/ui/DialogHooks.h"

#include <QApplication>
#include <utility>

namespace velmora {
namespace {

TBeepHandler& BeepHandler() {
  static TBeepHandler handler;
  return handler;
}

THelpHandler& HelpHandler() {
  static THelpHandler handler;
  return handler;
}

}  // namespace

TBeepHandler SetBeepHandler(TBeepHandler handler) {
  return std::exchange(BeepHandler(), std::move(handler));
}

THelpHandler SetHelpHandler(THelpHandler handler) {
  return std::exchange(HelpHandler(), std::move(handler));
}

void SystemBeep() {
  if (BeepHandler())
    BeepHandler()();
  else
    QApplication::beep();
}

void OpenHelpContext(int context) {
  if (HelpHandler()) HelpHandler()(context);
}

}  // namespace velmora
