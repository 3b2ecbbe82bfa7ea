#pragma once
// Pictures on the panorama plane for the tests: every pixel tells which
// picture it came from and where.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "imaging/DibImage.h"
#include "panorama/PanoramaPlane.h"

namespace velmora::testing {

// Owns the pictures of a plane and the records that borrow them.
struct TestPlane {
  std::vector<DibHolder> pictures;
  TPanoramaImages images;

  // A picture placed at (x, y), whole frame, included, Index in order.
  TPanoramaImage& Add(int width, int height, int x, int y) {
    const auto tag = static_cast<std::uint8_t>(100 + pictures.size());
    pictures.emplace_back(MakeTaggedPicture(width, height, tag));
    TPanoramaImage image;
    image.Name = "p" + std::to_string(pictures.size() - 1) + ".bmp";
    image.Picture = pictures.back().Get();
    image.Position = {x, y};
    image.Frame = TRect{0, 0, width, height};
    image.Index = static_cast<int>(pictures.size() - 1);
    images.push_back(image);
    return images.back();
  }
};

inline std::uint32_t PixelAt(const TDibImage& image, int x, int y) {
  const std::uint8_t* p = DibRow(image, y) + 3 * x;
  return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// What the plane shows at plane pixel (x, y): the first included picture
// in z-order whose framed rectangle holds it, or `background`.
inline std::uint32_t ExpectedPlanePixel(const TPanoramaImages& images, int x, int y,
                                        std::uint32_t background) {
  for (const TPanoramaImage& image : images) {
    if (!image.Included) continue;
    if (RectContains(FramedRect(image), x, y))
      return PixelAt(image.Picture, x - image.Position.X, y - image.Position.Y);
  }
  return background;
}

}  // namespace velmora::testing
