#pragma once
// Reading and writing PNG picture files with libpng, with the program's
// messages.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "platform/SafeFile.h"

namespace velmora {

// Reads any PNG picture (1 to 16 bits, gray, palette or colour, with or
// without alpha or a transparent colour, interlaced or not) as a 24-bit
// picture with a bitmap section: wider samples rounded to 8 bits, gray
// repeated, alpha composited over white; the pHYs resolution in pixels per
// metre. A damaged file shows "File %s read error", a picture too large to
// hold "Out of memory."; a cancel ends silently. `image` is empty on
// failure.
bool ReadPngPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                    TDibImage& image);

// Writes a 24-bit picture as an 8-bit RGB PNG (lossless), with its
// resolution when it has one. The file is replaced only when complete; a
// failure shows "File %s write error", a cancel nothing. `beforeRename`
// works on the complete temporary file before it replaces the target.
bool WritePngPicture(const std::filesystem::path& fileName, const TDibImage& image,
                     const TFileProgress& progress,
                     const SafeFileWriter::TBeforeRename& beforeRename = {});

// Puts the colour profile `icc` (nothing when empty) into the PNG file
// `fileName` that the program wrote, which has none yet, as an iCCP chunk
// named "ICC Profile" right after the header. False when the file could not
// be rewritten.
bool AddPngColorProfile(const std::filesystem::path& fileName, const std::vector<std::uint8_t>& icc);

}  // namespace velmora
