#include <cstdint>

#include "FuzzInput.h"
#include "imaging/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::ScratchFile file(data, size, ".bmp");
  TBitmapInfoHeader header;
  ReadBmpHeader(file.Path(), header);
  TDibImage image;
  if (ReadBmpFile(file.Path(), image) == kBmpOk) {
    // Touch every row byte so that a wrong size shows under the sanitizers.
    volatile std::uint8_t sum = 0;
    const std::int64_t bytes = DibPixelBytes(*image.Header);
    for (std::int64_t i = 0; i < bytes; ++i) sum = sum + image.Bits[i];
    FreeDibImage(image);
  }
  return 0;
}
