/*
 * Feeds the input through a scratch file to the JPEG reader with default options, and consumes
 * every picture that decodes.
 */
#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".jpg");
  TDibImage image;
  if (ReadJpegPicture(file.Path(), {}, image)) fuzz::ConsumePicture(image);
  return 0;
}
