/*
 * Reads one page of a TIFF file in two calls, each opening the file again. ReadTiffHeader selects
 * the page, reads its layout and builds the information header. ReadTiffPixels repeats those
 * steps, refuses a page whose width, height or bit count no longer match the header the caller
 * passes back, then decodes the page band by band. Each row is unpacked into 16-bit samples,
 * turned into blue-green-red by PixelConverter and stored bottom-up with its padding zeroed.
 */
#include "TiffReader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "TiffBands.h"
#include "TiffHandle.h"
#include "TiffLayout.h"
#include "TiffPixels.h"

namespace velmora::tiffmodule {
namespace {

// Clears the padding at the end of a 24-bit row.
void ClearPadding(std::uint8_t* row, std::uint32_t width, int stride) {
  // With width 5 and a stride of 16, 15 bytes are pixels and 1 byte is cleared.
  const int padding = stride - static_cast<int>(width) * 3;
  if (padding > 0) std::memset(row + std::size_t{width} * 3, 0, static_cast<std::size_t>(padding));
}

std::int32_t DecodeErrorCode(const TiffLayout& layout) {
  // A decode failure is reported as an LZW error only on LZW pages, otherwise as a strip error.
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

std::int32_t ReadTiffHeader(const char* fileName, int page, TTiffInfo& info,
                            TBitmapInfoHeader& header, std::int32_t& pages) {
  std::memset(&info, 0, sizeof info);
  info.Predictor = 1;
  pages = 0;
  TiffHandle tiff(fileName, "r");
  if (!tiff) return OpenFailureCode(fileName);
  int count = 0;
  const bool found = SelectTiffPage(tiff.Get(), page, &count);
  // The count is stored before the page check, so a missing page still tells the caller how many
  // pages there are.
  pages = count;
  if (!found) return kTiffTagError;
  TiffLayout layout;
  if (const std::int32_t code = ReadTiffLayout(tiff.Get(), layout); code != kTiffOk)
    return code;
  header = MakeInfoHeader(layout);
  info.IsCmyk = layout.photometric == PHOTOMETRIC_SEPARATED ? 1 : 0;
  // CMYK pages and pages not described as 24 bits return kTiffOk with their own bit count; only
  // 24-bit ones go on to UnsupportedCodeFor.
  if (info.IsCmyk || header.biBitCount != 24) return kTiffOk;
  return UnsupportedCodeFor(layout);
}

std::int32_t ReadTiffPixels(const char* fileName, int page, const TBitmapInfoHeader& expected,
                            std::uint8_t* bits, TTiffProgressProc progress) {
  TiffHandle tiff(fileName, "r");
  if (!tiff) return OpenFailureCode(fileName);
  if (!SelectTiffPage(tiff.Get(), page, nullptr)) return kTiffTagError;
  TiffLayout layout;
  if (const std::int32_t code = ReadTiffLayout(tiff.Get(), layout); code != kTiffOk)
    return code;
  if (const std::int32_t code = UnsupportedCodeFor(layout); code != kTiffOk) return code;
  const TBitmapInfoHeader found = MakeInfoHeader(layout);
  if (!SameGeometry(found, expected)) return kTiffTagError;

  BandDecoder decoder(tiff.Get(), layout);
  const std::uint32_t bandRows = decoder.Prepare();
  // Zero rows per band means the decoder cannot go on with this page.
  if (bandRows == 0) return kTiffTagError;
  const PixelConverter converter(tiff.Get(), layout);
  auto samples = std::make_unique_for_overwrite<std::uint16_t[]>(
      std::size_t{layout.width} * layout.samplesPerPixel);
  const auto stride = static_cast<int>(Row24Stride(layout.width));
  for (std::uint32_t top = 0; top < layout.height; top += bandRows) {
    // The last band may be shorter: a height of 10 with 4-row bands decodes rows 0-3, 4-7 and then
    // 8-9.
    const std::uint32_t rows = std::min(bandRows, layout.height - top);
    if (!decoder.Decode(top, rows)) return DecodeErrorCode(layout);
    for (std::uint32_t row = 0; row < rows; ++row) {
      const std::uint32_t y = top + row;
      // Rows are stored bottom-up: with height 10, file row 0 lands 9 strides into `bits`. The
      // offset is computed in 64 bits.
      std::uint8_t* to = bits + std::int64_t{layout.height - 1 - y} * stride;
      decoder.UnpackRow(row, samples.get());
      converter.ToBgr(samples.get(), layout.width, to);
      ClearPadding(to, layout.width, stride);
      // The fraction runs from 1/height to 1 after each row; a false return stops with
      // kTiffCancelled.
      if (progress && !progress(static_cast<float>(y + 1) / static_cast<float>(layout.height)))
        return kTiffCancelled;
    }
  }
  return kTiffOk;
}

}  // namespace velmora::tiffmodule
