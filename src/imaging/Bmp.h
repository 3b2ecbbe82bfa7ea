#pragma once
// Windows bitmap files: header probe, reader and writer.
//
// The reader accepts uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit files with
// the 12-byte core header or the 40-byte (or longer) information header;
// the image-file layer decides which bit depths the program takes.

#include <filesystem>
#include <system_error>

#include "imaging/DibImage.h"

namespace velmora {

enum BmpResult : int {
  kBmpOk = 0,
  kBmpStreamError = -1,   // cannot open, short read or write, unreadable sizes
  kBmpOutOfMemory = -2,   // header block or pixel rows not obtained
  kBmpNotBitmap = -3,     // does not start with "BM"
  kBmpCompressed = -4,    // compression field not 0
  kBmpNotDib = -5,        // planes field not 1
  kBmpNot24Bit = -6,      // set by callers that accept only 24 bits
};

// Reads the file header and the information header (zeroed first; fields
// the file does not reach stay 0). Codes 0, -1 (cannot open, or shorter
// than the 14-byte file header) and -3.
int ReadBmpHeader(const std::filesystem::path& fileName, TBitmapInfoHeader& header);

// Reads a whole bitmap. On success `image` holds a bottom-up picture with a
// 1064-byte header block that the caller frees; on failure it is empty.
int ReadBmpFile(const std::filesystem::path& fileName, TDibImage& image);

// Writes the picture given by its header block and rows. The file is
// replaced only once it is complete. Codes 0 or -1; on -1 `reason`, when
// given, receives the system's reason if one is known.
int WriteBmpFile(const std::filesystem::path& fileName,
                 const TBitmapInfoHeader* header, const std::uint8_t* bits,
                 std::error_code* reason = nullptr);

}  // namespace velmora
