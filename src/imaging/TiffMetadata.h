#pragma once
// The metadata of one page of a TIFF file: its directory's own tags (XMP,
// IPTC, ICC profile, Photoshop's resources, resolution, orientation) taken
// out as raw parts, and its EXIF (the directory read as EXIF). Pages are
// the directories of full pictures, counted from 1; reduced copies and
// masks are not pages (as the TIFF module counts them).

#include <cstddef>
#include <cstdint>

#include <exiv2/exiv2.hpp>

#include "imaging/MetadataBlocks.h"
#include "imaging/MetadataParts.h"

namespace velmora {

// `data` holds the whole file and is the reader's to change: for a page
// after the first its header is pointed at the page's directory, so that
// Parts.Exif (all of `data`) reads that page. False when it is not a TIFF
// file or has no such page.
bool ReadTiffMetadataParts(std::uint8_t* data, std::size_t size, int page, TMetadataParts& parts);

// Puts the blocks into a TIFF, PNG or WebP file through the metadata
// library, in place of the metadata it had (its pixels and storage tags
// stay). A part the
// library refuses is left out; EXIF it cannot write into the file at all
// is dropped and the rest written. Throws when the file cannot be written.
void EmbedExiv2Metadata(Exiv2::Image& image, const TMetadataBlocks& blocks);

}  // namespace velmora
