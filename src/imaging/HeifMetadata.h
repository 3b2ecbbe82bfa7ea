#pragma once
// What a HEIF file (HEIC, AVIF) carries beside its pixels: the EXIF and
// XMP of its primary picture and its colour profile, read with libheif and
// kept as the metadata of every other picture is.

#include <filesystem>

#include "imaging/PictureMetadata.h"

namespace velmora {

// Fills `metadata` from the file; parts that cannot be read are left out.
// The camera orientation the EXIF states is not returned: the container's
// own rotation and mirroring, which the reader applies, are what the
// picture shows.
void ReadHeifMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata);

}  // namespace velmora
