/*
 * Builds the tone curves and factor tables of the correction and does its small arithmetic in long
 * double, cutting values to float where the header says they are stored. Power underlies the table
 * builders: whole exponents go through repeated squaring and other exponents through exp and log.
 * The curve builders fill a 256-entry table indexed by input level, the gamma and background
 * builders fill per-level factors, and the histogram helpers read 256-bin counts.
 */
#include "engine/MathProcs.h"

#include <cmath>
#include <utility>

namespace velmora {
namespace {

using Extended = long double;

// Square-and-multiply: exponent 5 (binary 101) multiplies in base, squares twice to base⁴ and
// multiplies that in, giving base⁵; a negative exponent returns the reciprocal. Squaring is
// skipped after the last bit, so no unused product is formed.
Extended IntPower(Extended base, long long exponent) {
  const bool negative = exponent < 0;
  unsigned long long n = negative ? -static_cast<unsigned long long>(exponent)
                                  : static_cast<unsigned long long>(exponent);
  Extended result = 1.0L;
  while (n > 0) {
    if (n & 1) result *= base;
    n >>= 1;
    if (n > 0) base *= base;
  }
  return negative ? 1.0L / result : result;
}

// Truncates, unlike RoundToByte; the Bezier samples use it.
std::uint8_t ClampToByte(Extended v) {
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<std::uint8_t>(v);
}

// Rounded value clamped to 0..255.
std::uint8_t RoundToByte(Extended v) {
  const Extended r = RoundHalfEven(v);
  if (r < 0) return 0;
  if (r > 255) return 255;
  return static_cast<std::uint8_t>(r);
}

// The gamma exponent of the factor tables: 1/gamma above 1, gamma itself
// otherwise, stored as float.
float GammaExponent(float gamma) {
  // Gamma 2 and gamma 0.5 both give 0.5; the builders tell them apart by which formula they apply
  // to it.
  return gamma > 1 ? static_cast<float>(1.0L / gamma) : gamma;
}

// One coordinate of a cubic Bezier whose two inner control values are equal.
Extended Bezier(Extended t, Extended first, Extended inner, Extended last) {
  const Extended s = 1.0L - t;
  return Power(s, 3) * first + 3 * Power(s, 2) * t * inner +
         3 * Power(t, 2) * s * inner + Power(t, 3) * last;
}

// Parameter step of the Bezier search and sampling, about a thousand values of t in 0..1.
constexpr Extended kCurveStep = 0.001L;

}  // namespace

Extended Power(Extended base, Extended exponent) {
  if (exponent == 0) return 1.0L;
  // Checked before the logarithm below, which is not finite at base 0.
  if (base == 0 && exponent > 0) return 0.0L;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L)
    return IntPower(base, static_cast<long long>(exponent));
  return std::exp(exponent * std::log(base));
}

std::uint8_t Max3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  std::uint8_t m = b > a ? b : a;
  return c > m ? c : m;
}

std::int32_t SelectOf3(std::int32_t a, std::int32_t b, std::int32_t c, int k) {
  std::int32_t v[3] = {a, b, c};
  // Two bubble passes sort the three values; k must be 1..3.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 2; ++i)
      if (v[i] > v[i + 1]) std::swap(v[i], v[i + 1]);
  return v[k - 1];
}

void BuildLinearCurve(TToneCurve& table, std::uint8_t x1, std::uint8_t y1,
                      std::uint8_t x2, std::uint8_t y2) {
  // The line y = (i - x1) * slope + y1, written as i * slope - offset. Example x1 = x2 = 100, y1 =
  // 50: slope 255 gives 50 at level 100, 305 clamped to 255 at 101 and a negative value clamped to
  // 0 at 99, which is the step.
  const float slope = x2 == x1 ? 255.0f
                               : static_cast<float>(static_cast<Extended>(y2 - y1) /
                                                    static_cast<Extended>(x2 - x1));
  const float offset =
      static_cast<float>(static_cast<Extended>(x1) * slope - static_cast<Extended>(y1));
  for (int i = 0; i < 256; ++i)
    table[i] = RoundToByte(static_cast<Extended>(i) * slope - static_cast<Extended>(offset));
}

