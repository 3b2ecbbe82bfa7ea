#pragma once
// The correction pass: background correction of one channel, a chain of
// per-channel tone curves, and a gamma correction of the brightest channel
// that keeps the ratios between the channels.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/MathProcs.h"
#include "engine/Matrix.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

// Tone curves of the three channels: bytes 0..255 blue, 256..511 green,
// 512..767 red.
using TChannelLut = std::array<std::uint8_t, 768>;
inline constexpr int kLutGreen = 256;
inline constexpr int kLutRed = 512;

enum TBackgroundChannel : std::int32_t { kBackgroundBlue = 1, kBackgroundGreen = 2, kBackgroundRed = 3 };

struct TCorrectionParams {
  // The "Auto" setting the parameters were derived with; the pass ignores it.
  bool Auto = false;
  // Blue, green and red curves for the caller to fill after a run; the pass
  // neither reads nor writes them.
  std::array<std::array<std::uint8_t, 256>, 3> ResultLuts{};
  // Tone curves applied one after the other, in list order.
  std::vector<TChannelLut> Luts;
  bool GammaOn = false;
  TFactorTable GammaRatio{};
  // Restricts the pass to the pixels set in Mask (when it has rows).
  bool UseMask = false;
  bool BackgroundOn = false;
  std::int32_t BackgroundChannel = kBackgroundRed;
  TFactorTable BackgroundTable{};
  // Same size as the picture; owned by the caller.
  TBitMatrix Mask;
};

// Corrects every selected pixel of `source` into `dest` (same size, both
// 24-bit; may be the same picture); unselected pixels are copied. Progress
// after every row; false when the callback cancelled. On one thread (small
// pictures, or KernelThreads() = 1) that leaves the rows above the
// cancelling one written and the others of `dest` untouched; a large
// picture's rows are shared out over threads (RunRows), and a cancelled run
// leaves some other rows written too. Callers discard a cancelled result.
bool CorrectImage(const TDibImage& source, TDibImage& dest, const TCorrectionParams& params,
                  const TProgressCallback& progress);

}  // namespace velmora
