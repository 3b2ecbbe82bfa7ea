#pragma once
// Decodes a TIFF picture band by band (one strip, or one row of tiles) and
// hands out its rows as unpacked samples, whatever the sample size (1 to 16
// bits, or floating point, handed out as 0..255), the sample layout
// (contiguous or planar) and the storage (strips or tiles). The raw band is kept packed, so memory stays near the size of
// the file's own strips.

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TiffLayout.h"

namespace velmora::tiffmodule {

class BandDecoder {
 public:
  BandDecoder(TIFF* tiff, const TiffLayout& layout) : tiff_(tiff), layout_(layout) {}

  // Rows per band, or 0 when the strip or tile geometry is unusable.
  std::uint32_t Prepare();
  // Decodes the band that starts at row `top` and holds `rows` rows.
  bool Decode(std::uint32_t top, std::uint32_t rows);
  // Row `row` of the decoded band: width × samplesPerPixel samples, pixel
  // by pixel, into `samples`.
  void UnpackRow(std::uint32_t row, std::uint16_t* samples) const;

 private:
  // One strip or tile of one plane (plane -1: all samples of a pixel).
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> raw;
    std::int64_t rowBytes = 0;
    std::uint32_t left = 0;
    std::uint32_t columns = 0;
    int plane = -1;
  };

  bool Planar() const { return layout_.planar == PLANARCONFIG_SEPARATE; }
  int Planes() const { return Planar() ? layout_.samplesPerPixel : 1; }
  bool AddChunks(std::int64_t chunkBytes, std::int64_t rowBytes, std::uint32_t step);
  bool DecodeStrips(std::uint32_t top, std::uint32_t rows);
  bool DecodeTiles(std::uint32_t top);

  TIFF* tiff_;
  const TiffLayout& layout_;
  std::uint32_t bandRows_ = 0;
  std::uint32_t tileWidth_ = 0;
  std::vector<Chunk> chunks_;
};

}  // namespace velmora::tiffmodule
