#pragma once
// Reading and writing WebP picture files with libwebp, with the program's
// messages.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "platform/SafeFile.h"

namespace velmora {

// Reads a lossy or lossless WebP picture, with or without alpha
// (composited over white), as a 24-bit picture with a bitmap section. Of an
// animation the first frame is read, and a message says so. A damaged file
// shows "File %s read error", a picture too large to hold "Out of
// memory."; a cancel ends silently. `image` is empty on failure.
bool ReadWebpPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image);

// How a WebP file is compressed: lossy with a quality of 1..100 (as for
// JPEG), or lossless.
struct TWebpEncoding {
  int Quality = 75;
  bool Lossless = false;
};

// Writes a 24-bit picture (at most 16383 pixels a side, as WebP allows).
// The file is replaced only when complete; a failure shows "File %s write
// error", a cancel nothing. `beforeRename` works on the complete temporary
// file before it replaces the target.
bool WriteWebpPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      const TWebpEncoding& encoding, const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename = {});

// Puts the colour profile `icc` (nothing when empty) into the WebP file
// `fileName`, which is rewritten. False when the file could not be.
bool AddWebpColorProfile(const std::filesystem::path& fileName,
                         const std::vector<std::uint8_t>& icc);

}  // namespace velmora
