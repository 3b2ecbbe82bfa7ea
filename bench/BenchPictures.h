#pragma once
// Pictures for benchmarks: a 24-megapixel (6000 x 4000) 24-bit picture
// with photograph-like content (smooth gradients plus noise), made by the
// tests' picture maker.

#include <benchmark/benchmark.h>

#include "TestPictures.h"

namespace velmora::bench {

inline constexpr int kWidth = 6000;
inline constexpr int kHeight = 4000;
inline constexpr double kMegapixels = kWidth * static_cast<double>(kHeight) / 1e6;

using testing::MakePhotoPicture;

// Reports megapixels per second for `megapixels` processed per iteration.
inline void SetMegapixelRate(benchmark::State& state, double megapixels = kMegapixels) {
  state.counters["MP/s"] = benchmark::Counter(megapixels * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

}  // namespace velmora::bench
