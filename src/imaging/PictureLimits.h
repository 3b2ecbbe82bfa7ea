#pragma once
// How large a picture read from a file may be. Readers refuse a header that
// asks for more pixel bytes than this before allocating anything, so that a
// few hostile bytes cannot claim gigabytes.

#include <cstdint>

namespace velmora {

// 1 GiB of rows: about 350 megapixels at 24 bits.
inline constexpr std::int64_t kDefaultMaxPictureBytes = std::int64_t{1} << 30;

std::int64_t MaxPictureBytes();
// Tests and fuzzing lower the limit; 0 or less restores the default.
void SetMaxPictureBytes(std::int64_t bytes);

// Pixel bytes of a 24-bit picture of this size, or -1 when it is not a
// picture the program holds (empty, too wide or tall, over the limit).
std::int64_t AcceptedPictureBytes(std::int64_t width, std::int64_t height);

}  // namespace velmora
