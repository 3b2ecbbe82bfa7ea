#pragma once
// The metadata of a picture file as its container holds it, before it is
// checked: what a container reader (JPEG segments, TIFF tags, or the reader
// of any format added later) hands over, and the one function that turns it
// into the record the program carries.
//
// A container reader only takes its file apart; it does not judge the
// parts. Each part is then read here on its own, so that a damaged one is
// left out (and named in TPictureMetadata::Dropped) while the others stay.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "imaging/PictureMetadata.h"
#include "imaging/PictureResolution.h"

namespace velmora {

// One piece of a JPEG's extended XMP (APP1 "http://ns.adobe.com/xmp/extension/").
struct TExtendedXmpChunk {
  std::string Guid;  // 32 hexadecimal digits naming the whole extension
  std::uint32_t FullLength = 0;
  std::uint32_t Offset = 0;
  std::string Data;
};

struct TMetadataParts {
  // A TIFF-structured EXIF block ("II*\0" or "MM\0*" first): the payload of
  // a JPEG's APP1 after "Exif\0\0", a PNG's eXIf chunk, or a whole TIFF
  // file (its first directory then being the page). Owned by the reader.
  std::span<const std::uint8_t> Exif;
  // The (standard) XMP packet.
  std::string Xmp;
  std::vector<TExtendedXmpChunk> ExtendedXmp;
  // IPTC-IIM datasets.
  std::vector<std::uint8_t> Iptc;
  // The whole ICC profile.
  std::vector<std::uint8_t> Icc;
  // The resolution the container itself states (JFIF density, TIFF tags),
  // Unknown when it states none.
  TStatedResolution Resolution;
  // The EXIF resolution goes before Resolution (JFIF that gives only an
  // aspect ratio, or no JFIF at all).
  bool ExifResolutionFirst = false;
  // Camera orientation the container itself states (a TIFF tag); 0: none.
  int Orientation = 0;
  // Parts the container reader found but could not put together.
  std::vector<std::string> Damaged;
};

// Names of the parts, as Dropped lists them.
inline constexpr const char* kPartExif = "EXIF";
inline constexpr const char* kPartXmp = "XMP";
inline constexpr const char* kPartExtendedXmp = "extended XMP";
inline constexpr const char* kPartIptc = "IPTC";
inline constexpr const char* kPartIcc = "ICC profile";

// Largest metadata block carried; larger ones are dropped.
inline constexpr std::size_t kMaxMetadataBlockBytes = std::size_t{16} << 20;

// Photoshop's image resource that holds IPTC datasets.
inline constexpr std::uint16_t kIptcResource = 0x0404;

// The IPTC datasets in Photoshop's image resources ("8BIM" blocks, as a
// JPEG's APP13 and a TIFF tag hold them): the data of every IPTC resource,
// in order. False when one is cut short.
bool IptcOfResources(const std::vector<std::uint8_t>& resources, std::vector<std::uint8_t>& iptc);

// Whether IPTC datasets are whole enough to be carried.
bool IptcDecodes(const std::vector<std::uint8_t>& datasets);

// Checks and cleans every part on its own into `metadata` (replacing what
// it held) and returns the camera orientation (1 when none is valid).
int DecodeMetadataParts(const TMetadataParts& parts, TPictureMetadata& metadata);

// Runs the work on one part of the metadata: a part that the metadata
// library cannot read or write is left out (false) and the others go on.
// Work returning bool tells whether the part was taken.
template <typename Work>
bool TryMetadataPart(Work work) {
  try {
    if constexpr (std::is_same_v<decltype(work()), bool>) {
      return work();
    } else {
      work();
      return true;
    }
  } catch (...) {
    return false;
  }
}

// Once per process: the metadata library's messages off, its XML parser
// ready.
void PrepareMetadataLibrary();

}  // namespace velmora
