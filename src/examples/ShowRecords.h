#pragma once
// Byte forms of the example header and event record, little-endian.

#include <array>
#include <cstdint>

#include "examples/ShowCommands.h"

namespace velmora {

using TShowHeaderBytes = std::array<std::uint8_t, kShowHeaderSize>;
using TShowEventBytes = std::array<std::uint8_t, kShowEventSize>;

TShowHeaderBytes EncodeShowHeader(const TShowHeader& header);
TShowHeader DecodeShowHeader(const TShowHeaderBytes& bytes);
TShowEventBytes EncodeShowEvent(const TShowEvent& event);
TShowEvent DecodeShowEvent(const TShowEventBytes& bytes);

}  // namespace velmora
