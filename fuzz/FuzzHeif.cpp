// Opening a heic file as the program does: the HEIF reader, then the
// metadata beside the picture and the camera orientation.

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
