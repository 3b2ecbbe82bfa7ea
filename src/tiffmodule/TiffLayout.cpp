#include "TiffLayout.h"

#include <cmath>
#include <cstring>

namespace velmora::tiffmodule {
namespace {

// 72 dots per inch, for pictures that do not state their resolution.
constexpr std::int32_t kDefaultPelsPerMeter = 2835;

std::int32_t PelsPerMeter(float resolution, std::uint16_t unit) {
  const double perMeter = unit == RESUNIT_CENTIMETER
                              ? static_cast<double>(resolution) * 100.0
                              : static_cast<double>(resolution) * 1000.0 / 25.4;
  // NaN fails both comparisons and takes the default too.
  if (!(perMeter >= 1.0 && perMeter < 2147483647.0)) return kDefaultPelsPerMeter;
  return static_cast<std::int32_t>(std::nearbyint(perMeter));
}

void ReadResolution(TIFF* tiff, TiffLayout& layout) {
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  float x = 0, y = 0;
  const bool haveX = TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) == 1;
  const bool haveY = TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) == 1;
  layout.xPelsPerMeter = haveX ? PelsPerMeter(x, unit) : kDefaultPelsPerMeter;
  layout.yPelsPerMeter = haveY ? PelsPerMeter(y, unit) : layout.xPelsPerMeter;
}

}  // namespace

std::int32_t ReadTiffLayout(TIFF* tiff, TiffLayout& layout) {
  layout = TiffLayout{};
  if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
      TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) != 1 ||
      TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric) != 1)
    return kTiffTagError;
  if (layout.width == 0 || layout.height == 0 || layout.width > kMaxDibDimension ||
      layout.height > kMaxDibDimension)
    return kTiffTagError;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
  if (layout.bitsPerSample == 0 || layout.samplesPerPixel == 0) return kTiffTagError;
  ReadResolution(tiff, layout);
  return kTiffOk;
}

std::int32_t UnsupportedCodeFor(const TiffLayout& layout) {
  if (layout.compression == COMPRESSION_CCITTRLE ||
      layout.compression == COMPRESSION_CCITTFAX3)
    return kTiffCcittT4;
  if (layout.compression == COMPRESSION_CCITTFAX4) return kTiffCcittT6;
  if (!TIFFIsCODECConfigured(layout.compression)) return kTiffUnsupported;
  if (!layout.IsReadableRgb()) return kTiffUnsupported;
  if (layout.planar != PLANARCONFIG_CONTIG && layout.planar != PLANARCONFIG_SEPARATE)
    return kTiffUnsupported;
  return kTiffOk;
}

TBitmapInfoHeader MakeInfoHeader(const TiffLayout& layout) {
  TBitmapInfoHeader header;
  std::memset(&header, 0, sizeof header);
  header.biSize = kInfoHeaderSize;
  header.biWidth = static_cast<std::int32_t>(layout.width);
  header.biHeight = static_cast<std::int32_t>(layout.height);
  header.biPlanes = 1;
  header.biBitCount = static_cast<std::uint16_t>(
      layout.BitCount() > 0xFFFF ? 0xFFFF : layout.BitCount());
  header.biCompression = BI_RGB;
  if (layout.BitCount() == 24) {
    const std::int64_t bytes = Row24Stride(layout.width) * layout.height;
    header.biSizeImage = bytes > 0 && bytes <= 0xFFFFFFFF ? static_cast<std::uint32_t>(bytes) : 0;
  }
  header.biXPelsPerMeter = layout.xPelsPerMeter;
  header.biYPelsPerMeter = layout.yPelsPerMeter;
  return header;
}

}  // namespace velmora::tiffmodule
