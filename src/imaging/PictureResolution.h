#pragma once
// The resolution a file states, kept beside the picture's pixels per metre.
//
// The picture record holds its resolution in whole pixels per metre, which
// no file format states: JPEG and TIFF state dots per inch or per
// centimetre. The statement is kept as read (unit and exact value), so
// that a picture saved again states the same (300 dpi stays 300 dpi) for
// as long as its pixels per metre are what the statement gave; after a
// resolution change the new value is stated in the same unit.

#include <cstdint>

#include "imaging/DibImage.h"

namespace velmora {

// Numbered as TIFF and EXIF number them; Unknown: nothing is stated.
enum class TResolutionUnit : std::uint8_t { Unknown = 0, None = 1, Inch = 2, Centimeter = 3 };

struct TRational {
  std::uint32_t Numerator = 0;
  std::uint32_t Denominator = 1;
  long double Value() const {
    return Denominator == 0 ? 0.0L : static_cast<long double>(Numerator) / Denominator;
  }
  bool operator==(const TRational&) const = default;
};

struct TStatedResolution {
  TResolutionUnit Unit = TResolutionUnit::Unknown;
  // Horizontal and vertical value in Unit (None: an aspect ratio only).
  TRational X;
  TRational Y;
  // The picture's pixels per metre when the statement was read.
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;

  bool Known() const { return Unit != TResolutionUnit::Unknown; }
  bool operator==(const TStatedResolution&) const = default;
};

// A statement with the pixels per metre it gives as the JPEG reader counts
// them (inch: × 1000 / 25.4, centimetre: × 100, none: multiples of 72 dots
// per inch), rounded halves to even. Unknown when a value is zero, not
// finite or beyond the picture record's range.
TStatedResolution MakeStatedResolution(TResolutionUnit unit, TRational x, TRational y);

// What a file written from a picture with `header` states: `stated` while
// the picture's pixels per metre are still what it gave (its axes swapped
// when the picture was turned a quarter), else the pixels per metre in
// the stated unit, or for a picture without a statement in the unit that
// states them exactly (centimetres for whole hundreds, else inches when a
// whole number of dots per inch gives them back). Unknown when the picture
// has no resolution (zero or negative pixels per metre).
TStatedResolution ResolutionToWrite(const TStatedResolution& stated,
                                    const TBitmapInfoHeader& header);

// The JFIF density (unit 0 aspect ratio, 1 dots per inch, 2 dots per
// centimetre; 16-bit values) for a resolution to write. A value JFIF cannot
// hold exactly is given in the other unit when that one is exact, else
// rounded. Unknown gives unit 2 with the picture's pixels per metre / 100.
struct TJfifDensity {
  int Unit = 2;
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
};
TJfifDensity JfifDensityFor(const TStatedResolution& toWrite, const TBitmapInfoHeader& header);

}  // namespace velmora
