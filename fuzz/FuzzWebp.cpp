// Opening a WebP file as the program does: the WebP reader, then the
// metadata beside the picture (Exiv2) and the camera orientation.
//
// Seeds (corpus/fuzz_webp), all made for this target by
// velmora_make_test_pictures: 13 x 9 pictures lossy and lossless, with and
// without alpha, a two-frame animation, and one with the camera's EXIF
// (orientation 6), XMP and colour profile written by Exiv2.

#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/PictureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".webp");
  TOpenedPicture picture;
  if (ReadPictureFile(file.Path(), {}, picture)) fuzz::ConsumePicture(picture.Image);
  return 0;
}
