#pragma once
// Ctrl+C, termination requests and a lost terminal or connection: the
// batch starts no further file, the running files stop where the program
// would allow a Cancel (so no temporary file is left behind), and the run
// ends as interrupted.

namespace velmora {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (unless SIGHUP is
// ignored, as under nohup); children inherit them.
void InstallInterruptHandlers();
bool Interrupted();
// The signal that interrupted the run, or 0.
int InterruptSignal();
// How many interrupting signals came: a second one means "stop at once".
int InterruptCount();

}  // namespace velmora
