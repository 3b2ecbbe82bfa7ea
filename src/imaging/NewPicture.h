#pragma once
// The empty 24-bit picture a reader decodes into.

#include <cstdint>

#include "imaging/DibImage.h"

namespace velmora {

// A 40-byte header block and zeroed rows (a bitmap section) for a 24-bit
// picture of this size. False (nothing allocated) when the size is not one
// the program holds (PictureLimits) or memory is short.
bool AllocatePicture(std::int64_t width, std::int64_t height, TDibImage& image);

}  // namespace velmora
