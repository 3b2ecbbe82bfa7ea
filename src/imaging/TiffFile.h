#pragma once
// Reading and writing TIFF picture files through the TIFF module, with the
// program's messages.

#include <filesystem>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "imaging/PictureResolution.h"
#include "platform/SafeFile.h"

namespace velmora {

// On success `image` holds a bitmap section with the picture of page
// `page` (counted from 1) and `pages`, when given, the number of pages of
// the file. Failures show "Error of loading TIFF.DLL.", the module's
// message, "CMYK is not supported.", "Unsupported bit depth (not 24
// bits)." or "Out of memory." and leave `image` empty; a cancel ends
// silently.
bool ReadTiffPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image, int page = 1, int* pages = nullptr);

// The pages of a TIFF file (reduced copies and masks are not pages); 0 when
// it cannot be read. Shows nothing.
int TiffPageCount(const std::filesystem::path& fileName);

// Writes a 24-bit picture stating `resolution` (Unknown: the picture's
// resolution in pixels per centimetre); the file is replaced only when
// complete. `beforeRename` works on the complete temporary file before it
// replaces the target; its failure is a write failure.
bool WriteTiffPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename = {},
                      const TStatedResolution& resolution = {});

// Replaces every pixel of a 24- or 32-bit picture by the running sum of the
// stored differences along its row (bytewise, modulo 256): TIFF files
// written with the horizontal predictor store these differences.
void UndoHorizontalPredictor(TDibImage& image);

}  // namespace velmora
