#pragma once
// The entries of EXIF that a saved file carries over: what describes the
// photograph, in valid form. Storage tags of the file it came from,
// thumbnails and other pictures go; so do entries of no TIFF type, and
// known tags whose count is wrong. A known tag stored in another type than
// its own is rewritten in its own type when its values fit, else it goes.

#include <exiv2/exiv2.hpp>

#include "imaging/PictureResolution.h"

namespace velmora {

void KeepPhotographEntries(Exiv2::ExifData& exif);

// Orientation 1 to 8 that IFD0 states; 1 when none is valid.
int ExifOrientation(const Exiv2::ExifData& exif);

// The resolution IFD0 states in inches or centimetres; Unknown otherwise.
TStatedResolution ExifResolution(const Exiv2::ExifData& exif);

// The EXIF holds a JPEG thumbnail (IFD1).
bool HasExifThumbnail(const Exiv2::ExifData& exif);

// Removes the entry `key` when there is one.
void EraseExif(Exiv2::ExifData& exif, const char* key);

}  // namespace velmora
