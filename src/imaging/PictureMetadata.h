#pragma once
// What a photograph carries beside its pixels: EXIF, XMP, IPTC and the
// colour profile. They travel as plain blocks beside the picture while the
// program works on it and go into the JPEG or TIFF files it is saved as.
//
// Metadata comes from files the user did not make: every reader here
// treats it as hostile. A part that cannot be read is left out; nothing
// here throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/DibImage.h"

namespace velmora {

struct TPictureMetadata {
  // EXIF as a TIFF-structured block (a JPEG's APP1 after "Exif\0\0"),
  // without thumbnail and without the tags that describe a file's pixel
  // storage.
  std::vector<std::uint8_t> Exif;
  // The XMP packet (XML text).
  std::string Xmp;
  // IPTC-IIM datasets.
  std::vector<std::uint8_t> Iptc;
  // An ICC colour profile whose header agrees with its size.
  std::vector<std::uint8_t> Icc;

  bool Empty() const { return Exif.empty() && Xmp.empty() && Iptc.empty() && Icc.empty(); }
};

// Camera orientation as EXIF states it: 1 upright, 2 to 8 turned or
// mirrored.
inline constexpr int kOrientationUpright = 1;

// Reads the metadata of a JPEG or TIFF file (or of such a file in memory)
// and returns the camera orientation it states (1 when none or not valid).
int ReadPictureMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata);
int ReadPictureMetadata(const std::uint8_t* data, std::size_t size, TPictureMetadata& metadata);

// Puts `metadata` into the JPEG or TIFF file `fileName` that the program
// has just written for the picture `header` describes: the pixel
// dimensions, orientation 1 and the resolution are made to match it. False
// when the file could not be rewritten (it may then be incomplete).
bool WritePictureMetadata(const std::filesystem::path& fileName, const TPictureMetadata& metadata,
                          const TBitmapInfoHeader& header);
// The same for a file held in memory; `file` is replaced by the result.
bool WritePictureMetadata(std::vector<std::uint8_t>& file, const TPictureMetadata& metadata,
                          const TBitmapInfoHeader& header);

}  // namespace velmora
