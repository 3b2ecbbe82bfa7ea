#pragma once
// The empty 24-bit picture a reader decodes into.

#include <cstdint>

#include "imaging/DibImage.h"

namespace velmora {

// The resolution of a picture whose file states none: 72 dots per inch,
// as a JPEG file without a density opens.
inline constexpr std::int32_t kUnstatedPelsPerMeter = 2835;

// A 40-byte header block and zeroed rows (a bitmap section) for a 24-bit
// picture of this size, at kUnstatedPelsPerMeter. False (nothing
// allocated) when the size is not one the program holds (PictureLimits) or
// memory is short.
bool AllocatePicture(std::int64_t width, std::int64_t height, TDibImage& image);

}  // namespace velmora