void BuildThreePointCurve(TCurvePoint p1, TCurvePoint p2, TCurvePoint p3,
                          TToneCurve& table) {
  const Extended slope = p3.x == p1.x ? 255.0L
                                      : static_cast<Extended>(p3.y - p1.y) /
                                            static_cast<Extended>(p3.x - p1.x);
  const Extended intercept = p3.y - p3.x * slope;
  for (int i = 0; i < 256; ++i) {
    // Levels strictly between p1.x and p3.x are set to 0 here and then written by the Bezier
    // samples below; the rest take the line through p1 and p3.
    if (p1.x < i && i < p3.x) {
      table[i] = 0;
    } else {
      Extended v = slope * i + intercept;
      if (v < 0) v = 0;
      if (v > 255) v = 255;
      table[i] = static_cast<std::uint8_t>(RoundHalfEven(v));
    }
  }

  // Finds the parameter t at which the x coordinate, with both inner controls at p2.x, first
  // truncates to p2.x.
  Extended t = 0;
  for (; t <= 1; t += kCurveStep)
    if (std::trunc(Bezier(t, p1.x, p2.x, p3.x)) == p2.x) break;

  const Extended s = 1.0L - t;
  // Solves p2.y = s³ p1.y + 3 (s² t + t² s) inner + t³ p3.y for the inner y control, so the y
  // curve reaches p2.y at the same t at which the x curve reaches p2.x.
  const Extended inner = (p2.y - Power(s, 3) * p1.y - Power(t, 3) * p3.y) /
                         (3 * Power(s, 2) * t + 3 * Power(t, 2) * s);

  // Each sample writes its y at its truncated x; a later sample landing on the same level
  // overwrites an earlier one.
  for (Extended u = 0; u <= 1; u += kCurveStep) {
    const std::uint8_t x = ClampToByte(Bezier(u, p1.x, p2.x, p3.x));
    const std::uint8_t y = ClampToByte(Bezier(u, p1.y, inner, p3.y));
    table[x] = y;
  }
}

void BuildGammaRatioTable(TFactorTable& table, float gamma) {
  const float e = GammaExponent(gamma);
  constexpr Extended kStep = 1.0L / 255.0L;
  for (int i = 0; i < 256; ++i) {
    const Extended u = i * kStep;
    // Gamma 2 (e = 0.5) at level 64: u ≈ 0.251 and f = 255 √u ≈ 127.8, a brightening; gamma 0.5
    // gives 255 - 255 √(1 - u) ≈ 34.1, its mirror image. Level 0 gives 0 either way.
    const Extended f = gamma >= 1 ? 255 * Power(u, e) : 255 - 255 * Power(1 - u, e);
    table[i] = static_cast<float>(f);
  }
  // Turns levels into factors: entry 64 becomes about 127.8 / 64 ≈ 2.0; entry 0 keeps its 0, as
  // there is no level to divide by.
  for (int j = 1; j < 256; ++j)
    table[j] = static_cast<float>(static_cast<Extended>(table[j]) / j);
}

void BuildBackgroundTable(std::uint8_t count, TFactorTable& table, float gamma) {
  const float e = GammaExponent(gamma);
  if (count > 0) {
    for (int i = 0; i <= count; ++i) {
      // Example count 4, gamma 2: factors √(i / 4) = 0, 0.5, 0.71, 0.87 and 1.
      const Extended d = static_cast<Extended>(i) / count;
      table[i] = static_cast<float>(gamma >= 1 ? Power(d, e) : 1 - Power(1 - d, e));
    }
  }
  // Entry `count` is written again as exactly 1.0, and count 0 skips the loop above so every entry
  // is 1.0.
  for (int i = count; i < 256; ++i) table[i] = 1.0f;
}

std::int32_t HistogramMean(const THistogram& histogram) {
  double sum = 0;
  double total = 0;
  for (int i = 0; i < 256; ++i) {
    sum += static_cast<double>(i) * histogram[i];
    total += histogram[i];
  }
  if (total == 0) return 0;
  // Example counts 3 at level 10 and 1 at level 20: 50 / 4 = 12.5, which rounds to 12.
  return static_cast<std::int32_t>(
      RoundHalfEven(static_cast<Extended>(sum) / static_cast<Extended>(total)));
}

std::uint8_t HistogramPercentile(const THistogram& histogram, std::uint16_t count,
                                 int direction) {
  std::int64_t sum = 0;
  if (direction == kFromDark) {
    for (int i = 0; i < 256; ++i)
      if ((sum += histogram[i]) >= count) return static_cast<std::uint8_t>(i);
    return 0;
  }
  for (int i = 255; i >= 0; --i)
    if ((sum += histogram[i]) >= count) return static_cast<std::uint8_t>(i);
  return 255;
}

}  // namespace velmora
