/*
 * Turns the raw parts a container reader hands over into the checked picture metadata record.
 * DecodeMetadataParts resets the record and starts its dropped list from the reader's damaged
 * parts. It then reads EXIF, XMP, IPTC and the ICC profile each on its own, so a failing part is
 * cleared and named while the others stay. Resolution and orientation are finally chosen between
 * what the container states and what EXIF holds.
 */
#include "imaging/MetadataParts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>

#include "imaging/ExifEntries.h"
#include "imaging/XmpPackets.h"

namespace velmora {
namespace {

constexpr std::size_t kIccHeaderBytes = 128;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct TExifFindings {
  int Orientation = kOrientationUpright;
  TStatedResolution Resolution;
};

bool DecodeExif(std::span<const std::uint8_t> block, TPictureMetadata& metadata,
                TExifFindings& findings) {
  // The library takes the length as a 32-bit count, so a longer block is refused before the cast.
  if (block.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  Exiv2::ExifData exif;
  const Exiv2::ByteOrder order =
      Exiv2::ExifParser::decode(exif, block.data(), static_cast<std::uint32_t>(block.size()));
  if (order == Exiv2::invalidByteOrder || exif.empty()) return false;
  // Orientation, resolution and the thumbnail flag are read before KeepPhotographEntries trims the
  // entries.
  findings.Orientation = ExifOrientation(exif);
  findings.Resolution = ExifResolution(exif);
  metadata.HadThumbnail = HasExifThumbnail(exif);
  KeepPhotographEntries(exif);
  // If nothing is left after trimming, the part still counts as read: it is not listed as dropped,
  // and metadata.Exif stays empty.
  if (exif.empty()) return true;
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, order, exif);
  if (blob.size() > kMaxMetadataBlockBytes) return false;
  metadata.Exif.assign(blob.begin(), blob.end());
  return true;
}

bool DecodeIptc(const std::vector<std::uint8_t>& datasets, TPictureMetadata& metadata) {
  if (datasets.size() > kMaxMetadataBlockBytes) return false;
  Exiv2::IptcData iptc;
  if (Exiv2::IptcParser::decode(iptc, datasets.data(),
                                static_cast<std::uint32_t>(datasets.size())) != 0 ||
      iptc.empty())
    return false;
  const Exiv2::DataBuf buffer = Exiv2::IptcParser::encode(iptc);
  if (buffer.size_ <= 0) return false;
  metadata.Iptc.assign(buffer.pData_, buffer.pData_ + buffer.size_);
  return true;
}

// A profile is kept when its header carries the signature and states its
// size: all of the block, or all but padding of zero bytes after it.
bool TakeProfile(const std::vector<std::uint8_t>& block, TPictureMetadata& metadata) {
  if (block.size() < kIccHeaderBytes || block.size() > kMaxMetadataBlockBytes) return false;
  const std::uint32_t size = BigEndian32(block.data());
  // For example, a 1000-byte block stating 996 bytes is kept as 996 bytes only when its last four
  // bytes are zero.
  if (size < kIccHeaderBytes || size > block.size() ||
      std::memcmp(block.data() + 36, "acsp", 4) != 0 ||
      !std::all_of(block.begin() + size, block.end(), [](std::uint8_t b) { return b == 0; }))
    return false;
  metadata.Icc.assign(block.begin(), block.begin() + size);
  return true;
}

// The standard packet, and the extension it names when that is complete
// and well-formed.
void DecodeXmp(const TMetadataParts& parts, TPictureMetadata& metadata) {
  std::string packet = parts.Xmp;
  // Trailing NULs, spaces and newlines are cut so that the check sees the packet itself.
  while (!packet.empty() &&
         (packet.back() == '\0' || packet.back() == ' ' || packet.back() == '\n'))
    packet.pop_back();
  std::string guid;
  if (!TryMetadataPart([&] { return IsXmpPacket(packet, &guid); })) {
    metadata.Dropped.push_back(kPartXmp);
    return;
  }
  metadata.Xmp = packet;
  if (guid.empty()) return;
  TExtendedXmpJoin joined = JoinExtendedXmp(parts.ExtendedXmp, guid);
  // Only an extension that was found but is incomplete or not well-formed is listed as dropped;
  // the standard packet is kept either way.
  if (joined.Found &&
      !(joined.Complete && TryMetadataPart([&] { return IsXmpPacket(joined.Text); })))
    metadata.Dropped.push_back(kPartExtendedXmp);
  else
    metadata.ExtendedXmp = std::move(joined.Text);
}

}  // namespace

bool IptcDecodes(const std::vector<std::uint8_t>& datasets) {
  PrepareMetadataLibrary();
  TPictureMetadata scratch;
  // The scratch record keeps the check from touching any caller's metadata.
  return TryMetadataPart([&] { return DecodeIptc(datasets, scratch); });
}

bool IptcOfResources(const std::vector<std::uint8_t>& resources, std::vector<std::uint8_t>& iptc) {
  std::size_t at = 0;
  // Twelve bytes is the smallest resource: signature 4, id 2, empty padded name 2, size 4. An
  // unknown signature ends the walk quietly with true.
  while (at + 12 <= resources.size()) {
    const std::string_view signature(reinterpret_cast<const char*>(&resources[at]), 4);
    if (signature != "8BIM" && signature != "PHUT" && signature != "AgHg" && signature != "DCSR")
      break;
    const auto id = static_cast<std::uint16_t>(resources[at + 4] << 8 | resources[at + 5]);
    at += 6;
    // The length byte plus the name, rounded up to even: length 0 takes 2 bytes, length 4 takes 6.
    at += (resources[at] + 2) & ~std::size_t{1};  // Pascal name, padded to even
    // A resource cut short makes the result false only when it is the IPTC one.
    if (at + 4 > resources.size()) return id != kIptcResource;
    const std::uint32_t size = BigEndian32(&resources[at]);
    at += 4;
    if (size > resources.size() - at) return id != kIptcResource;
    if (id == kIptcResource)
      iptc.insert(iptc.end(), resources.begin() + at, resources.begin() + at + size);
    // Data of odd size is followed by one padding byte.
    at += size + (size & 1);
  }
  return true;
}

void PrepareMetadataLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    RegisterXmpNamespaces();
  });
}

