/*
 * Writes a 24-bit bottom-up picture as a single-page RGB TIFF. WriteTiffFile checks the header,
 * opens the file, sets every tag (strip height and resolution derived from the header) and only
 * then writes rows from the top, turning blue-green-red into red-green-blue. A failed close counts
 * as a write error, and any failure or cancel removes the file.
 */
#include "TiffWriter.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "TiffHandle.h"
#include "TiffLayout.h"

namespace velmora::tiffmodule {
namespace {

constexpr int kChannels = 3;
// Strips of about this many bytes keep the codec's restarts rare while a
// reader still needs little memory per strip.
constexpr std::int64_t kStripBytes = 256 * 1024;

// Only positive sizes within kMaxDibDimension are accepted; a negative biHeight is refused.
bool IsWritable(const TBitmapInfoHeader& header) {
  return header.biBitCount == 24 && header.biWidth > 0 && header.biHeight > 0 &&
         header.biWidth <= kMaxDibDimension && header.biHeight <= kMaxDibDimension;
}

bool IsStated(const TTiffResolution* resolution) {
  // A resolution is used only with a unit from RESUNIT_NONE to RESUNIT_CENTIMETER and four
  // positive parts, so neither division below is by zero.
  return resolution && resolution->Unit >= RESUNIT_NONE && resolution->Unit <= RESUNIT_CENTIMETER &&
         resolution->XNumerator > 0 && resolution->XDenominator > 0 &&
         resolution->YNumerator > 0 && resolution->YDenominator > 0;
}

void SetResolution(TIFF* tiff, const TBitmapInfoHeader& header,
                   const TTiffResolution* resolution) {
  if (IsStated(resolution)) {
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, resolution->Unit);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION,
                 static_cast<double>(resolution->XNumerator) / resolution->XDenominator);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION,
                 static_cast<double>(resolution->YNumerator) / resolution->YDenominator);
  } else if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0) {
    // Pixels per metre over 100 gives pixels per centimetre: 3780 becomes 37.8.
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(header.biXPelsPerMeter) / 100.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(header.biYPelsPerMeter) / 100.0);
  }
}

void SetTags(TIFF* tiff, const TBitmapInfoHeader& header, const TTiffResolution* resolution) {
  const auto width = static_cast<std::uint32_t>(header.biWidth);
  // Strips aim at kStripBytes: a width of 1000 gives 3000-byte rows and 262144 / 3000 = 87 rows
  // per strip. A row wider than that still gets 1 row, and a short picture is capped at its
  // height.
  const std::int64_t rowsPerStrip =
      std::clamp<std::int64_t>(kStripBytes / (std::int64_t{width} * kChannels), 1, header.biHeight);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(header.biHeight));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kChannels);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Row 0, written first, is the top of the picture.
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip));
  SetResolution(tiff, header, resolution);
}

std::int32_t WriteRows(TIFF* tiff, const TBitmapInfoHeader& header, const std::uint8_t* bits,
                       TTiffProgressProc progress) {
  const auto width = static_cast<std::uint32_t>(header.biWidth);
  const std::int64_t stride = Row24Stride(header.biWidth);
  auto scanline = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t{width} * kChannels);
  for (std::int32_t y = 0; y < header.biHeight; ++y) {
    // TIFF row y comes from DIB row height-1-y, so the first scanline written is the last row in
    // `bits`.
    const std::uint8_t* from = bits + (header.biHeight - 1 - y) * stride;
    std::uint8_t* to = scanline.get();
    for (std::uint32_t x = 0; x < width; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
    if (TIFFWriteScanline(tiff, scanline.get(), static_cast<std::uint32_t>(y), 0) != 1)
      return kTiffWriteError;
    // The fraction runs from 1/height to 1; a false return stops with kTiffCancelled.
    if (progress && !progress(static_cast<float>(y + 1) / static_cast<float>(header.biHeight)))
      return kTiffCancelled;
  }
  return kTiffOk;
}

}  // namespace

std::int32_t WriteTiffFile(const char* fileName, const TBitmapInfoHeader& header,
                           const std::uint8_t* bits, TTiffProgressProc progress,
                           const TTiffResolution* resolution) {
  if (!IsWritable(header)) return kTiffBadArguments;
  TiffHandle tiff(fileName, "w");
  if (!tiff) return kTiffWriteError;
  SetTags(tiff.Get(), header, resolution);
  std::int32_t code = WriteRows(tiff.Get(), header, bits, progress);
  // Close flushes the file. Its failure replaces only a success, so a cancel still reports
  // kTiffCancelled.
  if (!tiff.Close() && code == kTiffOk) code = kTiffWriteError;
  // A partly written file is removed on every failure, including a cancel.
  if (code != kTiffOk) ::unlink(fileName);
  return code;
}

}  // namespace velmora::tiffmodule
