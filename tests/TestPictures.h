#pragma once
// The one maker of test pictures, for the tests of every layer and for the
// benchmarks: blank pictures of any depth, pixels read and written, and
// pictures with content that tells where each pixel came from, plus ways
// to compare pictures.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora::testing {

// A picture of `bitCount` bits per pixel with a palette of `palette`
// entries, every byte of the rows (padding included) zero. Empty when the
// rows cannot be allocated.
inline DibHolder MakePicture(int width, int height, int bitCount = 24,
                             const std::vector<TRGBPixel>& palette = {}) {
  TDibImage image;
  const int headerSize = kInfoHeaderSize + 4 * static_cast<int>(palette.size());
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(headerSize));
  std::memset(image.Header, 0, static_cast<std::size_t>(headerSize));
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = width;
  image.Header->biHeight = height;
  image.Header->biPlanes = 1;
  image.Header->biBitCount = static_cast<std::uint16_t>(bitCount);
  image.Header->biClrUsed = static_cast<std::uint32_t>(palette.size());
  auto* entries = reinterpret_cast<std::uint8_t*>(image.Header) + kInfoHeaderSize;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    entries[4 * i] = palette[i].Blue;
    entries[4 * i + 1] = palette[i].Green;
    entries[4 * i + 2] = palette[i].Red;
  }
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

// Every pixel differs from its neighbours: blue follows x, green y and red
// both; odd widths leave row padding.
inline TDibImage MakeGradientPicture(int width, int height, std::int32_t pelsPerMeter = 2835) {
  TDibImage image = MakePicture(width, height).Release();
  if (!image.Header) return image;
  image.Header->biXPelsPerMeter = pelsPerMeter;
  image.Header->biYPelsPerMeter = pelsPerMeter;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      row[3 * x + 2] = static_cast<std::uint8_t>((x + 2 * y) * 3);
    }
  }
  return image;
}

// Pixel (x, y) is (red x, green y, blue `blue(x, y)`), all modulo 256.
template <typename Blue>
TDibImage MakePositionPicture(int width, int height, Blue blue) {
  TDibImage image = MakePicture(width, height).Release();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(blue(x, y));
      row[3 * x + 1] = static_cast<std::uint8_t>(y);
      row[3 * x + 2] = static_cast<std::uint8_t>(x);
    }
  }
  return image;
}

// Pixel (x, y) is (red x, green y, blue x + y), all modulo 256: every pixel
// tells where it came from.
inline TDibImage MakeCoordinatePicture(int width, int height) {
  return MakePositionPicture(width, height, [](int x, int y) { return x + y; });
}

// Picture `tag` of a set: pixel (x, y) is (red x, green y, blue tag), all
// modulo 256, at 96 dots per inch.
inline TDibImage MakeTaggedPicture(int width, int height, std::uint8_t tag) {
  TDibImage image = MakePositionPicture(width, height, [tag](int, int) { return tag; });
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = 3780;
  return image;
}

// A picture of one colour; `pelsPerMeter` 0 means no resolution.
inline TDibImage MakeColourPicture(int width, int height, TRGBPixel colour,
                                   std::int32_t pelsPerMeter = 0) {
  TDibImage image = MakePicture(width, height).Release();
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = pelsPerMeter;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(image, x, y, colour);
  return image;
}

// Photograph-like content for the benchmarks: smooth gradients plus noise,
// at 300 dots per inch.
inline TDibImage MakePhotoPicture(int width, int height) {
  TDibImage image = MakePicture(width, height).Release();
  if (!image.Header) return image;
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = 11811;
  std::minstd_rand random(42);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = DibRow(image, y);
    for (int x = 0; x < width; ++x) {
      const int noise = static_cast<int>(random() % 16);
      row[3 * x] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
      row[3 * x + 1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
      row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + noise) & 0xFF);
    }
  }
  return image;
}

// The whole pixel rows, padding left out, for comparing pictures.
inline std::vector<TRGBPixel> AllPixels(const TDibImage& image) {
  std::vector<TRGBPixel> pixels;
  for (int y = 0; y < image.Header->biHeight; ++y)
    for (int x = 0; x < image.Header->biWidth; ++x) pixels.push_back(GetPixel(image, x, y));
  return pixels;
}

// Largest difference of one channel of one pixel; -1 when the sizes differ.
inline int MaxPixelDifference(const TDibImage& a, const TDibImage& b) {
  if (a.Header->biWidth != b.Header->biWidth || a.Header->biHeight != b.Header->biHeight ||
      a.Header->biBitCount != 24 || b.Header->biBitCount != 24)
    return -1;
  int worst = 0;
  for (int y = 0; y < a.Header->biHeight; ++y) {
    const std::uint8_t* ra = DibRow(a, y);
    const std::uint8_t* rb = DibRow(b, y);
    for (int i = 0; i < 3 * a.Header->biWidth; ++i) worst = std::max(worst, std::abs(ra[i] - rb[i]));
  }
  return worst;
}

// Mean absolute difference per channel byte.
inline double MeanPixelDifference(const TDibImage& a, const TDibImage& b) {
  double sum = 0;
  for (int y = 0; y < a.Header->biHeight; ++y) {
    const std::uint8_t* ra = DibRow(a, y);
    const std::uint8_t* rb = DibRow(b, y);
    for (int i = 0; i < 3 * a.Header->biWidth; ++i) sum += std::abs(ra[i] - rb[i]);
  }
  return sum / (3.0 * a.Header->biWidth * a.Header->biHeight);
}

}  // namespace velmora::testing
