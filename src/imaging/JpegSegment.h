#pragma once
// One marker segment of a JPEG file, as the compressor writes it after the
// JFIF header (metadata: EXIF, XMP, ICC profile, IPTC).

#include <cstdint>
#include <vector>

namespace velmora {

struct TJpegSegment {
  std::uint8_t Marker = 0;  // 0xE1 APP1, ...
  // At most 65533 bytes.
  std::vector<std::uint8_t> Payload;
};

}  // namespace velmora
