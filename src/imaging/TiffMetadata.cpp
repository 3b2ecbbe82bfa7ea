/*
 * Walks the directory chain of a classic TIFF or BigTIFF file held in memory to find one page's
 * directory, then copies that directory's metadata tags out as raw blocks. TiffBytes does every
 * bounded read in the file's byte order. FindPage counts page directories while guarding against
 * loops and oversized chains. The Take functions fill TMetadataParts and mark as damaged any part
 * whose data lies outside the file. EmbedExiv2Metadata goes the other way, writing blocks into an
 * image through Exiv2.
 */
#include "imaging/TiffMetadata.h"

#include <set>

#include "imaging/JpegMetadata.h"

namespace velmora {
namespace {

// Bound on the number of distinct directories visited; the walk stops when the set of seen offsets
// reaches this size.
constexpr int kMaxDirectories = 65536;
// The largest count that a classic directory's 2-byte field can hold. Larger BigTIFF counts are
// refused.
constexpr std::uint64_t kMaxEntries = 65535;
// Entries read in all directories of a file together: directories may
// overlap, and a hostile file could otherwise make the walk quadratic.
constexpr std::uint64_t kMaxEntriesInAll = std::uint64_t{1} << 20;

enum : std::uint16_t {
  kTagNewSubfileType = 0x00FE,
  kTagSubfileType = 0x00FF,
  kTagOrientation = 0x0112,
  kTagXResolution = 0x011A,
  kTagYResolution = 0x011B,
  kTagResolutionUnit = 0x0128,
  kTagXmp = 0x02BC,
  kTagIptc = 0x83BB,
  kTagPhotoshop = 0x8649,
  kTagIcc = 0x8773,
};

struct TEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Type = 0;
  std::uint64_t Count = 0;
  std::uint64_t At = 0;     // where the values lie in the file
  std::uint64_t Bytes = 0;  // 0 for a type of unknown size
};

// Byte sizes of the TIFF field types. Unknown types get 0, and their entries then get no value
// position.
int TypeSize(std::uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
      return 8;
    default:
      return 0;
  }
}

// Classic TIFF or BigTIFF, either byte order; every read checked against
// the end of the file.
class TiffBytes {
 public:
  TiffBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool ReadHeader(std::uint64_t& firstDirectory) {
    if (size_ < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I')
      little_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M')
      little_ = false;
    else
      return false;
    // Number already reads in the byte order chosen just above.
    const std::uint64_t version = Number(2, 2);
    // Classic TIFF has version 42 and a 4-byte offset of the first directory at byte 4.
    if (version == 42) return Get(4, 4, firstDirectory);
    // BigTIFF has version 43, an offset size of 8 and a zero reserved field, followed by an 8-byte
    // offset at byte 8.
    big_ = version == 43 && Number(4, 2) == 8 && Number(6, 2) == 0;
    return big_ && Get(8, 8, firstDirectory);
  }

  bool Big() const { return big_; }
  bool Little() const { return little_; }

  bool Get(std::uint64_t at, int bytes, std::uint64_t& value) const {
    // The tests come in this order so that size_ - at cannot wrap below zero.
    if (at > size_ || static_cast<std::uint64_t>(bytes) > size_ - at) return false;
    value = Number(at, bytes);
    return true;
  }

  bool Contains(std::uint64_t at, std::uint64_t bytes) const {
    return at <= size_ && bytes <= size_ - at;
  }

  // One directory's entries and the offset of the next; false when it does
  // not lie in the file.
  bool ReadDirectory(std::uint64_t at, std::vector<TEntry>& entries, std::uint64_t& next) const {
    const int countBytes = big_ ? 8 : 2, offsetBytes = big_ ? 8 : 4;
    const std::uint64_t entryBytes = big_ ? 20 : 12;
    std::uint64_t count = 0;
    if (!Get(at, countBytes, count) || count > kMaxEntries) return false;
    const std::uint64_t first = at + countBytes;
    // count is at most 65535, so the product cannot overflow. This single check covers every entry
    // read below and the next-directory offset.
    if (!Contains(first, count * entryBytes + offsetBytes)) return false;
    entries.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t e = first + i * entryBytes;
      TEntry entry;
      entry.Tag = static_cast<std::uint16_t>(Number(e, 2));
      entry.Type = static_cast<std::uint16_t>(Number(e + 2, 2));
      entry.Count = Number(e + 4, big_ ? 8 : 4);
      const std::uint64_t field = e + (big_ ? 12 : 8);
      const int size = TypeSize(entry.Type);
      // Capping Count at 2^40 keeps Count * size within 64 bits. Entries of unknown type, or with
      // larger counts, keep Bytes 0 and At 0.
      if (size > 0 && entry.Count <= (std::uint64_t{1} << 40)) {
        entry.Bytes = entry.Count * size;
        // Values that fit in the offset field lie in the field itself. In a classic file, a SHORT
        // with count 2 (4 bytes) is stored inline, while a SHORT with count 3 (6 bytes) is pointed
        // to.
        entry.At = entry.Bytes <= static_cast<std::uint64_t>(offsetBytes)
                       ? field
                       : Number(field, offsetBytes);
      }
      entries.push_back(entry);
    }
    next = Number(first + count * entryBytes, offsetBytes);
    return true;
  }

