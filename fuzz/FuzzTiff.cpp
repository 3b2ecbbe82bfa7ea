// The TIFF reader with the module loaded from the folder of this program,
// as the program loads it.

#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/TiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".tif");
  TDibImage image;
  if (ReadTiffPicture(file.Path(), {}, image)) fuzz::ConsumePicture(image);
  return 0;
}
