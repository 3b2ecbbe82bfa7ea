#pragma once
// What a saved file carries of a picture's metadata, made for the format it
// is written in: the blocks a container writer embeds as they are.
//
// The EXIF is brought up to date with the saved pixels (dimensions,
// orientation 1, resolution) and with the tags the format requires, and
// carries the editor's mark (Software, ModifyDate) and, in JPEG files, a
// fresh thumbnail where the source had one. The XMP repeats the same
// fields where it has them.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/PictureMetadata.h"
#include "imaging/PictureResolution.h"

namespace velmora {

// Chunks: PNG and WebP files, which hold each block in a chunk of its own.
enum class TMetadataTarget { Jpeg, Tiff, Chunks };

inline constexpr const char* kSoftwareName = "Velmora 3.72";

struct TMetadataBlocks {
  // TIFF-structured EXIF (empty for none).
  std::vector<std::uint8_t> Exif;
  // The XMP packet; for JPEG one that fits a segment, with ExtendedXmp
  // (named ExtendedXmpGuid in it) holding what did not fit.
  std::string Xmp;
  std::string ExtendedXmp;
  std::string ExtendedXmpGuid;
  std::vector<std::uint8_t> Iptc;
  std::vector<std::uint8_t> Icc;
  // What the file's own fields state (JFIF density, TIFF tags); Unknown
  // when the picture has no resolution.
  TStatedResolution Resolution;
};

TMetadataBlocks PrepareMetadataBlocks(const TPictureMetadata& metadata, const TDibImage& picture,
                                      TMetadataTarget target);

// The time a file is saved at, as EXIF and XMP write it: from
// SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when that is set, so that
// the same input gives the same bytes on every run, else now, local time.
struct TSaveTime {
  std::string Exif;    // "YYYY:MM:DD HH:MM:SS"
  std::string Offset;  // "+HH:MM"
  std::string Xmp;     // "YYYY-MM-DDTHH:MM:SS+HH:MM"
};
TSaveTime CurrentSaveTime();

}  // namespace velmora
