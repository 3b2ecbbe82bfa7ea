/*
 * Converts between a file's stated resolution (a unit with rational X and Y values) and the
 * header's whole pixels per metre, and chooses what to write back. When the header still matches
 * the stated values, directly or swapped, they are kept. Otherwise values are derived again, in
 * the stated unit or in one that states the pels exactly. JfifDensityFor fits the result into a
 * JPEG density of one unit and two 16-bit numbers. It prefers exact whole values, then exact dots
 * per inch or per centimetre, then rounded ones.
 */
#include "imaging/PictureResolution.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "imaging/JpegFile.h"

namespace velmora {
namespace {

constexpr std::uint16_t kMaxJfifDensity = 65535;

// Pels per metre for one unit of a value: 300 per inch gives 300 × 1000 / 25.4 = 11811.02, which
// rounds to 11811.
long double PerMeterFactor(TResolutionUnit unit) {
  switch (unit) {
    case TResolutionUnit::Inch:
      return 1000.0L / 25.4L;
    case TResolutionUnit::Centimeter:
      return 100.0L;
    case TResolutionUnit::None:
      // A unitless value is scaled as if at 72 dpi, so 1 gives 2834.6, which rounds to 2835.
      return 72000.0L / 25.4L;
    case TResolutionUnit::Unknown:
      break;
  }
  return 0;
}

// Rounded halves to even; 0 when not a resolution the record can hold.
std::int32_t PelsOf(TResolutionUnit unit, TRational value) {
  if (value.Denominator == 0 || value.Numerator == 0) return 0;
  const long double perMeter = std::nearbyint(value.Value() * PerMeterFactor(unit));
  // Unknown units (factor 0), values under half a pel, values beyond int32, and NaN all fail this
  // test and give 0.
  if (!(perMeter >= 1.0L && perMeter <= std::numeric_limits<std::int32_t>::max())) return 0;
  return static_cast<std::int32_t>(perMeter);
}

// numerator / denominator in lowest terms, approximated when it does not
// fit 32 bits.
TRational Reduced(std::uint64_t numerator, std::uint64_t denominator) {
  const std::uint64_t divisor = std::gcd(numerator, denominator);
  if (divisor > 1) {
    numerator /= divisor;
    denominator /= divisor;
  }
  while (numerator > std::numeric_limits<std::uint32_t>::max() ||
         denominator > std::numeric_limits<std::uint32_t>::max()) {
    numerator = (numerator + 1) / 2;
    denominator = (denominator + 1) / 2;
  }
  return {static_cast<std::uint32_t>(numerator), static_cast<std::uint32_t>(denominator)};
}

// The whole number of dots per inch that the readers turn back into
// `pels`, or 0.
std::uint32_t ExactDpi(std::int32_t pels) {
  // Example: 11811 × 0.0254 = 299.9994, which rounds to 300, and 300 dpi maps back to 11811, so
  // the result is 300. 11812 also rounds to 300 but maps back to 11811, so the result is 0.
  const auto dpi = static_cast<std::uint32_t>(std::nearbyint(pels * 0.0254L));
  return dpi > 0 && PelsOf(TResolutionUnit::Inch, {dpi, 1}) == pels ? dpi : 0;
}

TRational InUnit(TResolutionUnit unit, std::int32_t pels) {
  const auto p = static_cast<std::uint64_t>(pels);
  if (unit == TResolutionUnit::Centimeter) return Reduced(p, 100);
  // For inches, a whole dpi is used when it maps back exactly.
  if (const std::uint32_t dpi = ExactDpi(pels)) return {dpi, 1};
  // p × 127 / 5000 is exactly p × 0.0254: 11812 gives 1500124/5000, which reduces to 375031/1250.
  return Reduced(p * 127, 5000);  // × 0.0254
}

// The unit that states `pels` exactly on both axes.
TResolutionUnit NaturalUnit(std::int32_t x, std::int32_t y) {
  // Centimetres when both values are whole per centimetre, inches when both are exact dpi, else
  // centimetres, whose fraction p/100 is exact for any pels.
  if (x % 100 == 0 && y % 100 == 0) return TResolutionUnit::Centimeter;
  if (ExactDpi(x) && ExactDpi(y)) return TResolutionUnit::Inch;
  return TResolutionUnit::Centimeter;
}

std::uint16_t RoundedDensity(TRational value) {
  const long double rounded = std::nearbyint(value.Value());
  // JFIF densities must lie in 1..65535, so values are clamped there.
  if (rounded < 1) return 1;
  return rounded >= kMaxJfifDensity ? kMaxJfifDensity : static_cast<std::uint16_t>(rounded);
}

bool IsWholeDensity(TRational value) {
  return value.Denominator != 0 && value.Numerator % value.Denominator == 0 &&
         value.Numerator / value.Denominator >= 1 &&
         value.Numerator / value.Denominator <= kMaxJfifDensity;
}

// The aspect ratio x : y in 16-bit integers, 1:1 when it needs more.
TJfifDensity AspectDensity(TRational x, TRational y) {
  // Cross-multiplies to compare x and y as integers: 300/1 against 150/1 gives 300 : 150, reduced
  // to 2 : 1; unit 0 marks an aspect ratio only.
  std::uint64_t a = std::uint64_t{x.Numerator} * y.Denominator;
  std::uint64_t b = std::uint64_t{y.Numerator} * x.Denominator;
  const std::uint64_t divisor = std::gcd(a, b);
  if (divisor > 0) {
    a /= divisor;
    b /= divisor;
  }
  // A zero side, or a ratio that does not fit 16 bits, falls back to square pixels.
  if (a == 0 || b == 0 || a > kMaxJfifDensity || b > kMaxJfifDensity) a = b = 1;
  return {0, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
}

// Whole dots per inch (unit 1) or per centimetre (unit 2) that the JPEG
// reader turns back into exactly `pels`; unit -1 when there are none.
TJfifDensity ExactDensity(std::int32_t x, std::int32_t y) {
  // Example: 11800 by 11800 gives unit 2 with 118 per centimetre; 11811 fails the centimetre test
  // but gives 300 dpi as unit 1.
  if (x % 100 == 0 && y % 100 == 0 && x / 100 <= kMaxJfifDensity && y / 100 <= kMaxJfifDensity)
    return {2, static_cast<std::uint16_t>(x / 100), static_cast<std::uint16_t>(y / 100)};
  const std::uint32_t dpiX = ExactDpi(x), dpiY = ExactDpi(y);
  if (dpiX && dpiY && dpiX <= kMaxJfifDensity && dpiY <= kMaxJfifDensity)
    return {1, static_cast<std::uint16_t>(dpiX), static_cast<std::uint16_t>(dpiY)};
  return {-1, 0, 0};
}

}  // namespace

TStatedResolution MakeStatedResolution(TResolutionUnit unit, TRational x, TRational y) {
  TStatedResolution stated{unit, x, y, PelsOf(unit, x), PelsOf(unit, y)};
  // Both axes must convert, or the whole record falls back to the default, unknown resolution.
  if (stated.XPelsPerMeter == 0 || stated.YPelsPerMeter == 0) return {};
  return stated;
}

TStatedResolution ResolutionToWrite(const TStatedResolution& stated,
                                    const TBitmapInfoHeader& header) {
  const std::int32_t x = header.biXPelsPerMeter, y = header.biYPelsPerMeter;
  // A header without positive densities has nothing to write.
  if (x <= 0 || y <= 0) return {};
  if (stated.Known()) {
    // When the pels still match, the file's own values go out unchanged, so they are not
    // recomputed.
    if (x == stated.XPelsPerMeter && y == stated.YPelsPerMeter) return stated;
    // A quarter turn swaps the pels, so X and Y are swapped with them.
    if (x == stated.YPelsPerMeter && y == stated.XPelsPerMeter)
      return {stated.Unit, stated.Y, stated.X, x, y};
  }
  // Otherwise the values are recomputed from the header: in the file's inch or centimetre unit
  // when it had one, else, for a unitless or unknown statement, in the natural unit.
  const bool physical =
      stated.Unit == TResolutionUnit::Inch || stated.Unit == TResolutionUnit::Centimeter;
  const TResolutionUnit unit = physical ? stated.Unit : NaturalUnit(x, y);
  return {unit, InUnit(unit, x), InUnit(unit, y), x, y};
}

TJfifDensity JfifDensityFor(const TStatedResolution& toWrite, const TBitmapInfoHeader& header) {
  switch (toWrite.Unit) {
    case TResolutionUnit::Unknown:
      // No stated unit: dots per centimetre taken from the header.
      return {2, PelsPerMeterToJfifDensity(header.biXPelsPerMeter),
              PelsPerMeterToJfifDensity(header.biYPelsPerMeter)};
    case TResolutionUnit::None:
      // A unitless resolution stays an aspect ratio.
      return AspectDensity(toWrite.X, toWrite.Y);
    case TResolutionUnit::Inch:
    case TResolutionUnit::Centimeter:
      break;
  }
  const int unit = toWrite.Unit == TResolutionUnit::Inch ? 1 : 2;
  // Whole stated values that fit 16 bits go out as they are: 300/1 dpi as 300.
  if (IsWholeDensity(toWrite.X) && IsWholeDensity(toWrite.Y))
    return {unit, static_cast<std::uint16_t>(toWrite.X.Numerator / toWrite.X.Denominator),
            static_cast<std::uint16_t>(toWrite.Y.Numerator / toWrite.Y.Denominator)};
  // Next comes an exact whole density in either unit, which may differ from the stated unit;
  // failing that, the stated values rounded and clamped.
  const TJfifDensity exact = ExactDensity(toWrite.XPelsPerMeter, toWrite.YPelsPerMeter);
  if (exact.Unit > 0) return exact;
  return {unit, RoundedDensity(toWrite.X), RoundedDensity(toWrite.Y)};
}

}  // namespace velmora
