#pragma once
// Opening and saving pictures by file name: the extension chooses BMP,
// JPEG or TIFF, messages go to the user channel, and a picture read from a
// file comes upright with its metadata. The open and save commands
// of the program call these. The white and black points of an opened
// picture are the engine's (FindPicturePoints).

#include <filesystem>

#include "imaging/DibImage.h"
#include "imaging/FileProgress.h"
#include "imaging/PictureFormat.h"
#include "imaging/PictureMetadata.h"
#include "imaging/Procs.h"

namespace velmora {

struct TOpenedPicture {
  TDibImage Image;
  // What a JPEG or TIFF file carried beside the pixels.
  TPictureMetadata Metadata;
  // Pages the file holds (TIFF files may hold several; others one).
  int Pages = 1;
};

// Reads a picture (page `page`, counted from 1, of a TIFF file of
// several). A missing file shows "File %s not found." with the name as
// given, a name whose extension chooses no reader says so. True only when
// `picture` holds a picture, which the caller then owns. A JPEG or TIFF
// picture comes upright (turned as its camera orientation says) with the
// metadata of its file (of its page) and the resolution the file states.
bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture, int page = 1);

// Writes `image` in the format its extension chooses (JPEG with
// `jpegQuality`, 1..100), with `metadata` (if any) in the JPEG and TIFF
// files, added before the file replaces the target; JPEG and TIFF files
// state the resolution `metadata` keeps as long as it still holds (see
// PictureResolution.h). False when nothing was saved: a failure (shown),
// a cancel, or an extension that chooses no format.
bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      int jpegQuality, const TFileProgress& progress,
                      const TPictureMetadata* metadata = nullptr);

}  // namespace velmora
