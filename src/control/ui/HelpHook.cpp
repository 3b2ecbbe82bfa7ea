/*
 * Keeps one help handler in a function-local static; OpenHelpContext calls it only while one is
 * set.
 */
#include "control/ui/HelpHook.h"

#include <utility>

namespace velmora {
namespace {

THelpHandler& HelpHandler() {
  static THelpHandler handler;
  return handler;
}

}  // namespace

THelpHandler SetHelpHandler(THelpHandler handler) {
  return std::exchange(HelpHandler(), std::move(handler));
}

void OpenHelpContext(int context) {
  if (HelpHandler()) HelpHandler()(context);
}

}  // namespace velmora
