#pragma once
// Small pictures for the engine tests.

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora::testing {

// A picture with zeroed rows (padding included); bitCount 24 unless a test
// needs another depth.
inline DibHolder MakePicture(int width, int height, int bitCount = 24) {
  TDibImage image;
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  std::memset(image.Header, 0, kInfoHeaderSize);
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = width;
  image.Header->biHeight = height;
  image.Header->biPlanes = 1;
  image.Header->biBitCount = static_cast<std::uint16_t>(bitCount);
  if (!AllocateDibSection(image)) {
    FreeGlobalBlock(image.Header);
    return {};
  }
  std::memset(image.Bits, 0, static_cast<std::size_t>(DibImageSize(*image.Header)));
  return DibHolder(image);
}

inline TRGBPixel GetPixel(const TDibImage& image, int x, int y) {
  const std::uint8_t* p = DibRow(image, y) + 3 * x;
  return TRGBPixel{p[0], p[1], p[2]};
}

inline void SetPixel(const TDibImage& image, int x, int y, TRGBPixel pixel) {
  std::uint8_t* p = DibRow(image, y) + 3 * x;
  p[0] = pixel.Blue;
  p[1] = pixel.Green;
  p[2] = pixel.Red;
}

// A picture from rows of pixels given top row first.
inline DibHolder PictureFromRows(const std::vector<std::vector<TRGBPixel>>& rows) {
  DibHolder picture = MakePicture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) SetPixel(picture.Get(), x, y, rows[y][x]);
  return picture;
}

// Random pixels; `levels` limits every channel to a few values so that
// repeated colours and ties are common.
inline DibHolder RandomPicture(int width, int height, std::uint32_t seed, int levels = 256) {
  DibHolder picture = MakePicture(width, height);
  std::mt19937 random(seed);
  const int step = 256 / levels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto level = [&] { return static_cast<std::uint8_t>((random() % levels) * step); };
      SetPixel(picture.Get(), x, y, TRGBPixel{level(), level(), level()});
    }
  return picture;
}

// The whole pixel rows, padding left out, for comparing pictures.
inline std::vector<TRGBPixel> AllPixels(const TDibImage& image) {
  std::vector<TRGBPixel> pixels;
  for (int y = 0; y < image.Header->biHeight; ++y)
    for (int x = 0; x < image.Header->biWidth; ++x) pixels.push_back(GetPixel(image, x, y));
  return pixels;
}

}  // namespace velmora::testing
