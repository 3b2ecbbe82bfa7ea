#pragma once
// Ctrl+C and termination requests: the batch starts no further file, the
// running files stop where the program would allow a Cancel (so no
// temporary file is left behind), and the run ends as failed.

namespace velmora {

// Installs the handlers of SIGINT and SIGTERM; children inherit them.
void InstallInterruptHandlers();
bool Interrupted();

}  // namespace velmora
