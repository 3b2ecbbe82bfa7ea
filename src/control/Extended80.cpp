/*
 * Converts a long double to and from the 10-byte x87 extended layout. Bytes 0 to 7 hold a 64-bit
 * mantissa with an explicit integer bit, followed by a 15-bit exponent biased by 16383 and the
 * sign bit, all little-endian.
 */
#include "control/Extended80.h"

#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr int kMantissaBits = 64;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

TExtended80Bytes Pack(std::uint64_t mantissa, std::uint16_t signExponent) {
  TExtended80Bytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signExponent & 0xFF);
  bytes[9] = static_cast<std::uint8_t>(signExponent >> 8);
  return bytes;
}

}  // namespace

TExtended80Bytes EncodeExtended80(long double value) {
  const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  // NaN becomes a quiet NaN with its sign; its payload is not kept.
  if (std::isnan(value)) return Pack(0xC000000000000000ULL, sign | kMaxExponent);
  if (std::isinf(value)) return Pack(kIntegerBit, sign | kMaxExponent);
  if (value == 0) return Pack(0, sign);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // frexp gives a fraction in [0.5, 1), so the integer bit stands for 2 to the power exponent
  // minus 1. Example: 1.0 gives 0.5 and 1, a biased exponent of 16383 and a mantissa of exactly
  // the integer bit.
  const int biased = exponent - 1 + kBias;
  if (biased >= kMaxExponent) return Pack(kIntegerBit, sign | kMaxExponent);
  if (biased <= 0) {
    // Denormal: the integer bit is clear and the exponent field is zero.
    const long double scaled = std::ldexp(std::fabs(value), kBias - 1 + kMantissaBits - 1);
    return Pack(static_cast<std::uint64_t>(scaled), sign);
  }
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
  return Pack(mantissa, static_cast<std::uint16_t>(sign | biased));
}

long double DecodeExtended80(const TExtended80Bytes& bytes) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  const int signExponent = bytes[8] | bytes[9] << 8;
  const bool negative = (signExponent & 0x8000) != 0;
  const int exponent = signExponent & kMaxExponent;
  long double magnitude;
  if (exponent == kMaxExponent) {
    // With the top exponent, a mantissa that is zero apart from the integer bit is infinity, and
    // anything else is NaN.
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // Exponent 0 decodes as 1 for denormals; the value is the mantissa times 2 to the power
    // exponent minus 16383 minus 63.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kBias - (kMantissaBits - 1);
    magnitude = std::ldexp(static_cast<long double>(mantissa), unbiased);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace velmora