int DecodeMetadataParts(const TMetadataParts& parts, TPictureMetadata& metadata) {
  PrepareMetadataLibrary();
  metadata = TPictureMetadata{};
  metadata.Dropped = parts.Damaged;
  TExifFindings exif;
  if (!parts.Exif.empty() &&
      !TryMetadataPart([&] { return DecodeExif(parts.Exif, metadata, exif); })) {
    // DecodeExif may have set the thumbnail flag and the findings before failing, so both are
    // reset and orientation falls back to upright.
    metadata.Exif.clear();
    metadata.HadThumbnail = false;
    exif = TExifFindings{};
    metadata.Dropped.push_back(kPartExif);
  }
  if (!parts.Xmp.empty()) DecodeXmp(parts, metadata);
  if (!parts.Iptc.empty() && !TryMetadataPart([&] { return DecodeIptc(parts.Iptc, metadata); })) {
    metadata.Iptc.clear();
    metadata.Dropped.push_back(kPartIptc);
  }
  if (!parts.Icc.empty() && !TakeProfile(parts.Icc, metadata)) metadata.Dropped.push_back(kPartIcc);
  // EXIF resolution wins only when the container asks for it and EXIF states one; otherwise the
  // container's is used, even when Unknown.
  metadata.Resolution =
      parts.ExifResolutionFirst && exif.Resolution.Known() ? exif.Resolution : parts.Resolution;
  // A valid orientation tag from the container goes before EXIF's.
  if (parts.Orientation >= 1 && parts.Orientation <= 8) return parts.Orientation;
  return exif.Orientation;
}

}  // namespace velmora
