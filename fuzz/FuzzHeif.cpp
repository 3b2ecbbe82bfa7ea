// Opening a HEIF file as the program does: the HEIF reader, then the EXIF,
// XMP and colour profile beside the picture.
//
// Seeds (corpus/fuzz_heif), all made for this target by
// velmora_make_test_pictures: small HEVC pictures of 8 and 10 bits, with
// alpha, of an odd size (a grid), an AV1 (AVIF) picture, and a phone-like
// picture with a quarter turn in its container, EXIF, XMP and a profile.

#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/PictureFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".heic");
  TOpenedPicture picture;
  if (ReadPictureFile(file.Path(), {}, picture)) fuzz::ConsumePicture(picture.Image);
  return 0;
}
