/*
 * Holds one byte limit for the whole process in an atomic, and checks picture sizes against it.
 */
#include "imaging/PictureLimits.h"

#include <atomic>

#include "imaging/DibImage.h"

namespace velmora {
namespace {

std::atomic<std::int64_t>& Limit() {
  static std::atomic<std::int64_t> limit{kDefaultMaxPictureBytes};
  return limit;
}

}  // namespace

std::int64_t MaxPictureBytes() { return Limit().load(); }

void SetMaxPictureBytes(std::int64_t bytes) {
  Limit().store(bytes > 0 ? bytes : kDefaultMaxPictureBytes);
}

std::int64_t AcceptedPictureBytes(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxDibDimension || height > kMaxDibDimension)
    return -1;
  // Each row is padded to 4 bytes: width 3 gives (72 + 31) / 32 * 4 = 12 bytes per row, so height
  // 2 gives 24.
  const std::int64_t bytes = (width * 24 + 31) / 32 * 4 * height;
  return bytes <= MaxPictureBytes() ? bytes : -1;
}

}  // namespace velmora
