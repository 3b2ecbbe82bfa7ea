#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "SilentChannel.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"

// Reads the bytes as a configuration file and as an example's configuration
// block; whatever is accepted must write back and read again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static fuzz::SilentChannel channel;
  static ScopedUserChannel scoped(channel);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool full : {true, false}) {
    TProgramConfiguration config;
    std::istringstream in(bytes);
    if (!ReadConfiguration(in, full, config)) continue;
    std::ostringstream out;
    if (!WriteConfiguration(out, full, config)) std::abort();
    std::istringstream again(out.str());
    TProgramConfiguration reread = config;
    if (!ReadConfiguration(again, full, reread) || !(reread == config)) std::abort();
  }
  return 0;
}
