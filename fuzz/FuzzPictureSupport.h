#pragma once
// What the picture-reader fuzz targets share: a user channel that swallows
// the messages, and a picture size limit that keeps every run short.

#include <cstdint>

#include "SilentChannel.h"
#include "imaging/DibImage.h"
#include "imaging/PictureLimits.h"

namespace velmora::fuzz {

// Installs the silent channel and a 16 MB picture limit once.
inline void PreparePictureFuzzing() {
  static SilentChannel channel;
  static const bool prepared = [] {
    SetUserChannel(&channel);
    SetMaxPictureBytes(std::int64_t{16} << 20);
    return true;
  }();
  (void)prepared;
}

// Touches every row byte so that a wrong size shows under the sanitizers,
// then frees the picture.
inline void ConsumePicture(TDibImage& image) {
  volatile std::uint8_t sum = 0;
  const std::int64_t bytes = DibPixelBytes(*image.Header);
  for (std::int64_t i = 0; i < bytes; ++i) sum = sum + image.Bits[i];
  FreeDibImage(image);
}

}  // namespace velmora::fuzz
