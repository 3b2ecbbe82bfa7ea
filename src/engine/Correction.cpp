#include "engine/Correction.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "engine/ImageRows.h"
#include "engine/MaskRuns.h"
#include "engine/RowBands.h"

namespace velmora {
namespace {

// level -> level for each channel, a 256-row table indexed [row][level].
using TLevelTable = std::array<std::uint8_t, 256>;
using TScaledLevels = std::array<TLevelTable, 256>;

// table[m][v] = Round(v * factors[m]) held to 0..255. v * factor is exact in
// double (8-bit by 24-bit mantissa), so this equals the extended-precision
// product.
void BuildScaledLevels(const TFactorTable& factors, TScaledLevels& table) {
  for (int m = 0; m < 256; ++m)
    for (int v = 0; v < 256; ++v) {
      const double scaled = std::nearbyint(static_cast<double>(v) * static_cast<double>(factors[m]));
      table[m][v] = static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
    }
}

// The tone-curve chain folded into one curve per channel: applying the
// curves one after another is the same as one lookup in their composition.
struct TFoldedCurves {
  TLevelTable blue, green, red;
};

TFoldedCurves FoldCurves(const std::vector<TChannelLut>& luts) {
  TFoldedCurves folded;
  for (int v = 0; v < 256; ++v) {
    std::uint8_t b = static_cast<std::uint8_t>(v), g = b, r = b;
    for (const TChannelLut& lut : luts) {
      b = lut[b];
      g = lut[kLutGreen + g];
      r = lut[kLutRed + r];
    }
    folded.blue[v] = b;
    folded.green[v] = g;
    folded.red[v] = r;
  }
  return folded;
}

struct TPassTables {
  TFoldedCurves curves;
  std::unique_ptr<TScaledLevels> gamma;       // nullptr when gamma is off
  std::unique_ptr<TScaledLevels> background;  // nullptr when background is off
  // Byte offsets in the pixel (0 blue, 1 green, 2 red) of the corrected
  // channel and of the two that choose its factor.
  int backgroundChannel = 0;
  int otherChannel1 = 1;
  int otherChannel2 = 2;
};

inline std::uint8_t Max3u(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return std::max(std::max(a, b), c);
}

// Corrects pixels [from, to) of one row. The stages are compiled in or out
// so that the common case (curves and gamma) runs without tests per pixel.
template <bool kBackground, bool kGamma>
void CorrectPixels(const std::uint8_t* src, std::uint8_t* dst, int from, int to,
                   const TPassTables& t) {
  src += 3 * static_cast<std::int64_t>(from);
  dst += 3 * static_cast<std::int64_t>(from);
  const std::uint8_t* gammaRows = kGamma ? t.gamma->front().data() : nullptr;
  for (int x = from; x < to; ++x, src += 3, dst += 3) {
    std::uint8_t bgr[3] = {src[0], src[1], src[2]};
    if constexpr (kBackground) {
      const std::uint8_t others = std::max(bgr[t.otherChannel1], bgr[t.otherChannel2]);
      bgr[t.backgroundChannel] = (*t.background)[others][bgr[t.backgroundChannel]];
    }
    const std::uint8_t b = t.curves.blue[bgr[0]];
    const std::uint8_t g = t.curves.green[bgr[1]];
    const std::uint8_t r = t.curves.red[bgr[2]];
    if constexpr (kGamma) {
      const std::uint8_t* row = gammaRows + 256 * Max3u(r, g, b);
      dst[0] = row[b];
      dst[1] = row[g];
      dst[2] = row[r];
    } else {
      dst[0] = b;
      dst[1] = g;
      dst[2] = r;
    }
  }
}

using TPixelKernel = void (*)(const std::uint8_t*, std::uint8_t*, int, int, const TPassTables&);

TPixelKernel ChooseKernel(bool background, bool gamma) {
  if (background) return gamma ? CorrectPixels<true, true> : CorrectPixels<true, false>;
  return gamma ? CorrectPixels<false, true> : CorrectPixels<false, false>;
}

}  // namespace

bool CorrectImage(const TDibImage& source, TDibImage& dest, const TCorrectionParams& params,
                  const TProgressCallback& progress) {
  const TBitmapInfoHeader& header = *source.Header;
  assert(header.biBitCount == 24 && dest.Header->biBitCount == 24);
  assert(dest.Header->biWidth == header.biWidth && dest.Header->biHeight == header.biHeight);
  TPassTables tables;
  tables.curves = FoldCurves(params.Luts);
  if (params.GammaOn) {
    tables.gamma = std::make_unique<TScaledLevels>();
    BuildScaledLevels(params.GammaRatio, *tables.gamma);
  }
  if (params.BackgroundOn) {
    assert(params.BackgroundChannel >= 1 && params.BackgroundChannel <= 3);
    tables.background = std::make_unique<TScaledLevels>();
    BuildScaledLevels(params.BackgroundTable, *tables.background);
    const int c = std::clamp(params.BackgroundChannel, 1, 3) - 1;
    tables.backgroundChannel = c;
    tables.otherChannel1 = (c + 1) % 3;
    tables.otherChannel2 = (c + 2) % 3;
  }
  const bool masked = params.UseMask && params.Mask.Rows != nullptr;
  assert(!masked || (params.Mask.Width == header.biWidth && params.Mask.Height == header.biHeight));
  const TPixelKernel kernel = ChooseKernel(params.BackgroundOn, params.GammaOn);
  const int width = header.biWidth;
  const int height = header.biHeight;
  // Every row is corrected alone, so the rows may go to several threads.
  return RunRows(height, ThreadsForPixels(static_cast<std::int64_t>(width) * height), [&](int y) {
    const std::uint8_t* src = source.Bits + RowOffset(header, y);
    std::uint8_t* dst = dest.Bits + RowOffset(header, y);
    ForEachMaskRun(
        masked ? params.Mask.Rows[y] : nullptr, width,
        [&](int from, int to) { kernel(src, dst, from, to, tables); },
        [&](int from, int to) { CopyRowPixels(src, dst, from, to); });
  }, progress);
}

}  // namespace velmora
