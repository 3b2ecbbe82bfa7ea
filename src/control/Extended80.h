#pragma once
// The 80-bit extended float of stored files, encoded portably: a 64-bit
// mantissa with an explicit integer bit, then a 16-bit word with the sign
// in bit 15 and the exponent (bias 16383), all little-endian.

#include <array>
#include <cstdint>

namespace velmora {

using TExtended80Bytes = std::array<std::uint8_t, 10>;

TExtended80Bytes EncodeExtended80(long double value);
long double DecodeExtended80(const TExtended80Bytes& bytes);

}  // namespace velmora