  // The first value of an integer entry.
  bool Integer(const TEntry& entry, std::uint64_t& value) const {
    const int size = TypeSize(entry.Type);
    // Accepts BYTE, SHORT, LONG and LONG8 only; Get checks that the first value lies in the file.
    const bool integer = entry.Type == 1 || entry.Type == 3 || entry.Type == 4 || entry.Type == 16;
    return integer && entry.Count >= 1 && Get(entry.At, size, value);
  }

  bool Rational(const TEntry& entry, TRational& value) const {
    std::uint64_t numerator = 0, denominator = 0;
    // A RATIONAL gives its first numerator and denominator. Any integer type is also accepted, as
    // that value over 1, when it fits in 32 bits.
    if (entry.Type == 5 && entry.Count >= 1 && Get(entry.At, 4, numerator) &&
        Get(entry.At + 4, 4, denominator)) {
      value = {static_cast<std::uint32_t>(numerator), static_cast<std::uint32_t>(denominator)};
      return true;
    }
    if (!Integer(entry, numerator) || numerator > 0xFFFFFFFF) return false;
    value = {static_cast<std::uint32_t>(numerator), 1};
    return true;
  }

  bool Block(const TEntry& entry, std::vector<std::uint8_t>& out) const {
    // Bytes 0 covers unknown types and empty entries. The limit keeps a huge count from copying a
    // huge block.
    if (entry.Bytes == 0 || entry.Bytes > kMaxMetadataBlockBytes ||
        !Contains(entry.At, entry.Bytes))
      return false;
    out.assign(data_ + entry.At, data_ + entry.At + entry.Bytes);
    return true;
  }

 private:
  std::uint64_t Number(std::uint64_t at, int bytes) const {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      // Big-endian bytes are read as they stand; little-endian bytes are read from the last one.
      // So the bytes 2A 00 give 42 in a little-endian file.
      const std::uint64_t byte = data_[at + (little_ ? bytes - 1 - i : i)];
      value = value << 8 | byte;
    }
    return value;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool little_ = true;
  bool big_ = false;
};

const TEntry* Find(const std::vector<TEntry>& entries, std::uint16_t tag) {
  for (const TEntry& entry : entries)
    if (entry.Tag == tag) return &entry;
  return nullptr;
}

// Reduced copies of a picture and transparency masks are not pages.
bool IsPage(const TiffBytes& tiff, const std::vector<TEntry>& entries) {
  std::uint64_t value = 0;
  if (const TEntry* kind = Find(entries, kTagNewSubfileType);
      kind && tiff.Integer(*kind, value) && (value & 5) != 0)
    return false;
  if (const TEntry* old = Find(entries, kTagSubfileType);
      old && tiff.Integer(*old, value) && value == 2)
    return false;
  return true;
}

// The directory of page `page`; false when there is none.
bool FindPage(const TiffBytes& tiff, std::uint64_t first, int page, std::uint64_t& at,
              std::vector<TEntry>& entries) {
  std::set<std::uint64_t> seen;
  int pages = 0;
  std::uint64_t read = 0;
  // A repeated offset or an unreadable directory ends the walk, so a chain that loops stops at its
  // first revisit.
  for (std::uint64_t offset = first; offset != 0 && seen.size() < kMaxDirectories;) {
    std::uint64_t next = 0;
    if (!seen.insert(offset).second || !tiff.ReadDirectory(offset, entries, next)) break;
    read += entries.size();
    // Too many entries in all makes the search fail outright, without falling back to the first
    // directory.
    if (read > kMaxEntriesInAll) return false;
    if (IsPage(tiff, entries) && ++pages == page) {
      at = offset;
      return true;
    }
    offset = next;
  }
  // A file of reduced copies only: its first picture is its one page.
  std::uint64_t next = 0;
  at = first;
  // When pages were counted but there were fewer than `page`, the result is false. The first
  // directory is read again so that `entries` holds it.
  return pages == 0 && page == 1 && tiff.ReadDirectory(first, entries, next);
}

void TakeResolution(const TiffBytes& tiff, const std::vector<TEntry>& entries,
                    TMetadataParts& parts) {
  const TEntry* x = Find(entries, kTagXResolution);
  const TEntry* y = Find(entries, kTagYResolution);
  const TEntry* unit = Find(entries, kTagResolutionUnit);
  TRational xValue, yValue;
  std::uint64_t unitValue = 2;  // inches when not given
  // Both axes are needed: if either is missing or is not a number, no resolution is taken.
  if (!x || !y || !tiff.Rational(*x, xValue) || !tiff.Rational(*y, yValue)) return;
  if (unit && !tiff.Integer(*unit, unitValue)) return;
  // Units other than none, inch and centimetre are dropped.
  if (unitValue < 1 || unitValue > 3) return;
  parts.Resolution = MakeStatedResolution(static_cast<TResolutionUnit>(unitValue), xValue, yValue);
}

