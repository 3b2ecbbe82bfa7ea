#pragma once
// What an image window holds about its picture, kept free of the windowing
// toolkit so that the processing control can work on it directly.

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/DibImage.h"
#include "imaging/PictureMetadata.h"
#include "imaging/Procs.h"
#include "model/RefRegionList.h"

namespace velmora {

struct TImageDocument {
  DibHolder Image;
  // Full file name, or "New %d" for a result not saved yet.
  std::string FileName;
  // EXIF, XMP, IPTC and colour profile of the file the picture came from
  // (or of the picture a result was made from), written again on saving.
  TPictureMetadata Metadata;
  TRGBPixel WhitePoint = MakeRGB(255, 255, 255);
  TRGBPixel BlackPoint = MakeRGB(0, 0, 0);
  // Unchanged since it was read or saved: closing asks nothing.
  bool Saved = false;
  // Exactly as read from a file (automatic correction relies on it).
  bool FromFile = false;
  // Cut rectangle in image pixels; empty when there is none.
  TRect CutRect;
  // Reference white, black and gray and the colour regions (kinds rkBlack
  // to rkColor).
  TRefRegionList Regions;
  // Internal and external areas (kinds rkInternalArea and rkExternalArea).
  TRefRegionList Areas;
};

inline std::int32_t DocumentImageWidth(const TImageDocument& document) {
  const TBitmapInfoHeader* header = document.Image.Get().Header;
  return header ? header->biWidth : 0;
}

inline std::int32_t DocumentImageHeight(const TImageDocument& document) {
  const TBitmapInfoHeader* header = document.Image.Get().Header;
  return header ? header->biHeight : 0;
}

// Adds a mark of `kind` over `rect` to the list it belongs in: areas to
// Areas, colour regions appended to Regions, and reference white, black and
// gray through AddReference, so that at most one of each stays. Returns the
// new record.
inline TRefRegion* AddMark(TImageDocument& document, TRegionKind kind, TRect rect,
                           std::uint32_t color = 0) {
  NormalizeRect(rect);
  auto region = MakeRefRegion(rect, kind, color);
  TRefRegion* added = region.get();
  if (kind == rkInternalArea || kind == rkExternalArea) return document.Areas.Add(std::move(region));
  if (kind == rkColor) return document.Regions.Add(std::move(region));
  TRect replaced;
  document.Regions.AddReference(std::move(region), replaced);
  return added;
}

}  // namespace velmora
