#pragma once
// The bare libraries doing the same work as the program's picture files,
// for comparison: the program's layer should cost little on top of them.

#include <filesystem>

#include "imaging/DibImage.h"

namespace velmora::bench {

// Decodes to red-green-blue rows in one buffer; false on failure.
bool RawJpegDecode(const std::filesystem::path& path);
// Baseline, quality 90, slow integer DCT, from the picture's rows.
bool RawJpegEncode(const std::filesystem::path& path, const TDibImage& picture);
// Reads every strip of an RGB strip TIFF into one buffer.
bool RawTiffRead(const std::filesystem::path& path);
// LZW with horizontal differencing, the picture's rows as they are.
bool RawTiffWrite(const std::filesystem::path& path, const TDibImage& picture);

}  // namespace velmora::bench
