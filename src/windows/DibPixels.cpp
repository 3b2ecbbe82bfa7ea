/*
 * Reads single pixels from a DIB. ReadDibPixel picks the sample by bit count and looks palette
 * indices up through DibPaletteColor. DibPaletteColor accepts only indices below the entry count,
 * which is limited by what the header declares, by what its memory block holds and by 256.
 */
#include "windows/DibPixels.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

int DibPaletteEntryCount(const TDibImage& image) {
  const TBitmapInfoHeader* header = image.Header;
  if (!header) return 0;
  std::int64_t declared = header->biClrUsed;
  // biClrUsed 0 means a full palette of 2^bits entries: 8 bits gives 256 and 1 bit gives 2.
  if (declared == 0 && header->biBitCount <= 8) declared = 1 << header->biBitCount;
  const std::size_t block = GlobalBlockSize(header);
  // Entries are 4 bytes each after the information header, so a declared palette larger than the
  // block is cut to what fits.
  const std::int64_t room =
      block > kInfoHeaderSize ? static_cast<std::int64_t>((block - kInfoHeaderSize) / 4) : 0;
  return static_cast<int>(std::min({declared, room, std::int64_t{256}}));
}

TRGBPixel DibPaletteColor(const TDibImage& image, int index) {
  // Out-of-range indices give a default pixel rather than reading past the palette.
  if (index < 0 || index >= DibPaletteEntryCount(image)) return TRGBPixel{};
  const auto* entry =
      reinterpret_cast<const std::uint8_t*>(image.Header) + kInfoHeaderSize + 4 * index;
  return TRGBPixel{entry[0], entry[1], entry[2]};
}

bool ReadDibPixel(const TDibImage& image, int x, int y, TRGBPixel& color) {
  const TBitmapInfoHeader* header = image.Header;
  if (!header || !image.Bits || x < 0 || y < 0 || x >= header->biWidth ||
      y >= header->biHeight)
    return false;
  const std::uint8_t* row = DibRow(image, y);
  switch (header->biBitCount) {
    case 24:
      color = TRGBPixel{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
      break;
    case 8:
      color = DibPaletteColor(image, row[x]);
      break;
    case 4:
      // The high nibble holds the even pixel: x 5 reads the low nibble of byte 2.
      color = DibPaletteColor(image, x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      break;
    case 1:
      // The most significant bit comes first: x 10 reads bit 5 of byte 1.
      color = DibPaletteColor(image, (row[x / 8] >> (7 - x % 8)) & 1);
      break;
    default:
      // Other bit counts yield a default pixel, yet the call still reports success.
      color = TRGBPixel{};
  }
  return true;
}

}  // namespace velmora
