#pragma once
// The white and black points of a picture just opened, counted from its
// rows as a reader fills them (FindPicturePoints in Analysis.h gives the
// same for a picture in memory).

#include <array>
#include <cstdint>

#include "engine/MathProcs.h"
#include "imaging/FileProgress.h"
#include "imaging/Procs.h"

namespace velmora {

class TPicturePointCounter {
 public:
  // Counts `rows` rows of `width` 24-bit pixels, the first at `first`, the
  // next ones `stride` bytes apart (negative for rows going up in memory).
  // Every row of the picture is counted once, in any order.
  void Add(const std::uint8_t* first, int rows, int width, std::int64_t stride);

  // Per channel, the level at which 50 pixels are reached counting from the
  // dark end (black point) and from the light end (white point): the levels
  // HistogramPercentile gives for the whole picture's channel histograms. A
  // channel of fewer than 50 pixels keeps 0 and 255.
  TRGBPixel BlackPoint() const;
  TRGBPixel WhitePoint() const;

  // Counts the rows of a picture being read (TFileProgress::RowsRead).
  void WatchReading(TFileProgress& reading) {
    reading.RowsRead = [this](const std::uint8_t* first, int rows, int width, std::int64_t stride) {
      Add(first, rows, width, stride);
    };
  }

  // Takes in the counts of other rows of the same picture.
  void Merge(const TPicturePointCounter& other);

  // Counts kept per channel (blue, green, red) at the two ends. Once 50
  // pixels lie at or below a level, no pixel above it can move the black
  // point any more, so the low bar comes down to that level and only the
  // pixels under it are counted (and the same from the light end). The
  // counts under the bars are exact, which is all HistogramPercentile looks
  // at; the bars only ever move outward.
  struct TTails {
    std::array<THistogram, 3> Low{};
    std::array<THistogram, 3> High{};
    std::array<int, 3> LowBar{256, 256, 256};
    std::array<int, 3> HighBar{-1, -1, -1};
  };

 private:
  TTails tails_;
};

}  // namespace velmora
