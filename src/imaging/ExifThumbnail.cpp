/*
 * Makes the EXIF thumbnail of a 24-bit picture. MakeExifThumbnail checks the picture, chooses a
 * size that keeps its shape, and has Shrink fill a zeroed bottom-up 24-bit buffer with box
 * averages. The buffer is then compressed by TJPEGFileCompressor into a string stream, and its
 * bytes are returned; any failure returns an empty vector.
 */
#include "imaging/ExifThumbnail.h"

#include <algorithm>
#include <sstream>

#include "imaging/JpegCompressor.h"

namespace velmora {
namespace {

// The thumbnail must fit within this width and height.
constexpr std::int64_t kMaxWidth = 160;
constexpr std::int64_t kMaxHeight = 120;
constexpr int kQuality = 75;

// Each thumbnail pixel is the mean of the picture pixels it covers.
void Shrink(const TDibImage& picture, const TBitmapInfoHeader& small,
            std::vector<std::uint8_t>& bits) {
  const std::int64_t width = picture.Header->biWidth, height = picture.Header->biHeight;
  // The output rows use the small header's stride and bottom-up order, the same layout DibRow
  // reads.
  const std::int64_t stride = DibImageRowStride(small);
  for (std::int64_t ty = 0; ty < small.biHeight; ++ty) {
    // Each thumbnail row covers source rows from ty*H/h up to (ty+1)*H/h. With H = 1000 and h =
    // 120, row 0 covers rows 0 to 7 and row 1 covers rows 8 to 15. The std::max guarantees at
    // least one source row.
    const std::int64_t top = ty * height / small.biHeight;
    const std::int64_t bottom = std::max(top + 1, (ty + 1) * height / small.biHeight);
    std::uint8_t* out = bits.data() + (small.biHeight - 1 - ty) * stride;
    for (std::int64_t tx = 0; tx < small.biWidth; ++tx) {
      const std::int64_t left = tx * width / small.biWidth;
      const std::int64_t right = std::max(left + 1, (tx + 1) * width / small.biWidth);
      std::uint64_t sum[3] = {0, 0, 0};
      for (std::int64_t y = top; y < bottom; ++y) {
        const std::uint8_t* row = DibRow(picture, static_cast<int>(y));
        for (std::int64_t x = left; x < right; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += row[3 * x + c];
      }
      const std::uint64_t count = static_cast<std::uint64_t>((bottom - top) * (right - left));
      for (int c = 0; c < 3; ++c)
        out[3 * tx + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> MakeExifThumbnail(const TDibImage& picture) {
  if (!picture.Header || !picture.Bits || picture.Header->biBitCount != 24 ||
      picture.Header->biWidth <= 0 || picture.Header->biHeight <= 0)
    return {};
  const std::int64_t width = picture.Header->biWidth, height = picture.Header->biHeight;
  // The largest size within 160 × 120 of the picture's shape, never larger
  // than the picture.
  std::int64_t w = std::min(width, kMaxWidth);
  // The height is rounded to the nearest whole number. For 4000×3000, w = 160 and h = 482000/4000
  // = 120. For 3000×4000, h would be 213, which is over 120, so below h = 120 and w = 362000/4000
  // = 90.
  std::int64_t h = std::max<std::int64_t>(1, (w * height + width / 2) / width);
  if (h > kMaxHeight) {
    h = std::min(height, kMaxHeight);
    w = std::max<std::int64_t>(1, (h * width + height / 2) / height);
  }
  TBitmapInfoHeader small{};
  small.biSize = kInfoHeaderSize;
  small.biWidth = static_cast<std::int32_t>(w);
  small.biHeight = static_cast<std::int32_t>(h);
  small.biPlanes = 1;
  small.biBitCount = 24;
  small.biCompression = BI_RGB;
  // DibPixelBytes is positive here because w and h are between 1 and 160. The zero fill leaves the
  // row padding at zero.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(DibPixelBytes(small)), 0);
  Shrink(picture, small, bits);

  TJPEGFileCompressor compressor;
  compressor.Quality = kQuality;
  compressor.DensityUnit = 0;
  std::ostringstream stream;
  // A failed compression gives an empty result, like any other failure here.
  if (!compressor.Compress(stream, small, bits.data())) return {};
  const std::string text = stream.str();
  return {text.begin(), text.end()};
}

}  // namespace velmora
