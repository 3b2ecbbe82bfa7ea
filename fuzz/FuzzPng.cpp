// Opening a PNG file as the program does: the PNG reader, then the metadata
// beside the picture (Exiv2) and the camera orientation.
//
// Seeds (corpus/fuzz_png), all made for this target by
// velmora_make_test_pictures: 9 x 7 pictures of every colour type and bit
// depth, interlaced and not, with transparent colours and pHYs; one with
// the camera's EXIF (orientation 6), XMP, IPTC and colour profile written
// by Exiv2; and a fuzzed file whose iTXt chunk claims 1.6 GB.

#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/PictureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".png");
  TOpenedPicture picture;
  if (ReadPictureFile(file.Path(), {}, picture)) fuzz::ConsumePicture(picture.Image);
  return 0;
}
