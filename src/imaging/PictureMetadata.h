#pragma once
// What a photograph carries beside its pixels: EXIF, XMP, IPTC, the colour
// profile and the resolution its file states. They travel as plain blocks
// beside the picture while the program works on it and go into the JPEG or
// TIFF files it is saved as.
//
// Metadata comes from files the user did not make: every reader here
// treats it as hostile. Each part is read on its own, so that a damaged
// part is left out alone (and named in Dropped); nothing here throws.
//
// The path through this code, for any file format:
//   reading: the format's container reader takes the file apart into raw
//            parts (TMetadataParts, MetadataParts.h: JPEG segments in
//            JpegMetadata.h, TIFF tags in TiffMetadata.h), and
//            DecodeMetadataParts checks and cleans each part into this
//            record;
//   writing: PrepareMetadataBlocks (MetadataBlocks.h) makes the blocks a
//            file of the target format holds (EXIF brought up to date with
//            the saved pixels, XMP split for JPEG, the resolution to
//            state), and the format's container writer embeds them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "imaging/PictureResolution.h"

namespace velmora {

struct TPictureMetadata {
  // EXIF as a TIFF-structured block (a JPEG's APP1 after "Exif\0\0"), only
  // valid entries, without thumbnail and without the tags that describe a
  // file's pixel storage.
  std::vector<std::uint8_t> Exif;
  // The XMP packet (XML text).
  std::string Xmp;
  // The extension of a JPEG's XMP that did not fit one segment, joined
  // (XML text, without packet wrapper); empty when there is none.
  std::string ExtendedXmp;
  // IPTC-IIM datasets.
  std::vector<std::uint8_t> Iptc;
  // An ICC colour profile whose header agrees with its size.
  std::vector<std::uint8_t> Icc;
  // The resolution the file stated (Unknown for none).
  TStatedResolution Resolution;
  // The EXIF held a thumbnail: files saved from the picture get a fresh one.
  bool HadThumbnail = false;
  // Parts the file carried damaged and that were left out: "EXIF", "XMP",
  // "extended XMP", "IPTC", "ICC profile".
  std::vector<std::string> Dropped;

  // Nothing to embed (the resolution aside, which every file states).
  bool Empty() const { return Exif.empty() && Xmp.empty() && Iptc.empty() && Icc.empty(); }
};

// "photo.jpg: damaged EXIF and ICC profile left out." for the parts in
// Dropped (empty when none was dropped).
std::string DroppedPartsNote(const TPictureMetadata& metadata, const std::string& fileName);

// Camera orientation as EXIF states it: 1 upright, 2 to 8 turned or
// mirrored.
inline constexpr int kOrientationUpright = 1;

// Reads the metadata of a JPEG, TIFF, PNG or WebP file (of its page
// `page`, counted from 1, for a TIFF file of several pages), or of such a
// file in memory, and returns the camera orientation it states (1 when
// none or not valid).
int ReadPictureMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata,
                        int page = 1);
int ReadPictureMetadata(const std::uint8_t* data, std::size_t size, TPictureMetadata& metadata,
                        int page = 1);

// Puts `metadata` into the TIFF, PNG or WebP file `fileName` that the
// program has just written for `picture`: the EXIF is brought up to date
// with the picture (dimensions, orientation 1, resolution, the editor's
// name and the time).
// False when the file could not be rewritten (it may then be incomplete).
// JPEG files get their metadata while they are compressed (JpegFile.h).
bool WritePictureMetadata(const std::filesystem::path& fileName, const TPictureMetadata& metadata,
                          const TDibImage& picture);
// The same for a JPEG or TIFF file held in memory; `file` is replaced by
// the result.
bool WritePictureMetadata(std::vector<std::uint8_t>& file, const TPictureMetadata& metadata,
                          const TDibImage& picture);

}  // namespace velmora
