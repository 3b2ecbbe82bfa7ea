// Writes pictures with the test files' makers, for looking at them and for
// the fuzz targets' seeds:
//   velmora_make_test_pictures seeds FOLDER
//     small PNG, WebP, HEIC and AVIF files of every kind the tests make
//     (FOLDER/fuzz_png, FOLDER/fuzz_webp, FOLDER/fuzz_heif);
//   velmora_make_test_pictures phone FILE.heic
//     a 1200 x 900 landscape with a warm cast, as a phone held upright
//     stores it: the pixels lying on their side, a quarter turn clockwise
//     in the container, and EXIF (camera, lens, date) stating another
//     orientation (3), with XMP and a colour profile.

#include <cmath>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <string>

#include "HeifSamples.h"
#include "MetadataFixtures.h"
#include "PngSamples.h"
#include "TestPictures.h"
#include "WebpSamples.h"
#include "imaging/PictureOrientation.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> PhoneExif() {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Velmora Test Phone";
  exif["Exif.Image.Model"] = "Model 7";
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(3);
  exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 19:08:09";
  exif["Exif.Photo.LensModel"] = "Test Lens 4.2mm";
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 120);
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
  return {blob.begin(), blob.end()};
}

bool WriteSeeds(const fs::path& folder) {
  const fs::path png = folder / "fuzz_png", webp = folder / "fuzz_webp",
                 heif = folder / "fuzz_heif";
  for (const fs::path& f : {png, webp, heif}) fs::create_directories(f);
  bool ok = true;
  int n = 0;
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_PALETTE,
                   PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA})
    for (int depth : {1, 2, 4, 8, 16}) {
      const bool valid =
          type == PNG_COLOR_TYPE_GRAY || (type == PNG_COLOR_TYPE_PALETTE ? depth <= 8 : depth >= 8);
      if (!valid) continue;
      const bool transparent = (type & PNG_COLOR_MASK_ALPHA) == 0 && depth != 2;
      const PngVariant v{type, depth, depth == 4 || depth == 16, transparent, 2835};
      ok = ok && WritePngVariant(png / ("seed" + std::to_string(n++) + ".png"), 9, 7, v);
    }
  n = 0;
  for (const WebpVariant& v :
       {WebpVariant{false, false}, WebpVariant{true, false}, WebpVariant{false, true},
        WebpVariant{true, true}, WebpVariant{true, true, 2}})
    ok = ok && WriteWebpVariant(webp / ("seed" + std::to_string(n++) + ".webp"), 13, 9, v);
  HeifVariant hevc, ten, alpha, av1, phone;
  ten.bitDepth = 10;
  alpha.alpha = true;
  av1.codec = heif_compression_AV1;
  phone.orientation = 6;
  phone.icc = SmallIccProfile();
  phone.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
  // The camera's metadata as Exiv2 writes it into PNG and WebP files.
  const PngVariant rgb{PNG_COLOR_TYPE_RGB, 8};
  ok = ok && WritePngVariant(png / "camera.png", 9, 7, rgb) &&
       WriteWebpVariant(webp / "camera.webp", 9, 7, WebpVariant{});
  try {
    AddCameraMetadata(png / "camera.png", 6);
    AddCameraMetadata(webp / "camera.webp", 6);
  } catch (const std::exception&) {
    ok = false;
  }
  phone.exif = PhoneExif();
  ok = ok && WriteHeifVariant(heif / "hevc.heic", 16, 16, hevc) &&
       WriteHeifVariant(heif / "grid.heic", 17, 9, hevc) &&
       WriteHeifVariant(heif / "ten.heic", 16, 16, ten) &&
       WriteHeifVariant(heif / "alpha.heic", 16, 8, alpha) &&
       WriteHeifVariant(heif / "av1.avif", 16, 16, av1) &&
       WriteHeifVariant(heif / "phone.heic", 16, 8, phone);
  return ok;
}

// A landscape: sky above, a meadow below, a sun at the upper left and a
// house at the right, all under a warm cast.
TDibImage Landscape(int width, int height) {
  TDibImage image = MakePicture(width, height).Release();
  image.Header->biXPelsPerMeter = image.Header->biYPelsPerMeter = 2835;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double fy = static_cast<double>(y) / height, fx = static_cast<double>(x) / width;
      double r, g, b;
      if (fy < 0.6) {
        r = 110 + 80 * fy, g = 160 + 60 * fy, b = 235 - 30 * fy;
      } else {
        r = 70 + 40 * fx, g = 150 - 60 * (fy - 0.6), b = 50;
      }
      if (std::hypot(fx - 0.2, fy - 0.2) < 0.08) r = 255, g = 240, b = 140;
      if (fx > 0.65 && fx < 0.85 && fy > 0.4 && fy < 0.7)
        r = 245, g = 245, b = 240;  // a white wall
      if (fx > 0.72 && fx < 0.78 && fy > 0.55 && fy < 0.7)
        r = 20, g = 20, b = 25;  // its black door
      // The warm cast of an evening.
      SetPixel(image, x, y,
               MakeRGB(static_cast<std::uint8_t>(std::min(255.0, r * 1.0 + 10)),
                       static_cast<std::uint8_t>(g * 0.9), static_cast<std::uint8_t>(b * 0.7)));
    }
  return image;
}

bool WritePhone(const fs::path& path) {
  // Stored on its side: the upright picture turned a quarter anticlockwise
  // (orientation 8), which the container's quarter turn clockwise undoes.
  TDibImage stored = Landscape(1200, 900);
  TurnUpright(stored, 8);
  HeifVariant phone;
  phone.content = &stored;
  phone.orientation = 6;
  phone.exif = PhoneExif();
  phone.xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"5\"/></rdf:RDF></x:xmpmeta>";
  phone.icc = SmallIccProfile();
  const bool ok = WriteHeifVariant(path, stored.Header->biWidth, stored.Header->biHeight, phone);
  FreeDibImage(stored);
  return ok;
}

}  // namespace
}  // namespace velmora::testing

int main(int argc, char* argv[]) {
  const std::string what = argc == 3 ? argv[1] : "";
  bool ok = false;
  if (what == "seeds")
    ok = velmora::testing::WriteSeeds(argv[2]);
  else if (what == "phone")
    ok = velmora::testing::WritePhone(argv[2]);
  else
    std::fprintf(stderr, "usage: velmora_make_test_pictures seeds FOLDER | phone FILE.heic\n");
  return ok ? 0 : 1;
}
