#pragma once
// The thumbnail a saved JPEG carries in its EXIF: the picture as it is
// saved, scaled down to fit 160 × 120 pixels with its shape kept.

#include <cstdint>
#include <vector>

#include "imaging/DibImage.h"

namespace velmora {

// A baseline JPEG of the scaled picture; empty when it cannot be made.
std::vector<std::uint8_t> MakeExifThumbnail(const TDibImage& picture);

}  // namespace velmora
