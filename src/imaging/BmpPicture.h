#pragma once
// Reading and writing BMP picture files with the program's messages; only
// 24-bit pictures are taken.

#include <filesystem>

#include "imaging/DibImage.h"

namespace velmora {

// The message for a code of the BMP codec (kBmpNot24Bit included); empty
// for 0.
const char* BmpErrorMessage(int code);

// On success `image` holds the picture; a failure shows its message and
// leaves `image` empty.
bool ReadBmpPicture(const std::filesystem::path& fileName, TDibImage& image);

// A failure shows "Write error."; the old file stays as it was.
bool WriteBmpPicture(const std::filesystem::path& fileName, const TDibImage& image);

}  // namespace velmora
