#pragma once
// Reading and writing JPEG picture files, with the program's messages.

#include <filesystem>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "imaging/JpegSegment.h"
#include "imaging/PictureResolution.h"

namespace velmora {

// On success `image` holds a 40-byte header block and a global block of
// rows (no bitmap section) with the JFIF density as its resolution. A
// failure shows "File %s read error" (or "Out of memory.") and leaves
// `image` empty; a cancel through the progress ends silently.
bool ReadJpegPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image);

// What a JPEG file states beside its pixels: the JFIF density and the
// metadata segments written after it.
struct TJpegFileMetadata {
  TJfifDensity Density;
  std::vector<TJpegSegment> Segments;
};

// Writes a 24-bit picture with `quality` (1..100), with `metadata`, or
// without it with the picture's resolution as a density in dots per
// centimetre. The file is replaced only when complete; a failure shows
// "File %s write error", a cancel nothing.
bool WriteJpegPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      int quality, const TFileProgress& progress,
                      const TJpegFileMetadata* metadata = nullptr);

// The JFIF density (dots per centimetre) for a resolution in pixels per
// metre: rounded halves to even, limited to 0..65535.
std::uint16_t PelsPerMeterToJfifDensity(std::int32_t pelsPerMeter);

}  // namespace velmora
