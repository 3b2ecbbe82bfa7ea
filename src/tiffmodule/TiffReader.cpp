#include "TiffReader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "TiffHandle.h"
#include "TiffLayout.h"

namespace velmora::tiffmodule {
namespace {

constexpr int kChannels = 3;
// A tile larger than this is not a tile of a picture the program holds.
constexpr std::int64_t kMaxTileBytes = std::int64_t{256} << 20;

using Buffer = std::unique_ptr<std::uint8_t[]>;

Buffer MakeBuffer(std::int64_t bytes) {
  return std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(bytes));
}

// Decodes the picture band by band (one strip or one row of tiles), each
// band as top-down rows of red-green-blue samples.
class BandDecoder {
 public:
  BandDecoder(TIFF* tiff, const TiffLayout& layout) : tiff_(tiff), layout_(layout) {}

  // Rows per band, or 0 when the strip or tile geometry is unusable.
  std::uint32_t Prepare();
  bool Decode(std::uint32_t top, std::uint32_t rows, std::uint8_t* band);

 private:
  bool DecodeStrip(std::uint32_t top, std::uint32_t rows, std::uint8_t* band);
  bool DecodeTiles(std::uint32_t top, std::uint32_t rows, std::uint8_t* band);
  bool Planar() const { return layout_.planar == PLANARCONFIG_SEPARATE; }
  std::int64_t RowBytes() const { return std::int64_t{layout_.width} * kChannels; }

  TIFF* tiff_;
  const TiffLayout& layout_;
  std::uint32_t bandRows_ = 0;
  std::uint32_t tileWidth_ = 0;
  Buffer scratch_;  // one plane of a strip, or one tile
};

std::uint32_t BandDecoder::Prepare() {
  if (TIFFIsTiled(tiff_)) {
    std::uint32_t tileLength = 0;
    if (TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &tileWidth_) != 1 ||
        TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &tileLength) != 1 || tileWidth_ == 0 ||
        tileLength == 0)
      return 0;
    const std::int64_t tileBytes = TIFFTileSize64(tiff_);
    if (tileBytes <= 0 || tileBytes > kMaxTileBytes) return 0;
    scratch_ = MakeBuffer(tileBytes);
    bandRows_ = std::min(tileLength, layout_.height);
  } else {
    std::uint32_t rowsPerStrip = layout_.height;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    bandRows_ = std::clamp<std::uint32_t>(rowsPerStrip, 1, layout_.height);
    if (Planar()) scratch_ = MakeBuffer(std::int64_t{bandRows_} * layout_.width);
  }
  return bandRows_;
}

bool BandDecoder::Decode(std::uint32_t top, std::uint32_t rows, std::uint8_t* band) {
  return TIFFIsTiled(tiff_) ? DecodeTiles(top, rows, band) : DecodeStrip(top, rows, band);
}

bool BandDecoder::DecodeStrip(std::uint32_t top, std::uint32_t rows, std::uint8_t* band) {
  if (!Planar()) {
    const tmsize_t wanted = static_cast<tmsize_t>(rows * RowBytes());
    return TIFFReadEncodedStrip(tiff_, TIFFComputeStrip(tiff_, top, 0), band, wanted) == wanted;
  }
  const std::int64_t pixels = std::int64_t{rows} * layout_.width;
  for (int sample = 0; sample < kChannels; ++sample) {
    const tmsize_t wanted = static_cast<tmsize_t>(pixels);
    const std::uint32_t strip = TIFFComputeStrip(tiff_, top, static_cast<std::uint16_t>(sample));
    if (TIFFReadEncodedStrip(tiff_, strip, scratch_.get(), wanted) != wanted)
      return false;
    for (std::int64_t i = 0; i < pixels; ++i) band[i * kChannels + sample] = scratch_[i];
  }
  return true;
}

