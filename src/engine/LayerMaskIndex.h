#pragma once
// Fast exact membership test for a list of colour ranges.
//
// BuildLayerMask only needs to know whether some range admits a pixel; the
// first match and the order of the list do not change the mask. For a
// fixed green level the ratio R/G rises with R and B/G with B, so each
// range admits an interval of red and an interval of blue levels, and the
// brightness bounds cut a box or a box minus a corner out of the red-blue
// plane. Painting those shapes for every green level gives the answer for
// all 2^24 colours at once, at a cost that does not grow with the number
// of pixels.

#include <cstdint>
#include <vector>

#include "engine/Layers.h"

namespace velmora {

class TColorCoverage {
 public:
  explicit TColorCoverage(const std::vector<TColorRange>& ranges);

  bool Covers(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    const std::uint32_t key = (std::uint32_t{g} << 16) | (std::uint32_t{r} << 8) | b;
    return (bits_[key >> 6] >> (key & 63)) & 1;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

// The ranges that can admit a pixel, each once.
std::vector<TColorRange> DistinctUsableRanges(const std::vector<TColorRange>& ranges);

enum class TMaskSearch { kAuto, kScan, kIndexed };

// BuildLayerMask with a chosen search: kScan tests the ranges one by one,
// kIndexed goes through a TColorCoverage, kAuto picks by the amount of work.
bool BuildLayerMaskUsing(TMaskSearch search, const TDibImage& source,
                         const std::vector<TColorRange>& ranges, TBitMatrix& mask,
                         const TProgressCallback& progress, const TRect* rect);

}  // namespace velmora
