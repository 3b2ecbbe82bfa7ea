/*
 * Records interrupting signals in two sig_atomic_t flags that the rest of the program polls: the
 * number of the first signal, and a count capped at 2.
 */
#include "batch/BatchInterrupt.h"

#include <signal.h>

namespace velmora {
namespace {

volatile sig_atomic_t interruptSignal = 0;
volatile sig_atomic_t interruptCount = 0;

void OnInterrupt(int signal) {
  if (interruptSignal == 0) interruptSignal = signal;
  if (interruptCount < 2) ++interruptCount;
}

bool IsIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A SIGHUP that the parent left ignored, as nohup does, stays ignored.
  if (!IsIgnored(SIGHUP)) sigaction(SIGHUP, &action, nullptr);
}

bool Interrupted() { return interruptSignal != 0; }

int InterruptSignal() { return interruptSignal; }

int InterruptCount() { return interruptCount; }

}  // namespace velmora
