#pragma once
// What the dialogs need from the program around them: the system beep of
// an invalid entry, and the help topic behind a Help button or F1. The
// main window installs the help viewer; tests install counters.

#include <functional>

namespace velmora {

using TBeepHandler = std::function<void()>;
using THelpHandler = std::function<void(int context)>;

// Each returns the previous handler. An empty beep handler restores the
// platform beep; without a help handler help requests are ignored.
TBeepHandler SetBeepHandler(TBeepHandler handler);
THelpHandler SetHelpHandler(THelpHandler handler);

void SystemBeep();
void OpenHelpContext(int context);

}  // namespace velmora
