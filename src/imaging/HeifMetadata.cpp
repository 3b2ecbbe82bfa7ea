/*
 * Reads the EXIF, XMP and ICC profile of a HEIF file's primary picture and passes them to
 * DecodeMetadataParts. ReadParts goes through the metadata blocks of the handle. It takes the
 * first EXIF block that yields a TIFF header and the first RDF/XML block, then reads the raw
 * colour profile. Any part that is empty, larger than 16 MiB or fails to read is left empty.
 */
#include "imaging/HeifMetadata.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "imaging/HeifContainer.h"
#include "imaging/MetadataParts.h"

namespace velmora {
namespace {

// Far beyond what a photograph carries; larger blocks are left out.
constexpr std::size_t kMaxPartBytes = std::size_t{16} << 20;

using TBytes = std::vector<std::uint8_t>;

TBytes MetadataBlock(const heif_image_handle* handle, heif_item_id id) {
  // A size of zero or above the limit, or a failed read, gives an empty block, which callers treat
  // as absent.
  const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
  if (size == 0 || size > kMaxPartBytes) return {};
  TBytes block(size);
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
  return block;
}

bool IsTiffHeader(const TBytes& block, std::size_t at) {
  // Eight bytes are needed from `at`, the length of a TIFF header. The first four must be one of
  // the two TIFF byte-order marks.
  return block.size() >= at + 8 && (std::memcmp(block.data() + at, "II*\0", 4) == 0 ||
                                    std::memcmp(block.data() + at, "MM\0*", 4) == 0);
}

// A HEIF EXIF item starts with the big-endian offset of the TIFF header
// after its first four bytes; some writers point at an "Exif\0\0" prefix
// instead.
TBytes ExifTiffBlock(const TBytes& item) {
  if (item.size() < 4) return {};
  const std::size_t offset =
      std::size_t{item[0]} << 24 | std::size_t{item[1]} << 16 | std::size_t{item[2]} << 8 | item[3];
  // Tried in order, and the first header found wins: the stated offset, then 6 bytes past it for
  // an "Exif\0\0" prefix, then the fixed places 4 and 10. With an offset of 0, these are 4, 10, 4
  // and 10. The block runs from the header to the end of the item.
  for (std::size_t at : {4 + offset, 4 + offset + 6, std::size_t{4}, std::size_t{10}})
    if (IsTiffHeader(item, at))
      return TBytes(item.begin() + static_cast<std::ptrdiff_t>(at), item.end());
  return {};
}

struct TParts {
  TBytes Exif;
  TBytes Xmp;
  TBytes Icc;
};

TParts ReadParts(const heif_image_handle* handle) {
  TParts parts;
  const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
  // A negative count is treated as no blocks.
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count > 0 ? count : 0));
  if (!ids.empty())
    heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
  for (heif_item_id id : ids) {
    const std::string type = heif_image_handle_get_metadata_type(handle, id);
    const std::string content = heif_image_handle_get_metadata_content_type(handle, id);
    // The emptiness test means a later EXIF block is tried when an earlier one yields no TIFF
    // header. The same holds for XMP.
    if (type == "Exif" && parts.Exif.empty()) parts.Exif = ExifTiffBlock(MetadataBlock(handle, id));
    if (type == "mime" && content == "application/rdf+xml" && parts.Xmp.empty())
      parts.Xmp = MetadataBlock(handle, id);
  }
  const std::size_t iccSize = heif_image_handle_get_raw_color_profile_size(handle);
  if (iccSize > 0 && iccSize <= kMaxPartBytes) {
    parts.Icc.resize(iccSize);
    // A profile that fails to read is dropped rather than kept half-filled.
    if (heif_image_handle_get_raw_color_profile(handle, parts.Icc.data()).code != heif_error_Ok)
      parts.Icc.clear();
  }
  return parts;
}

}  // namespace

void ReadHeifMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata) {
  // Reset first, so every early return leaves empty metadata.
  metadata = TPictureMetadata{};
  const HeifContainer container(fileName);
  if (!container.Primary()) return;
  const TParts parts = ReadParts(container.Primary());
  if (parts.Exif.empty() && parts.Xmp.empty() && parts.Icc.empty()) return;
  // Every part goes through the same checks and clean-up as those of the
  // other formats.
  TMetadataParts raw;
  // The span points into parts.Exif without copying it. This is sound because parts lives until
  // DecodeMetadataParts returns.
  raw.Exif = std::span<const std::uint8_t>(parts.Exif.data(), parts.Exif.size());
  raw.Xmp.assign(parts.Xmp.begin(), parts.Xmp.end());
  raw.Icc = parts.Icc;
  DecodeMetadataParts(raw, metadata);
}

}  // namespace velmora
