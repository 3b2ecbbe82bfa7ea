/*
 * Shortcuts for the configuration tests: a record filled by SetDefaultConfiguration, the bytes
 * WriteConfiguration produces for it, and one of those bytes counted from the end of the header.
 */
#pragma once
// Helpers shared by the configuration tests.

#include <sstream>
#include <string>

#include "control/Configuration.h"

namespace velmora::testing {

inline TProgramConfiguration DefaultConfiguration() {
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  return config;
}

inline std::string WrittenBytes(TProgramConfiguration& config, bool full) {
  std::ostringstream out;
  WriteConfiguration(out, full, config);
  return out.str();
}

inline unsigned char ByteAt(const std::string& bytes, std::size_t blockOffset) {
  return static_cast<unsigned char>(bytes.at(kConfigurationHeaderSize + blockOffset));
}

}  // namespace velmora::testing
