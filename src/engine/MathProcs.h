#pragma once
// Table builders and colour arithmetic of the correction.
//
// Arithmetic is fixed to the bit: intermediate values are computed in
// extended precision (long double, 80-bit on x86-64), values described as
// stored are rounded to float at that point, Round is to nearest with
// halves to even and Trunc is toward zero.

#include <array>
#include <cstdint>

namespace velmora {

using TToneCurve = std::array<std::uint8_t, 256>;
using TFactorTable = std::array<float, 256>;
using THistogram = std::array<std::int32_t, 256>;

struct TCurvePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

enum THistogramDirection : int { kFromDark = 1, kFromLight = 2 };

// General power: 1 for a zero exponent, 0 for base 0 with a positive
// exponent, repeated multiplication for whole exponents and exp(y ln x)
// otherwise.
long double Power(long double base, long double exponent);

// Round to nearest, halves to even, in the current (default) rounding mode.
inline long double RoundHalfEven(long double v) { return __builtin_nearbyintl(v); }

std::uint8_t Max3(std::uint8_t a, std::uint8_t b, std::uint8_t c);
// k-th smallest of three (1 = minimum, 2 = median, 3 = maximum).
std::int32_t SelectOf3(std::int32_t a, std::int32_t b, std::int32_t c, int k);

// Straight line through (x1, y1) and (x2, y2), clamped to 0..255; a step at
// x1 when x1 = x2.
void BuildLinearCurve(TToneCurve& table, std::uint8_t x1, std::uint8_t y1,
                      std::uint8_t x2, std::uint8_t y2);

// Smooth curve through three points with p1.x < p2.x < p3.x; levels outside
// p1.x..p3.x follow the line through p1 and p3.
void BuildThreePointCurve(TCurvePoint p1, TCurvePoint p2, TCurvePoint p3,
                          TToneCurve& table);

// table[m]: the factor that takes a pixel whose brightest channel is m to
// the gamma-corrected level of m. gamma in 0.01..9.99.
void BuildGammaRatioTable(TFactorTable& table, float gamma);

// Factors of the background correction: rising from 0 at level 0 to 1.0 at
// `count` and 1.0 beyond; 1.0 throughout for count 0.
void BuildBackgroundTable(std::uint8_t count, TFactorTable& table, float gamma);

// Rounded weighted mean level; 0 for an empty histogram.
std::int32_t HistogramMean(const THistogram& histogram);

// First level at which the running count from the dark (direction 1) or
// light (direction 2) end reaches `count`; 0 or 255 when it never does.
std::uint8_t HistogramPercentile(const THistogram& histogram, std::uint16_t count,
                                 int direction);

}  // namespace velmora
