/*
 * Checks the 80-bit extended encoding against known byte patterns and by round trips. Make lays
 * out the expected ten bytes: the 64-bit mantissa little-endian in bytes 0 to 7, then the 16-bit
 * sign-and-exponent word little-endian in bytes 8 and 9. Each Encoding case must both encode to
 * that array and decode from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control/Extended80.h"

namespace velmora {
namespace {

// One known value with the mantissa, including its explicit leading bit, and the sign/exponent
// word it must encode to. For 3.0 that is 0xC000000000000000 with 0x4000, which is 1.5 × 2^1
// against the bias 0x3FFF.
struct Encoding {
  long double value;
  std::uint64_t mantissa;
  std::uint16_t signExponent;
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << static_cast<double>(e.value); }

TExtended80Bytes Make(std::uint64_t mantissa, std::uint16_t signExponent) {
  TExtended80Bytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signExponent);
  bytes[9] = static_cast<std::uint8_t>(signExponent >> 8);
  return bytes;
}

class Extended80Known : public ::testing::TestWithParam<Encoding> {};

TEST_P(Extended80Known, EncodesAndDecodes) {
  const Encoding& e = GetParam();
  EXPECT_EQ(EncodeExtended80(e.value), Make(e.mantissa, e.signExponent));
  EXPECT_EQ(DecodeExtended80(Make(e.mantissa, e.signExponent)), e.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Extended80Known,
    ::testing::Values(Encoding{1.0L, 0x8000000000000000ULL, 0x3FFF},
                      Encoding{-1.0L, 0x8000000000000000ULL, 0xBFFF},
                      Encoding{2.0L, 0x8000000000000000ULL, 0x4000},
                      Encoding{0.5L, 0x8000000000000000ULL, 0x3FFE},
                      Encoding{3.0L, 0xC000000000000000ULL, 0x4000},
                      Encoding{0.0L, 0, 0},
                      Encoding{std::numeric_limits<long double>::infinity(),
                               0x8000000000000000ULL, 0x7FFF}),
    [](const auto& info) { return "value" + std::to_string(info.index); });

TEST(Extended80, RoundTripsOddValues) {
  for (long double v : {0.01L, 9.99L, 0.45L, 1e-300L, 1e300L, -123.456L,
                        std::numeric_limits<long double>::denorm_min(),
                        std::numeric_limits<long double>::min(),
                        std::numeric_limits<long double>::max()})
    EXPECT_EQ(DecodeExtended80(EncodeExtended80(v)), v) << static_cast<double>(v);
  // NaN never compares equal to itself, so only NaN-ness survives as the check, not the exact
  // bits.
  EXPECT_TRUE(std::isnan(DecodeExtended80(EncodeExtended80(std::nanl("")))));
}

}  // namespace
}  // namespace velmora
