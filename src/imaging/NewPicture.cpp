/*
 * Builds an empty 24-bit uncompressed picture: it checks the size first, fills a zeroed header
 * block, then asks for the bitmap section, and frees the header again if that last step fails.
 */
#include "imaging/NewPicture.h"

#include <cstring>

#include "imaging/PictureLimits.h"

namespace velmora {

bool AllocatePicture(std::int64_t width, std::int64_t height, TDibImage& image) {
  image = TDibImage{};
  // The size check runs before any allocation, so a refused size allocates nothing.
  if (AcceptedPictureBytes(width, height) < 0) return false;
  image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  if (!image.Header) return false;
  std::memset(image.Header, 0, kInfoHeaderSize);
  image.Header->biSize = kInfoHeaderSize;
  image.Header->biWidth = static_cast<std::int32_t>(width);
  image.Header->biHeight = static_cast<std::int32_t>(height);
  image.Header->biPlanes = 1;
  image.Header->biBitCount = 24;
  image.Header->biCompression = BI_RGB;
  image.Header->biSizeImage = static_cast<std::uint32_t>(DibImageSize(*image.Header));
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = kUnstatedPelsPerMeter;
  if (AllocateDibSection(image)) return true;
  // Releases the header already taken, so a false result leaves nothing allocated.
  FreeDibImage(image);
  return false;
}

}  // namespace velmora
