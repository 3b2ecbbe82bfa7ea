#pragma once
// The 404-byte plain block of the configuration, at its fixed offsets.

#include <array>
#include <cstdint>

#include "control/Configuration.h"

namespace velmora {

using TConfigurationBlock = std::array<std::uint8_t, kConfigurationBlockSize>;

// Pad and reserved bytes are written as zero.
TConfigurationBlock EncodeConfigurationBlock(const TProgramConfiguration& config);
// Fills the block fields of `config`; its strings stay as they are.
void DecodeConfigurationBlock(const TConfigurationBlock& block, TProgramConfiguration& config);

// Brings every field with a fixed range into it (a damaged or hostile file
// must not hand the program an operation index or a speed it cannot use).
void ClampConfigurationRanges(TProgramConfiguration& config);

}  // namespace velmora
