// The TIFF reader with the module loaded from the folder of this program,
// as the program loads it: the pages of the file counted, the first page
// read, and the second when there is one.
//
// Seeds (corpus/fuzz_tiff) made for this target with libtiff besides the
// earlier ones: JPEG-compressed YCbCr, CCITT Group 3 (least significant
// bit first) and Group 4, floating-point RGB with the floating-point
// predictor, 16-bit and 64-bit floating-point gray, a palette whose colour
// map uses all 16 bits, and pages with a reduced copy between them.

#include <cstdint>

#include "FuzzInput.h"
#include "FuzzPictureSupport.h"
#include "imaging/TiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  fuzz::ScratchFile file(data, size, ".tif");
  TDibImage image;
  int pages = 0;
  if (ReadTiffPicture(file.Path(), {}, image, 1, &pages)) fuzz::ConsumePicture(image);
  if (pages > 1 && TiffPageCount(file.Path()) == pages &&
      ReadTiffPicture(file.Path(), {}, image, 2))
    fuzz::ConsumePicture(image);
  return 0;
}
