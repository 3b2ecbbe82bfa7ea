#pragma once
// Opening and saving pictures by file name: the extension chooses BMP,
// JPEG, TIFF, PNG, WebP or (for reading) HEIF and AVIF, messages go to the
// user channel, and a picture read from a file comes upright with its
// metadata. The open and save commands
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
  // What the file carried beside the pixels (none for BMP).
  TPictureMetadata Metadata;
  // Pages the file holds (TIFF files may hold several; others one).
  int Pages = 1;
};

// How a lossy file is compressed: JPEG and lossy WebP take the quality
// (1..100); WebP is lossless instead when asked.
struct TPictureEncoding {
  // A quality alone is a lossy encoding.
  TPictureEncoding(int quality = 75, bool lossless = false)
      : Quality(quality), Lossless(lossless) {}
  int Quality;
  bool Lossless;
};

// Reads a picture (page `page`, counted from 1, of a TIFF file of
// several). A missing file shows "File %s not found." with the name as
// given, a name whose extension chooses no reader says so. True only when
// `picture` holds a picture, which the caller then owns. A picture comes
// upright with the metadata of its file (of its page) and the resolution
// the file states: JPEG, TIFF, PNG and WebP pictures turned as their camera
// orientation says, HEIF and AVIF ones as their container says (an EXIF
// orientation there is not applied again).
bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture, int page = 1);

// Writes `image` in the format its extension chooses (JPEG and WebP with
// `encoding`), with `metadata` (if any) in every format but BMP, added
// before the file replaces the target; the files state the resolution
// `metadata` keeps as long as it still holds (see PictureResolution.h).
// False when nothing was saved: a failure (shown), a cancel, or an
// extension that chooses no format.
bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      const TPictureEncoding& encoding, const TFileProgress& progress,
                      const TPictureMetadata* metadata = nullptr);

}  // namespace velmora
