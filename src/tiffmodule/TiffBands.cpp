/*
 * Splits a TIFF picture into bands of whole strips or whole rows of tiles, and turns each band's
 * packed bytes into one 16-bit slot per sample. Prepare must run first: it reads the geometry and
 * allocates one Chunk per strip or tile across the width, and per plane. Then, for each band,
 * Decode fills every chunk from libtiff. UnpackRow spreads one row of each chunk into the caller's
 * pixel-ordered samples, starting at the chunk's left column.
 */
#include "TiffBands.h"

#include <algorithm>
#include <cstring>

namespace velmora::tiffmodule {
namespace {

// A tile larger than this is not a tile of a picture the program holds.
constexpr std::int64_t kMaxTileBytes = std::int64_t{256} << 20;
// All chunks of one band together; a file asking for more is hostile.
constexpr std::int64_t kMaxBandBytes = std::int64_t{3} << 30;

// Samples of `bits` bits (1, 2, 4, 8 or 16), most significant bits first as
// libtiff hands them over; 16-bit samples are already in native order.
void Unpack(const std::uint8_t* raw, std::uint32_t count, int bits, std::uint16_t* out,
            int outStep) {
  if (bits == 8) {
    for (std::uint32_t i = 0; i < count; ++i) out[std::size_t{i} * outStep] = raw[i];
    return;
  }
  if (bits == 16) {
    const auto* wide = reinterpret_cast<const std::uint16_t*>(raw);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint16_t value;
      std::memcpy(&value, wide + i, sizeof value);
      out[std::size_t{i} * outStep] = value;
    }
    return;
  }
  // For sub-byte samples, sample i starts at bit i*bits, counted from the top bit of a byte. With
  // bits 2 and i 5, bit is 10, so byte 1 is shifted right by 8-2-2 = 4 and masked with 3.
  const int mask = (1 << bits) - 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t bit = std::uint64_t{i} * bits;
    const int shift = 8 - bits - static_cast<int>(bit % 8);
    out[std::size_t{i} * outStep] = static_cast<std::uint16_t>((raw[bit / 8] >> shift) & mask);
  }
}

// IEEE half precision to single.
float HalfToFloat(std::uint16_t half) {
  const std::uint32_t sign = std::uint32_t{half & 0x8000u} << 16;
  const std::uint32_t exponent = (half >> 10) & 0x1F;
  std::uint32_t mantissa = half & 0x3FF;
  std::uint32_t bits;
  if (exponent == 0x1F) {
    bits = sign | 0x7F800000u | (mantissa << 13);
  } else if (exponent != 0) {
    // Rebiasing the exponent from 15 to 127 adds 112. The half 0x3C00 (exponent 15, mantissa 0)
    // becomes exponent 127, which is 1.0.
    bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
  } else if (mantissa == 0) {
    bits = sign;
  } else {  // subnormal: normalise
    // Shifts until the hidden bit 0x400 is set, lowering the exponent once per shift. It starts
    // from 113 because a subnormal half has the scale of exponent 1.
    int shift = 0;
    while (!(mantissa & 0x400)) {
      mantissa <<= 1;
      ++shift;
    }
    bits = sign | (static_cast<std::uint32_t>(113 - shift) << 23) | ((mantissa & 0x3FF) << 13);
  }
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// 0..1 to 0..255, rounded; beyond the range clipped, not-a-number black.
std::uint16_t FloatTo8(double value) {
  // NaN fails every comparison and lands here. With the +0.5 rounding, 0.5 maps to 127.5 + 0.5,
  // which gives 128.
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<std::uint16_t>(value * 255 + 0.5);
}

// Floating-point samples of `bits` bits (16, 32 or 64) in native order,
// as libtiff hands them over, brought to 8 bits.
void UnpackFloat(const std::uint8_t* raw, std::uint32_t count, int bits, std::uint16_t* out,
                 int outStep) {
  for (std::uint32_t i = 0; i < count; ++i) {
    double value;
    if (bits == 16) {
      std::uint16_t half;
      std::memcpy(&half, raw + std::size_t{i} * 2, sizeof half);
      value = HalfToFloat(half);
    } else if (bits == 32) {
      float single;
      std::memcpy(&single, raw + std::size_t{i} * 4, sizeof single);
      value = single;
    } else {
      std::memcpy(&value, raw + std::size_t{i} * 8, sizeof value);
    }
    out[std::size_t{i} * outStep] = FloatTo8(value);
  }
}

}  // namespace

