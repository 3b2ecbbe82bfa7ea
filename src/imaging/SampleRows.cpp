/*
 * Converts library sample rows to 24-bit blue, green, red pixels through tables built once per
 * layout. One table holds every sample value scaled to 8 bits, and for 8-bit layouts with alpha
 * another holds every colour and alpha composited over white.
 */
#include "imaging/SampleRows.h"

#include <algorithm>

namespace velmora {

SampleRowConverter::SampleRowConverter(const TSampleLayout& layout) : layout_(layout) {
  // Clamping keeps the divisor at least 1 and the table at no more than 65536 entries.
  layout_.MaxValue = std::clamp<std::uint32_t>(layout_.MaxValue, 1, 65535);
  scaled_.resize(layout_.MaxValue + 1);
  for (std::uint32_t v = 0; v <= layout_.MaxValue; ++v) scaled_[v] = Scaled(v);
  if (!layout_.HasAlpha() || layout_.Wide()) return;
  overWhite_.resize(256 * 256);
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
    for (std::uint32_t color = 0; color < 256; ++color)
      overWhite_[alpha * 256 + color] = OverWhite(color, alpha);
}

std::uint8_t SampleRowConverter::Scaled(std::uint32_t value) const {
  const std::uint64_t max = layout_.MaxValue;
  // Rounds value × 255 / max to the nearest integer, so with max 65535 the value 32768 gives 128.
  return static_cast<std::uint8_t>((std::min<std::uint64_t>(value, max) * 255 + max / 2) / max);
}

std::uint8_t SampleRowConverter::OverWhite(std::uint32_t color, std::uint32_t alpha) const {
  const std::uint64_t max = layout_.MaxValue;
  const std::uint64_t a = std::min<std::uint64_t>(alpha, max);
  const std::uint64_t c = std::min<std::uint64_t>(color, max);
  // A premultiplied colour needs only white's share added: c + (max − a), capped at max.
  if (layout_.AlphaAssociated)
    return Scaled(static_cast<std::uint32_t>(std::min(c + max - a, max)));
  // Otherwise c·a + max·(max − a) is taken over max², scaled to 255 and rounded to nearest, so
  // black at alpha 128 of 255 gives 127.
  const std::uint64_t numerator = (c * a + max * (max - a)) * 255;
  const std::uint64_t denominator = max * max;
  return static_cast<std::uint8_t>((numerator + denominator / 2) / denominator);
}

template <typename Sample>
void SampleRowConverter::Convert(const Sample* samples, std::uint32_t width,
                                 std::uint8_t* bgr) const {
  const int channels = layout_.Channels;
  const bool gray = channels < 3;
  const std::uint32_t max = layout_.MaxValue;
  for (std::uint32_t x = 0; x < width; ++x, samples += channels, bgr += 3) {
    // Clamping to max keeps every index inside scaled_, which has max + 1 entries.
    const std::uint32_t red = std::min<std::uint32_t>(samples[0], max);
    const std::uint32_t green = gray ? red : std::min<std::uint32_t>(samples[1], max);
    const std::uint32_t blue = gray ? red : std::min<std::uint32_t>(samples[2], max);
    if (!layout_.HasAlpha()) {
      bgr[0] = scaled_[blue];
      bgr[1] = scaled_[green];
      bgr[2] = scaled_[red];
      continue;
    }
    const std::uint32_t alpha = samples[channels - 1];
    if (overWhite_.empty()) {
      bgr[0] = OverWhite(blue, alpha);
      bgr[1] = OverWhite(green, alpha);
      bgr[2] = OverWhite(red, alpha);
    } else {
      // The table exists only for 8-bit layouts, so colours are already at most 255, and alpha is
      // capped to pick its row.
      const std::uint8_t* row = overWhite_.data() + 256 * std::min<std::uint32_t>(alpha, 255);
      bgr[0] = row[blue];
      bgr[1] = row[green];
      bgr[2] = row[red];
    }
  }
}

void SampleRowConverter::ToBgr(const void* samples, std::uint32_t width, std::uint8_t* bgr) const {
  if (layout_.Wide())
    Convert(static_cast<const std::uint16_t*>(samples), width, bgr);
  else
    Convert(static_cast<const std::uint8_t*>(samples), width, bgr);
}

}  // namespace velmora
