/*
 * Turns a 24-bit picture upright by making a new picture of the turned size and filling it pixel
 * by pixel. For each target pixel, StoredPixel maps its place as the viewer sees it back to the
 * stored pixel. The source is then freed and replaced by the new picture. When allocation fails,
 * the image stays as it was.
 */
#include "imaging/PictureOrientation.h"

#include <cstring>
#include <utility>

namespace velmora {
namespace {

// Orientations 5 to 8 turn a quarter, so width and height trade places.
bool SwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

// Stored pixel (x, y) that the viewer sees at (column, row) of the upright
// picture; width and height are those of the stored picture.
std::pair<int, int> StoredPixel(int orientation, int column, int row, int width, int height) {
  // Example, orientation 6 on a stored picture 4 wide and 3 high (upright, 3 by 4): viewer (column
  // 0, row 0) reads stored (0, 3 - 1 - 0) = (0, 2).
  switch (orientation) {
    case 2: return {width - 1 - column, row};
    case 3: return {width - 1 - column, height - 1 - row};
    case 4: return {column, height - 1 - row};
    case 5: return {row, column};
    case 6: return {row, height - 1 - column};
    case 7: return {width - 1 - row, height - 1 - column};
    case 8: return {width - 1 - row, column};
    default: return {column, row};
  }
}

bool MakeTurnedPicture(const TDibImage& image, int orientation, TDibImage& turned) {
  turned.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  if (!turned.Header) return false;
  std::memcpy(turned.Header, image.Header, kInfoHeaderSize);
  // Cleared, not copied, since the source's values describe the old picture, whose size no longer
  // fits after a quarter turn.
  turned.Header->biClrUsed = 0;
  turned.Header->biSizeImage = 0;
  if (SwapsAxes(orientation)) {
    std::swap(turned.Header->biWidth, turned.Header->biHeight);
    // The densities swap with the axes, so each pixel axis keeps its own resolution.
    std::swap(turned.Header->biXPelsPerMeter, turned.Header->biYPelsPerMeter);
  }
  if (AllocateDibSection(turned)) return true;
  FreeDibImage(turned);
  return false;
}

}  // namespace

bool TurnUpright(TDibImage& image, int orientation) {
  if (orientation < 2 || orientation > 8 || !image.Header || image.Header->biBitCount != 24)
    return true;
  TDibImage turned;
  if (!MakeTurnedPicture(image, orientation, turned)) return false;
  const int width = image.Header->biWidth;
  const int height = image.Header->biHeight;
  const int rows = turned.Header->biHeight;
  const int columns = turned.Header->biWidth;
  const std::int64_t fromStride = DibImageRowStride(*image.Header);
  for (int row = 0; row < rows; ++row) {
    std::uint8_t* to = DibRow(turned, row);
    for (int column = 0; column < columns; ++column, to += 3) {
      const auto [x, y] = StoredPixel(orientation, column, row, width, height);
      // Stored row y sits height - 1 - y strides into the bottom-up buffer; x advances 3 bytes per
      // pixel.
      std::memcpy(to, image.Bits + (height - 1 - y) * fromStride + 3 * x, 3);
    }
  }
  FreeDibImage(image);
  image = turned;
  return true;
}

}  // namespace velmora
