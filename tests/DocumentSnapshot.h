#pragma once
// Everything an undo step must give back of an image document, taken as
// plain values to compare: header and pixel bytes, name, metadata, white
// and black points, cut rectangle, regions and areas.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "model/ImageDocument.h"

namespace velmora::testing {

struct TDocumentSnapshot {
  std::vector<std::uint8_t> Header;
  std::vector<std::uint8_t> Bits;
  std::string FileName;
  std::vector<std::uint8_t> Exif;
  std::string Xmp;
  TRGBPixel White, Black;
  TRect Cut;
  std::vector<std::int32_t> Marks;

  static TDocumentSnapshot Of(const TImageDocument& d) {
    TDocumentSnapshot s;
    const TDibImage& image = d.Image.Get();
    const auto* header = reinterpret_cast<const std::uint8_t*>(image.Header);
    s.Header.assign(header, header + GlobalBlockSize(image.Header));
    s.Bits.assign(image.Bits, image.Bits + DibPixelBytes(*image.Header));
    s.FileName = d.FileName;
    s.Exif = d.Metadata.Exif;
    s.Xmp = d.Metadata.Xmp;
    s.White = d.WhitePoint;
    s.Black = d.BlackPoint;
    s.Cut = d.CutRect;
    for (const TRefRegionList* list : {&d.Regions, &d.Areas})
      for (int i = 0; i < list->Count(); ++i) {
        const TRefRegion& r = *list->Items(i);
        s.Marks.insert(s.Marks.end(), {r.Left, r.Top, r.Right, r.Bottom, r.Kind,
                                       static_cast<std::int32_t>(r.Color)});
      }
    return s;
  }
  bool operator==(const TDocumentSnapshot&) const = default;
};

}  // namespace velmora::testing
