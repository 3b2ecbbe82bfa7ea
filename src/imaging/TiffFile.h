#pragma once
// Reading and writing TIFF picture files through the TIFF module, with the
// program's messages.

#include <filesystem>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "platform/SafeFile.h"

namespace velmora {

// On success `image` holds a bitmap section with the picture. Failures
// show "Error of loading TIFF.DLL.", the module's message, "CMYK is not
// supported.", "Unsupported bit depth (not 24 bits)." or "Out of memory."
// and leave `image` empty; a cancel ends silently.
bool ReadTiffPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image);

// Writes a 24-bit picture; the file is replaced only when complete.
// `beforeRename` works on the complete temporary file before it replaces
// the target; its failure is a write failure.
bool WriteTiffPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename = {});

// Replaces every pixel of a 24- or 32-bit picture by the running sum of the
// stored differences along its row (bytewise, modulo 256): TIFF files
// written with the horizontal predictor store these differences.
void UndoHorizontalPredictor(TDibImage& image);

}  // namespace velmora
