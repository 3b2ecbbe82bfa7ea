/*
 * Reads the tags of one TIFF directory into a TiffLayout and judges whether the module can turn it
 * into a 24-bit bitmap. It also finds the directory that is page n and builds the bitmap header.
 * SelectTiffPage sets the current directory, which ReadTiffLayout then reads. UnsupportedCodeFor
 * and MakeInfoHeader work only from the filled layout.
 */
#include "TiffLayout.h"

#include <cmath>
#include <cstring>

namespace velmora::tiffmodule {
namespace {

// 72 dots per inch, for pictures that do not state their resolution.
constexpr std::int32_t kDefaultPelsPerMeter = 2835;
// Most extra samples per pixel that IsReadableAs24Bits accepts; with RGB this allows up to 11
// samples.
constexpr int kMaxExtraSamples = 8;

// Not a page: reduced copies of a picture and transparency masks.
bool IsPage(TIFF* tiff) {
  // NewSubfileType bits for reduced images or masks exclude the directory. The older SubfileType
  // tag is checked as well, for files that carry only that tag.
  std::uint32_t kind = 0;
  if (TIFFGetField(tiff, TIFFTAG_SUBFILETYPE, &kind) == 1 &&
      (kind & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK)) != 0)
    return false;
  std::uint16_t oldKind = 0;
  return !(TIFFGetField(tiff, TIFFTAG_OSUBFILETYPE, &oldKind) == 1 &&
           oldKind == OFILETYPE_REDUCEDIMAGE);
}

std::int32_t PelsPerMeter(float resolution, std::uint16_t unit) {
  // Any unit other than centimetre is taken as inch. 300 per inch gives 300 × 1000 / 25.4 ≈
  // 11811.02, rounded to 11811; 118 per cm gives 11800.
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
  // Without a unit the values give only the shape of a pixel: such a
  // picture states no resolution.
  const bool stated = haveX && unit != RESUNIT_NONE;
  layout.xPelsPerMeter = stated ? PelsPerMeter(x, unit) : kDefaultPelsPerMeter;
  // A missing Y resolution takes the X value, so the pixels stay square.
  layout.yPelsPerMeter = stated && haveY ? PelsPerMeter(y, unit) : layout.xPelsPerMeter;
}

void ReadExtraSamples(TIFF* tiff, TiffLayout& layout) {
  std::uint16_t count = 0;
  std::uint16_t* kinds = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 1 || count == 0 || !kinds)
    return;
  layout.extraSamples = count;
  // The count is kept even when the samples do not go beyond the colour ones. ColorSamples depends
  // on photometric, which is why ReadTiffLayout calls this after the YCbCr-to-RGB switch. Only the
  // first extra sample decides alpha.
  if (layout.samplesPerPixel <= layout.ColorSamples()) return;
  layout.hasAlpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA;
  layout.alphaAssociated = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

bool IsSampleSize(std::uint16_t bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

}  // namespace

bool TiffLayout::IsReadableAs24Bits() const {
  if (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE) return false;
  // Samples beyond the colour ones must be declared as extra samples; a
  // few (alpha, masks) are read past, hundreds are not a photograph.
  if (samplesPerPixel != ColorSamples() + extraSamples || extraSamples > kMaxExtraSamples)
    return false;
  // Floating-point samples skip the integer size check and palettes, and only RGB and gray
  // photometrics pass. RGB with one alpha has 4 samples, which equals 3 + 1 and passes the check
  // above.
  if (IsFloat())
    return (bitsPerSample == 16 || bitsPerSample == 32 || bitsPerSample == 64) &&
           (photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_MINISBLACK ||
            photometric == PHOTOMETRIC_MINISWHITE);
  if (sampleFormat != SAMPLEFORMAT_UINT || !IsSampleSize(bitsPerSample)) return false;
  // RGB with 1, 2 or 4 bits is refused. A palette needs a colour map and at most 8 bits.
  switch (photometric) {
    case PHOTOMETRIC_RGB:
      return bitsPerSample >= 8;
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      return true;
    case PHOTOMETRIC_PALETTE:
      return hasColormap && bitsPerSample <= 8;
    default:
      return false;
  }
}

std::int32_t ReadTiffLayout(TIFF* tiff, TiffLayout& layout) {
  // The layout is reset first, so a failed read never leaves values from an earlier directory.
  layout = TiffLayout{};
  if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
      TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) != 1 ||
      TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric) != 1)
    return kTiffTagError;
  // Zero or oversized dimensions fail before anything is sized from them.
  if (layout.width == 0 || layout.height == 0 || layout.width > kMaxDibDimension ||
      layout.height > kMaxDibDimension)
    return kTiffTagError;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
  if (layout.bitsPerSample == 0 || layout.samplesPerPixel == 0) return kTiffTagError;
  // libtiff's JPEG codec turns YCbCr into RGB while it decodes.
  if (layout.compression == COMPRESSION_JPEG && layout.photometric == PHOTOMETRIC_YCBCR &&
      TIFFIsCODECConfigured(COMPRESSION_JPEG) &&
      TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1)
    layout.photometric = PHOTOMETRIC_RGB;
  ReadExtraSamples(tiff, layout);
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  layout.hasColormap = layout.photometric == PHOTOMETRIC_PALETTE &&
                       TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 1 && red &&
                       green && blue;
  ReadResolution(tiff, layout);
  return kTiffOk;
}

