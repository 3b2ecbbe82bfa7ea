#pragma once
// Writing 24-bit pictures as RGB TIFF, LZW-compressed with horizontal
// differencing, with the resolution given, or else the picture's in pixels
// per centimetre.

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/TiffModuleApi.h"

namespace velmora::tiffmodule {

// `header` is a 24-bit bottom-up information header and `bits` its rows.
// A failed or cancelled write removes the file it began.
std::int32_t WriteTiffFile(const char* fileName, const TBitmapInfoHeader& header,
                           const std::uint8_t* bits, TTiffProgressProc progress,
                           const TTiffResolution* resolution = nullptr);

}  // namespace velmora::tiffmodule
