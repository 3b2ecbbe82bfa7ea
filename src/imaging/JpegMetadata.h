#pragma once
// The metadata segments of a JPEG file: taking them out of a file (up to
// its first scan) as raw parts, and making the segments that carry a saved
// picture's metadata blocks.

#include <cstdint>
#include <istream>
#include <vector>

#include "imaging/JpegSegment.h"
#include "imaging/MetadataBlocks.h"
#include "imaging/MetadataParts.h"

namespace velmora {

// The parts of one JPEG file; Parts.Exif points into Exif.
struct TJpegMetadataSource {
  std::vector<std::uint8_t> Exif;
  TMetadataParts Parts;

  TJpegMetadataSource() = default;
  TJpegMetadataSource(const TJpegMetadataSource&) = delete;
  TJpegMetadataSource& operator=(const TJpegMetadataSource&) = delete;
};

// Reads the segments from the start of a JPEG stream: JFIF density, EXIF,
// XMP with its extension, ICC profile pieces and the IPTC of Photoshop's
// resources. A file cut short keeps what was whole before the cut. False
// when the stream is not a JPEG file.
bool ReadJpegMetadataParts(std::istream& in, TJpegMetadataSource& source);

// APP1 EXIF, APP1 XMP and its extension, APP2 profile pieces and APP13
// IPTC for the blocks, in that order, each within the 65533 bytes of a
// segment (EXIF larger than that is left out).
std::vector<TJpegSegment> JpegMetadataSegments(const TMetadataBlocks& blocks);

// Puts `segments` into a whole JPEG file held in memory, after its start
// and JFIF segment, in place of the metadata segments it had. False when
// it is not a JPEG file.
bool InsertJpegSegments(std::vector<std::uint8_t>& file, const std::vector<TJpegSegment>& segments);

}  // namespace velmora