std::int32_t UnsupportedCodeFor(const TiffLayout& layout) {
  // Missing CCITT codecs are reported with their own codes, and any other missing codec gives
  // kTiffUnsupported. This is checked before the samples are judged.
  if (!TIFFIsCODECConfigured(layout.compression)) {
    if (layout.compression == COMPRESSION_CCITTRLE || layout.compression == COMPRESSION_CCITTFAX3)
      return kTiffCcittT4;
    if (layout.compression == COMPRESSION_CCITTFAX4) return kTiffCcittT6;
    return kTiffUnsupported;
  }
  if (!layout.IsReadableAs24Bits()) return kTiffUnsupported;
  return kTiffOk;
}

bool SelectTiffPage(TIFF* tiff, int page, int* pages) {
  constexpr int kMaxPages = 65535;
  if (page < 1 || TIFFSetDirectory(tiff, 0) != 1) return false;
  int counted = 0;
  tdir_t chosen = 0;
  bool found = false;
  // In a do-while, continue jumps to the condition, so a skipped directory still advances through
  // TIFFReadDirectory. Without `pages` the loop stops at the wanted page. With `pages` it reads on
  // to count every page, up to kMaxPages.
  do {
    if (!IsPage(tiff)) continue;
    if (++counted == page) {
      chosen = TIFFCurrentDirectory(tiff);
      found = true;
      if (!pages) break;
    }
  } while (counted < kMaxPages && TIFFReadDirectory(tiff) == 1);
  // A file of reduced copies only: its first picture is its one page.
  if (counted == 0) {
    // chosen is still 0 here, the first directory.
    counted = 1;
    found = page == 1;
  }
  if (pages) *pages = counted;
  // After counting, libtiff may stand on a later directory, so it is set back to chosen unless it
  // is already there.
  return found && (TIFFCurrentDirectory(tiff) == chosen || TIFFSetDirectory(tiff, chosen) == 1);
}

TBitmapInfoHeader MakeInfoHeader(const TiffLayout& layout) {
  TBitmapInfoHeader header;
  std::memset(&header, 0, sizeof header);
  header.biSize = kInfoHeaderSize;
  header.biWidth = static_cast<std::int32_t>(layout.width);
  header.biHeight = static_cast<std::int32_t>(layout.height);
  header.biPlanes = 1;
  const int bitCount = layout.IsReadableAs24Bits() ? 24 : layout.BitCount();
  header.biBitCount = static_cast<std::uint16_t>(bitCount > 0xFFFF ? 0xFFFF : bitCount);
  header.biCompression = BI_RGB;
  // Only 24-bit headers get an image size. Width 10 gives a stride of (30 + 3) / 4 × 4 = 32 bytes;
  // a total beyond 32 bits leaves the field at 0.
  if (bitCount == 24) {
    const std::int64_t bytes = Row24Stride(layout.width) * layout.height;
    header.biSizeImage = bytes > 0 && bytes <= 0xFFFFFFFF ? static_cast<std::uint32_t>(bytes) : 0;
  }
  header.biXPelsPerMeter = layout.xPelsPerMeter;
  header.biYPelsPerMeter = layout.yPelsPerMeter;
  return header;
}

}  // namespace velmora::tiffmodule