bool BandDecoder::DecodeTiles(std::uint32_t top, std::uint32_t rows, std::uint8_t* band) {
  const int planes = Planar() ? kChannels : 1;
  const int samplesInTile = Planar() ? 1 : kChannels;
  for (std::uint32_t left = 0; left < layout_.width; left += tileWidth_) {
    const std::uint32_t columns = std::min(tileWidth_, layout_.width - left);
    for (int plane = 0; plane < planes; ++plane) {
      if (TIFFReadTile(tiff_, scratch_.get(), left, top, 0, static_cast<std::uint16_t>(plane)) < 0)
        return false;
      for (std::uint32_t row = 0; row < rows; ++row) {
        const std::uint8_t* from =
            scratch_.get() + std::int64_t{row} * tileWidth_ * samplesInTile;
        std::uint8_t* to = band + row * RowBytes() + std::int64_t{left} * kChannels;
        if (!Planar()) {
          std::memcpy(to, from, std::size_t{columns} * kChannels);
          continue;
        }
        for (std::uint32_t x = 0; x < columns; ++x) to[x * kChannels + plane] = from[x];
      }
    }
  }
  return true;
}

// Red-green-blue to blue-green-red, padding cleared.
void StoreRow(const std::uint8_t* rgb, std::uint32_t width, std::uint8_t* bgr, int stride) {
  for (std::uint32_t x = 0; x < width; ++x, rgb += 3, bgr += 3) {
    bgr[0] = rgb[2];
    bgr[1] = rgb[1];
    bgr[2] = rgb[0];
  }
  const int padding = stride - static_cast<int>(width) * kChannels;
  if (padding > 0) std::memset(bgr, 0, static_cast<std::size_t>(padding));
}

std::int32_t DecodeErrorCode(const TiffLayout& layout) {
  return layout.compression == COMPRESSION_LZW ? kTiffLzwError : kTiffStripError;
}

// A file that exists and can be read but that libtiff will not open is not
// a TIFF file it knows.
std::int32_t OpenFailureCode(const char* fileName) {
  return ::access(fileName, R_OK) == 0 ? kTiffUnsupported : kTiffAccessDenied;
}

bool SameGeometry(const TBitmapInfoHeader& a, const TBitmapInfoHeader& b) {
  return a.biWidth == b.biWidth && a.biHeight == b.biHeight && a.biBitCount == b.biBitCount;
}

}  // namespace

std::int32_t ReadTiffHeader(const char* fileName, TTiffInfo& info,
                            TBitmapInfoHeader& header) {
  std::memset(&info, 0, sizeof info);
  info.Predictor = 1;
  TiffHandle tiff(fileName, "r");
  if (!tiff) return OpenFailureCode(fileName);
  TiffLayout layout;
  if (const std::int32_t code = ReadTiffLayout(tiff.Get(), layout); code != kTiffOk)
    return code;
  header = MakeInfoHeader(layout);
  info.IsCmyk = layout.photometric == PHOTOMETRIC_SEPARATED ? 1 : 0;
  if (info.IsCmyk || layout.BitCount() != 24) return kTiffOk;
  return UnsupportedCodeFor(layout);
}

std::int32_t ReadTiffPixels(const char* fileName, const TBitmapInfoHeader& expected,
                            std::uint8_t* bits, TTiffProgressProc progress) {
  TiffHandle tiff(fileName, "r");
  if (!tiff) return OpenFailureCode(fileName);
  TiffLayout layout;
  if (const std::int32_t code = ReadTiffLayout(tiff.Get(), layout); code != kTiffOk)
    return code;
  if (const std::int32_t code = UnsupportedCodeFor(layout); code != kTiffOk) return code;
  const TBitmapInfoHeader found = MakeInfoHeader(layout);
  if (!SameGeometry(found, expected)) return kTiffTagError;

  BandDecoder decoder(tiff.Get(), layout);
  const std::uint32_t bandRows = decoder.Prepare();
  if (bandRows == 0) return kTiffTagError;
  const std::int64_t rowBytes = std::int64_t{layout.width} * kChannels;
  Buffer band = MakeBuffer(bandRows * rowBytes);
  const auto stride = static_cast<int>(Row24Stride(layout.width));
  for (std::uint32_t top = 0; top < layout.height; top += bandRows) {
    const std::uint32_t rows = std::min(bandRows, layout.height - top);
    if (!decoder.Decode(top, rows, band.get())) return DecodeErrorCode(layout);
    for (std::uint32_t row = 0; row < rows; ++row) {
      const std::uint32_t y = top + row;
      StoreRow(band.get() + row * rowBytes, layout.width,
               bits + std::int64_t{layout.height - 1 - y} * stride, stride);
      if (progress && !progress(static_cast<float>(y + 1) / static_cast<float>(layout.height)))
        return kTiffCancelled;
    }
  }
  return kTiffOk;
}

}  // namespace velmora::tiffmodule