bool BandDecoder::AddChunks(std::int64_t chunkBytes, std::int64_t rowBytes, std::uint32_t step) {
  // With width 1000 and step 256 there are 4 chunks across, the last one 1000 - 768 = 232 columns
  // wide. A step of at least the width gives one chunk.
  const std::uint32_t across = step >= layout_.width ? 1 : (layout_.width + step - 1) / step;
  // The total is checked before any allocation, so a band whose chunks together exceed
  // kMaxBandBytes is refused as a whole.
  const std::int64_t total = chunkBytes * across * Planes();
  if (chunkBytes <= 0 || rowBytes <= 0 || total > kMaxBandBytes) return false;
  for (int plane = 0; plane < Planes(); ++plane)
    for (std::uint32_t i = 0; i < across; ++i) {
      Chunk chunk;
      chunk.raw = std::make_unique_for_overwrite<std::uint8_t[]>(
          static_cast<std::size_t>(chunkBytes));
      chunk.rowBytes = rowBytes;
      chunk.left = i * step;
      chunk.columns = std::min(step, layout_.width - chunk.left);
      chunk.plane = Planar() ? plane : -1;
      chunks_.push_back(std::move(chunk));
    }
  return true;
}

std::uint32_t BandDecoder::Prepare() {
  if (TIFFIsTiled(tiff_)) {
    std::uint32_t tileLength = 0;
    if (TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &tileWidth_) != 1 ||
        TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &tileLength) != 1 || tileWidth_ == 0 ||
        tileLength == 0)
      return 0;
    const std::int64_t tileBytes = TIFFTileSize64(tiff_);
    if (tileBytes <= 0 || tileBytes > kMaxTileBytes) return 0;
    if (!AddChunks(tileBytes, TIFFTileRowSize64(tiff_), tileWidth_)) return 0;
    bandRows_ = std::min(tileLength, layout_.height);
  } else {
    std::uint32_t rowsPerStrip = layout_.height;
    // A missing RowsPerStrip leaves the whole height, so the picture is one strip. Values of 0 or
    // beyond the height are clamped to 1..height.
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    bandRows_ = std::clamp<std::uint32_t>(rowsPerStrip, 1, layout_.height);
    const std::int64_t rowBytes = TIFFScanlineSize64(tiff_);
    if (!AddChunks(rowBytes * bandRows_, rowBytes, layout_.width)) return 0;
  }
  return bandRows_;
}

bool BandDecoder::Decode(std::uint32_t top, std::uint32_t rows) {
  return TIFFIsTiled(tiff_) ? DecodeTiles(top) : DecodeStrips(top, rows);
}

bool BandDecoder::DecodeStrips(std::uint32_t top, std::uint32_t rows) {
  for (Chunk& chunk : chunks_) {
    const auto plane = static_cast<std::uint16_t>(std::max(chunk.plane, 0));
    // The last strip may hold fewer rows than bandRows_, so the caller's `rows` sets the expected
    // size. A shorter read fails the band.
    const auto wanted = static_cast<tmsize_t>(rows * chunk.rowBytes);
    if (TIFFReadEncodedStrip(tiff_, TIFFComputeStrip(tiff_, top, plane), chunk.raw.get(),
                             wanted) != wanted)
      return false;
  }
  return true;
}

bool BandDecoder::DecodeTiles(std::uint32_t top) {
  for (Chunk& chunk : chunks_) {
    const auto plane = static_cast<std::uint16_t>(std::max(chunk.plane, 0));
    // Each tile at (left, top) is read whole at full tile size, so `rows` plays no part here.
    if (TIFFReadTile(tiff_, chunk.raw.get(), chunk.left, top, 0, plane) < 0) return false;
  }
  return true;
}

void BandDecoder::UnpackRow(std::uint32_t row, std::uint16_t* samples) const {
  const int perPixel = layout_.samplesPerPixel;
  for (const Chunk& chunk : chunks_) {
    const std::uint8_t* raw = chunk.raw.get() + row * chunk.rowBytes;
    std::uint16_t* out = samples + std::size_t{chunk.left} * perPixel;
    const auto unpack = layout_.IsFloat() ? UnpackFloat : Unpack;
    // Contiguous chunks unpack every sample of each pixel in order. A planar chunk writes one
    // sample per pixel into every samplesPerPixel-th slot, starting at its plane. `samples` must
    // hold width × samplesPerPixel values.
    if (chunk.plane < 0)
      unpack(raw, chunk.columns * perPixel, layout_.bitsPerSample, out, 1);
    else
      unpack(raw, chunk.columns, layout_.bitsPerSample, out + chunk.plane, perPixel);
  }
}

}  // namespace velmora::tiffmodule
