#pragma once
// Reading TIFF pictures (RGB with 8 or 16 bits per sample or floating
// point, gray, palette and bilevel pictures, with or without alpha;
// contiguous or planar samples, strips or tiles, any codec libtiff decodes,
// JPEG-compressed YCbCr and fax included; any page of a file of several)
// into bottom-up blue-green-red rows.

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/TiffModuleApi.h"

namespace velmora::tiffmodule {

// Fills the information header and `info` from the file's page `page`
// (counted from 1) and `pages` with the number of pages. Pictures the
// module reads are described as 24 bits; others report their bit count
// with code 0 so that the program can name the depth, and 24-bit ones it
// cannot read give kTiffUnsupported. A page the file does not hold gives
// kTiffTagError.
std::int32_t ReadTiffHeader(const char* fileName, int page, TTiffInfo& info,
                            TBitmapInfoHeader& header, std::int32_t& pages);

// Reads the pixels of a page whose header `expected` came from
// ReadTiffHeader; a file that no longer matches it gives kTiffTagError.
std::int32_t ReadTiffPixels(const char* fileName, int page, const TBitmapInfoHeader& expected,
                            std::uint8_t* bits, TTiffProgressProc progress);

}  // namespace velmora::tiffmodule
