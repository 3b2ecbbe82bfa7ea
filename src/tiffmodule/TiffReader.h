#pragma once
// Reading 8-bit RGB TIFF pictures (contiguous or planar samples, strips or
// tiles, any codec libtiff decodes) into bottom-up blue-green-red rows.

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/TiffModuleApi.h"

namespace velmora::tiffmodule {

// Fills the information header and `info` from the file's first picture.
// Pictures that are not 24 bits report their bit count with code 0 so
// that the program can name the depth; 24-bit ones that are not RGB give
// kTiffUnsupported.
std::int32_t ReadTiffHeader(const char* fileName, TTiffInfo& info,
                            TBitmapInfoHeader& header);

// Reads the pixels of a picture whose header `expected` came from
// ReadTiffHeader; a file that no longer matches it gives kTiffTagError.
std::int32_t ReadTiffPixels(const char* fileName, const TBitmapInfoHeader& expected,
                            std::uint8_t* bits, TTiffProgressProc progress);

}  // namespace velmora::tiffmodule
