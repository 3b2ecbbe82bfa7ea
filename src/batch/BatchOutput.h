#pragma once
// Writing a result so that no reader ever sees half a file and an existing
// file is replaced only when asked: the picture is written under a hidden
// temporary name in the target's folder and then moved onto the target in
// one step (refused when the target exists and overwriting is off).

#include <filesystem>
#include <string>

#include "batch/BatchTemporaries.h"
#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "imaging/PictureMetadata.h"

namespace velmora {

inline constexpr const char* kMsgOutputExists = "%s exists (use --overwrite to replace it)";

// False when nothing was written; the program's message, or the refusal,
// is in `reason`. JPEG and TIFF results carry `metadata`.
bool WriteResultFile(const std::filesystem::path& target, const TDibImage& image, int jpegQuality,
                     bool overwrite, const TFileProgress& progress, std::string& reason,
                     const TPictureMetadata* metadata = nullptr);

}  // namespace velmora
