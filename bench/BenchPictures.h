#pragma once
// Pictures for benchmarks: a 24-megapixel (6000 x 4000) 24-bit picture
// with photograph-like content (smooth gradients plus noise).

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "imaging/DibImage.h"

namespace velmora::bench {

inline constexpr int kWidth = 6000;
inline constexpr int kHeight = 4000;
inline constexpr double kMegapixels = kWidth * static_cast<double>(kHeight) / 1e6;

inline TDibImage MakePicture(int width = kWidth, int height = kHeight) {
  TDibImage image;
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  std::memset(image.Header, 0, kInfoHeaderSize);
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = width;
  image.Header->biHeight = height;
  image.Header->biPlanes = 1;
  image.Header->biBitCount = 24;
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = 11811;
  if (!AllocateDibSection(image)) return {};
  std::minstd_rand random(42);
  const int stride = DibImageRowStride(*image.Header);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = image.Bits + static_cast<std::int64_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const int noise = static_cast<int>(random() % 16);
      row[3 * x] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
      row[3 * x + 1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
      row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + noise) & 0xFF);
    }
  }
  return image;
}

// Reports megapixels per second for `megapixels` processed per iteration.
inline void SetMegapixelRate(benchmark::State& state, double megapixels = kMegapixels) {
  state.counters["MP/s"] = benchmark::Counter(megapixels * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

}  // namespace velmora::bench
