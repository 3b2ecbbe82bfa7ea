#pragma once
// Reading HEIF picture files (the HEIC of phones and cameras, and AVIF)
// with libheif, with the program's messages.

#include <filesystem>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"

namespace velmora {

// Reads the primary picture of the file (a grid of tiles as one picture)
// of 8 to 16 bits, rounded to 8, with alpha composited over white, as a
// 24-bit picture with a bitmap section. The file's own rotation, mirroring
// and cropping are applied: the picture comes upright. A damaged file, or
// one whose codec is not at hand, shows "File %s read error", a picture too
// large to hold "Out of memory."; a cancel ends silently. `image` is empty
// on failure.
bool ReadHeifPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image);

}  // namespace velmora
