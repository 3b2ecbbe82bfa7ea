#pragma once
// Small pictures for the image window tests.

#include <cstring>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora::testing {

// A picture of `bits` bits per pixel with a palette of `palette` entries
// (blue, green, red), pixels cleared to zero.
inline TDibImage MakeTestPicture(int width, int height, int bits = 24,
                                 const std::vector<TRGBPixel>& palette = {}) {
  TDibImage image;
  const int headerSize = kInfoHeaderSize + 4 * static_cast<int>(palette.size());
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(headerSize));
  std::memset(image.Header, 0, headerSize);
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = width;
  image.Header->biHeight = height;
  image.Header->biPlanes = 1;
  image.Header->biBitCount = static_cast<std::uint16_t>(bits);
  image.Header->biClrUsed = static_cast<std::uint32_t>(palette.size());
  auto* entries = reinterpret_cast<std::uint8_t*>(image.Header) + kInfoHeaderSize;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    entries[4 * i] = palette[i].Blue;
    entries[4 * i + 1] = palette[i].Green;
    entries[4 * i + 2] = palette[i].Red;
  }
  AllocateDibSection(image);
  std::memset(image.Bits, 0, static_cast<std::size_t>(DibImageSize(*image.Header)));
  return image;
}

// A 24-bit picture whose pixel (x, y) is (red x, green y, blue x + y), all
// modulo 256: every pixel tells where it came from.
inline TDibImage MakeCoordinatePicture(int width, int height) {
  TDibImage image = MakeTestPicture(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x + y);
      row[3 * x + 1] = static_cast<std::uint8_t>(y);
      row[3 * x + 2] = static_cast<std::uint8_t>(x);
    }
  }
  return image;
}

}  // namespace velmora::testing
