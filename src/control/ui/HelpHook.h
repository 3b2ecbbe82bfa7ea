#pragma once
// How a Help button or F1 in a dialog reaches the help viewer: the main
// window installs its viewer here; tests install a recorder.

#include <functional>

namespace velmora {

using THelpHandler = std::function<void(int context)>;

// Returns the previous handler. Without one, help requests are ignored.
THelpHandler SetHelpHandler(THelpHandler handler);

void OpenHelpContext(int context);

}  // namespace velmora