// The IPTC tag's datasets, or those of Photoshop's resources where the tag
// is missing or cut short (some writers cut it and keep the whole datasets
// in the resources beside it).
void TakeIptc(const TiffBytes& tiff, const std::vector<TEntry>& entries, TMetadataParts& parts) {
  const TEntry* iptc = Find(entries, kTagIptc);
  const TEntry* photoshop = Find(entries, kTagPhotoshop);
  std::vector<std::uint8_t> resources, ofResources;
  // resourcesDamaged is set only when the resources block is read but yields no IPTC. A resources
  // block that lies outside the file sets nothing.
  const bool resourcesDamaged = photoshop && tiff.Block(*photoshop, resources) &&
                                !IptcOfResources(resources, ofResources);
  if (resourcesDamaged) ofResources.clear();
  const bool tagRead = iptc && tiff.Block(*iptc, parts.Iptc);
  // The tag's own data is kept when the resources give nothing or the tag decodes. Otherwise the
  // resources' datasets replace it, even when they are empty.
  if (tagRead && (ofResources.empty() || IptcDecodes(parts.Iptc))) return;
  parts.Iptc = std::move(ofResources);
  // IPTC counts as damaged only when none is left and there was a tag, or damaged resources, to
  // take it from.
  if (parts.Iptc.empty() && (iptc || resourcesDamaged)) parts.Damaged.push_back(kPartIptc);
}

// The blocks of the page's own tags; a tag whose data lies outside the
// file marks its part damaged.
void TakeBlocks(const TiffBytes& tiff, const std::vector<TEntry>& entries, TMetadataParts& parts) {
  std::vector<std::uint8_t> block;
  if (const TEntry* xmp = Find(entries, kTagXmp)) {
    if (tiff.Block(*xmp, block))
      parts.Xmp.assign(block.begin(), block.end());
    else
      parts.Damaged.push_back(kPartXmp);
  }
  if (const TEntry* icc = Find(entries, kTagIcc)) {
    if (!tiff.Block(*icc, parts.Icc)) parts.Damaged.push_back(kPartIcc);
  }
  TakeIptc(tiff, entries, parts);
}

}  // namespace

bool ReadTiffMetadataParts(std::uint8_t* data, std::size_t size, int page, TMetadataParts& parts) {
  // Reset so that a false return leaves no parts from an earlier call.
  parts = TMetadataParts{};
  TiffBytes tiff(data, size);
  std::uint64_t first = 0, at = 0;
  std::vector<TEntry> entries;
  if (page < 1 || !tiff.ReadHeader(first) || !FindPage(tiff, first, page, at, entries))
    return false;
  TakeResolution(tiff, entries, parts);
  TakeBlocks(tiff, entries, parts);
  std::uint64_t orientation = 0;
  if (const TEntry* entry = Find(entries, kTagOrientation);
      entry && tiff.Integer(*entry, orientation))
    parts.Orientation = orientation <= 8 ? static_cast<int>(orientation) : 0;
  // The metadata library reads classic TIFF only, from the first
  // directory the header names.
  if (tiff.Big()) return true;
  if (at != first)
    for (int i = 0; i < 4; ++i)
      data[4 + i] = static_cast<std::uint8_t>(at >> (8 * (tiff.Little() ? i : 3 - i)));
  // Parts.Exif refers to `data`, so `data` must outlive `parts`.
  parts.Exif = std::span<const std::uint8_t>(data, size);
  return true;
}

void EmbedExiv2Metadata(Exiv2::Image& image, const TMetadataBlocks& blocks) {
  const auto apply = [&](bool withExif) {
    // The current metadata is read before it is cleared, so that the write that follows works on
    // the file as it is.
    image.readMetadata();
    image.clearMetadata();
    // Each part goes through TryMetadataPart, so a part the library refuses is left out and the
    // rest are still written.
    if (withExif && !blocks.Exif.empty())
      TryMetadataPart([&] {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, blocks.Exif.data(),
                                  static_cast<std::uint32_t>(blocks.Exif.size()));
        image.setExifData(exif);
      });
    if (!blocks.Xmp.empty())
      TryMetadataPart([&] {
        image.setXmpPacket(blocks.Xmp);
        // The packet itself is written, rather than XMP data rebuilt from it.
        image.writeXmpFromPacket(true);
      });
    if (!blocks.Iptc.empty())
      TryMetadataPart([&] {
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode(iptc, blocks.Iptc.data(),
                                      static_cast<std::uint32_t>(blocks.Iptc.size())) == 0)
          image.setIptcData(iptc);
      });
    if (!blocks.Icc.empty())
      TryMetadataPart([&] {
        Exiv2::DataBuf profile(blocks.Icc.data(), static_cast<long>(blocks.Icc.size()));
        image.setIccProfile(profile, true);
      });
    image.writeMetadata();
  };
  try {
    // A throw anywhere, including in writeMetadata with EXIF, gets one retry without EXIF. A
    // second throw reaches the caller.
    apply(true);
  } catch (...) {
    apply(false);
  }
}

}  // namespace velmora
