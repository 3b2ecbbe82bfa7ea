/*
 * Reads and writes the metadata segments of a JPEG file. ReadJpegMetadataParts walks a stream's
 * markers up to the first scan and hands each wanted segment to a SegmentCollector. The collector
 * keeps the JFIF density, Exif, XMP, extended XMP chunks, ICC profile pieces and Photoshop
 * resources. Finish then joins these into TMetadataParts and marks the ICC profile or IPTC damaged
 * when they cannot be rebuilt. JpegMetadataSegments builds the segments for writing, splitting the
 * ICC profile, extended XMP and IPTC across several segments. InsertJpegSegments rewrites a whole
 * file in memory: SOI, a leading APP0, the new segments, the old non-metadata segments, then the
 * scan data unchanged.
 */
#include "imaging/JpegMetadata.h"

#include <algorithm>
#include <string_view>

#include "imaging/XmpPackets.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The APP0, APP1, APP2 and APP13 marker codes.
constexpr std::uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp2 = 0xE2, kApp13 = 0xED;
// Each identifier includes its terminating zero bytes. The explicit length keeps them in the view,
// so they are matched and stripped with the name.
constexpr std::string_view kJfifId("JFIF\0", 5);
constexpr std::string_view kExifId("Exif\0\0", 6);
constexpr std::string_view kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::string_view kExtendedXmpId("http://ns.adobe.com/xmp/extension/\0", 35);
constexpr std::string_view kIccId("ICC_PROFILE\0", 12);
constexpr std::string_view kPhotoshopId("Photoshop 3.0\0", 14);
// A segment's length field is 16 bits and counts its own two bytes, which leaves 65533 bytes of
// payload.
constexpr std::size_t kMaxPayload = 65533;
// An extended XMP chunk starts with a 32-character GUID, then the full length and the chunk's
// offset, each 4 bytes.
constexpr std::size_t kGuidLength = 32;
// All metadata segments of one file together; a file with more is not a
// photograph's.
constexpr std::size_t kMaxCollectedBytes = 4 * kMaxMetadataBlockBytes;

// Payloads shorter than the identifier never match.
bool StartsWith(const Bytes& payload, std::string_view id) {
  return payload.size() >= id.size() && std::equal(id.begin(), id.end(), payload.begin());
}

// Bytes 01 2C give 300.
std::uint32_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// The most significant byte comes first, so 300 in 2 bytes is 01 2C.
void PutBigEndian(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// These are exactly the kinds of segment JpegMetadataSegments writes, so InsertJpegSegments drops
// the old copies. A JFIF APP0 is not among them.
bool IsMetadataSegment(std::uint8_t marker, const Bytes& payload) {
  return (marker == kApp1 && (StartsWith(payload, kExifId) || StartsWith(payload, kXmpId) ||
                              StartsWith(payload, kExtendedXmpId))) ||
         (marker == kApp2 && StartsWith(payload, kIccId)) ||
         (marker == kApp13 && StartsWith(payload, kPhotoshopId));
}

// Sequence (1-based) and Count come from the two bytes after the ICC identifier.
struct TProfilePiece {
  int Sequence;
  int Count;
  Bytes Data;
};

class SegmentCollector {
 public:
  // Only the first JFIF, Exif and XMP segments are kept; later duplicates are ignored. Every
  // extended XMP chunk and ICC piece is kept, and Photoshop resources are joined in file order.
  void Take(std::uint8_t marker, Bytes&& payload, TJpegMetadataSource& source) {
    // After "JFIF\0" come two version bytes, the unit at offset 7 and the two densities at 8 to
    // 11, so 12 bytes are needed.
    if (marker == kApp0 && StartsWith(payload, kJfifId) && payload.size() >= 12 && !jfif_) {
      jfif_ = true;
      jfifUnit_ = payload[7];
      jfifX_ = BigEndian(&payload[8], 2);
      jfifY_ = BigEndian(&payload[10], 2);
    } else if (marker == kApp1 && StartsWith(payload, kExifId) && source.Exif.empty()) {
      source.Exif.assign(payload.begin() + kExifId.size(), payload.end());
    } else if (marker == kApp1 && StartsWith(payload, kXmpId) && source.Parts.Xmp.empty()) {
      source.Parts.Xmp.assign(payload.begin() + kXmpId.size(), payload.end());
    } else if (marker == kApp1 && StartsWith(payload, kExtendedXmpId) &&
               payload.size() > kExtendedXmpId.size() + kGuidLength + 8) {
      const std::uint8_t* p = payload.data() + kExtendedXmpId.size();
      TExtendedXmpChunk chunk;
      chunk.Guid.assign(reinterpret_cast<const char*>(p), kGuidLength);
      chunk.FullLength = BigEndian(p + kGuidLength, 4);
      chunk.Offset = BigEndian(p + kGuidLength + 4, 4);
      chunk.Data.assign(reinterpret_cast<const char*>(p + kGuidLength + 8),
                        payload.size() - kExtendedXmpId.size() - kGuidLength - 8);
      source.Parts.ExtendedXmp.push_back(std::move(chunk));
    } else if (marker == kApp2 && StartsWith(payload, kIccId) &&
               payload.size() > kIccId.size() + 2) {
      profile_.push_back({payload[kIccId.size()], payload[kIccId.size() + 1],
                          Bytes(payload.begin() + kIccId.size() + 2, payload.end())});
    } else if (marker == kApp13 && StartsWith(payload, kPhotoshopId)) {
      resources_.insert(resources_.end(), payload.begin() + kPhotoshopId.size(), payload.end());
    }
  }

  // Runs once, after the last Take. The resolution comes only from JFIF. Exif resolution takes
  // precedence when the JFIF unit is 0 or the resolution is not Known().
  void Finish(TJpegMetadataSource& source) {
    TMetadataParts& parts = source.Parts;
    parts.Exif = source.Exif;
    const auto unit = jfifUnit_ == 1   ? TResolutionUnit::Inch
                      : jfifUnit_ == 2 ? TResolutionUnit::Centimeter
                                       : TResolutionUnit::None;
    if (jfif_) parts.Resolution = MakeStatedResolution(unit, {jfifX_, 1}, {jfifY_, 1});
    parts.ExifResolutionFirst =
        parts.Resolution.Unit == TResolutionUnit::None || !parts.Resolution.Known();
    JoinProfile(parts);
    // A false result discards any partial IPTC and marks it damaged.
    if (!IptcOfResources(resources_, parts.Iptc)) {
      parts.Iptc.clear();
      parts.Damaged.push_back(kPartIptc);
    }
  }

 private:
  // The pieces numbered 1 to their count, each once.
  void JoinProfile(TMetadataParts& parts) {
    // A file without ICC pieces is not marked damaged.
    if (profile_.empty()) return;
    // Sorting lets pieces stored out of order join: pieces 2 and 1 of count 2 become 1, 2. Pieces
    // 1, 1 of count 2 fail, because the second must be 2. A missing piece fails the size check,
    // and then nothing is appended to Icc.
    std::sort(profile_.begin(), profile_.end(),
              [](const auto& a, const auto& b) { return a.Sequence < b.Sequence; });
    const int count = profile_.front().Count;
    bool whole = static_cast<int>(profile_.size()) == count;
    for (std::size_t i = 0; whole && i < profile_.size(); ++i)
      whole = profile_[i].Count == count && profile_[i].Sequence == static_cast<int>(i) + 1;
    if (!whole) {
      parts.Damaged.push_back(kPartIcc);
      return;
    }
    for (const TProfilePiece& piece : profile_)
      parts.Icc.insert(parts.Icc.end(), piece.Data.begin(), piece.Data.end());
  }

  bool jfif_ = false;
  int jfifUnit_ = 0;
  std::uint32_t jfifX_ = 1, jfifY_ = 1;
  std::vector<TProfilePiece> profile_;
  Bytes resources_;
};

// Other segments are skipped without being read into memory.
bool IsWanted(int marker) {
  return marker == kApp0 || marker == kApp1 || marker == kApp2 || marker == kApp13;
}

Bytes Payload(std::string_view id, const std::uint8_t* data, std::size_t size) {
  Bytes payload(id.begin(), id.end());
  payload.insert(payload.end(), data, data + size);
  return payload;
}

void AddExtendedXmp(const TMetadataBlocks& blocks, std::vector<TJpegSegment>& segments) {
  const std::string& text = blocks.ExtendedXmp;
  for (std::size_t offset = 0; offset < text.size(); offset += kMaxJpegExtendedXmpChunk) {
    Bytes payload(kExtendedXmpId.begin(), kExtendedXmpId.end());
    payload.insert(payload.end(), blocks.ExtendedXmpGuid.begin(), blocks.ExtendedXmpGuid.end());
    PutBigEndian(payload, static_cast<std::uint32_t>(text.size()), 4);
    PutBigEndian(payload, static_cast<std::uint32_t>(offset), 4);
    const std::size_t size = std::min(kMaxJpegExtendedXmpChunk, text.size() - offset);
    payload.insert(payload.end(), text.begin() + offset, text.begin() + offset + size);
    segments.push_back({kApp1, std::move(payload)});
  }
}

void AddProfile(const Bytes& icc, std::vector<TJpegSegment>& segments) {
  // Each piece holds 65533 - 12 - 2 = 65519 bytes. A 140000-byte profile needs 3 pieces: 65519,
  // 65519 and 8962 bytes. The count byte cannot go past 255, so a larger profile is left out.
  constexpr std::size_t kPiece = kMaxPayload - kIccId.size() - 2;
  const std::size_t count = (icc.size() + kPiece - 1) / kPiece;
  if (count == 0 || count > 255) return;
  for (std::size_t i = 0; i < count; ++i) {
    Bytes payload(kIccId.begin(), kIccId.end());
    payload.push_back(static_cast<std::uint8_t>(i + 1));
    payload.push_back(static_cast<std::uint8_t>(count));
    const std::size_t size = std::min(kPiece, icc.size() - i * kPiece);
    payload.insert(payload.end(), icc.begin() + i * kPiece, icc.begin() + i * kPiece + size);
    segments.push_back({kApp2, std::move(payload)});
  }
}

// One IPTC resource, spread over as many segments as it needs.
void AddIptc(const Bytes& iptc, std::vector<TJpegSegment>& segments) {
  // The resource block is '8BIM', the resource id, an empty name padded to two bytes, a 4-byte
  // size, then the data padded to an even length.
  Bytes resources = {'8', 'B', 'I', 'M'};
  PutBigEndian(resources, kIptcResource, 2);
  PutBigEndian(resources, 0, 2);  // empty name, padded
  PutBigEndian(resources, static_cast<std::uint32_t>(iptc.size()), 4);
  resources.insert(resources.end(), iptc.begin(), iptc.end());
  if (resources.size() % 2) resources.push_back(0);
  // The reader joins APP13 payloads in order, so the block can be split at any byte, 65519 bytes
  // per segment.
  constexpr std::size_t kPiece = kMaxPayload - kPhotoshopId.size();
  for (std::size_t at = 0; at < resources.size(); at += kPiece)
    segments.push_back({kApp13, Payload(kPhotoshopId, resources.data() + at,
                                        std::min(kPiece, resources.size() - at))});
}

// Start is at the segment's 0xFF; End is just past its payload.
struct TSegmentSpan {
  std::size_t Start;
  std::size_t End;
  std::uint8_t Marker;
};

// The segments before the first scan; false when the structure breaks off.
bool SegmentsOf(const Bytes& file, std::vector<TSegmentSpan>& spans, std::size_t& scan) {
  // The walk starts after SOI. The length counts its own two bytes, so length 16 at offset 20
  // spans 20 to 38. Only reaching a start-of-scan or end-of-image marker returns true, with `scan`
  // at that marker. A non-0xFF byte, fill bytes or a short file end the walk with false.
  std::size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const std::uint8_t marker = file[at + 1];
    if (marker == 0xDA || marker == 0xD9) {
      scan = at;
      return true;
    }
    const std::size_t length = BigEndian(&file[at + 2], 2);
    if (length < 2 || at + 2 + length > file.size()) return false;
    spans.push_back({at, at + 2 + length, marker});
    at += 2 + length;
  }
  return false;
}

}  // namespace

// Returns false only when the stream does not begin with SOI. Damaged or truncated structure stops
// the walk, but what was collected is still finished and true is returned.
bool ReadJpegMetadataParts(std::istream& in, TJpegMetadataSource& source) {
  if (in.get() != 0xFF || in.get() != 0xD8) return false;
  SegmentCollector collector;
  std::size_t collected = 0;
  for (int byte = in.get(); byte == 0xFF; byte = in.get()) {
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();
    // Metadata comes before the first scan, so the walk stops at start-of-scan or end-of-image.
    if (marker == EOF || marker == 0xD9 || marker == 0xDA) break;
    // Restart markers and TEM have no length field.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    const int high = in.get(), low = in.get();
    // A length below 2 cannot even cover its own field.
    if (low == EOF || ((high << 8) | low) < 2) break;
    const std::size_t size = static_cast<std::size_t>((high << 8) | low) - 2;
    // A segment that would push the held total past kMaxCollectedBytes is skipped like an unwanted
    // one. A later, smaller segment can still be taken.
    if (!IsWanted(marker) || collected + size > kMaxCollectedBytes) {
      // A short skip means the stream ended.
      if (!in.ignore(static_cast<std::streamsize>(size)) ||
          in.gcount() != static_cast<std::streamsize>(size))
        break;
      continue;
    }
    Bytes payload(size);
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(size)))
      break;
    collected += size;
    collector.Take(static_cast<std::uint8_t>(marker), std::move(payload), source);
  }
  collector.Finish(source);
  return true;
}

// Segments go out in this order: Exif, XMP, extended XMP, ICC, IPTC. Exif too large for one
// segment is left out. Extended XMP is written only together with a main XMP packet within
// kMaxJpegXmpBytes.
std::vector<TJpegSegment> JpegMetadataSegments(const TMetadataBlocks& blocks) {
  std::vector<TJpegSegment> segments;
  if (!blocks.Exif.empty() && blocks.Exif.size() + kExifId.size() <= kMaxPayload)
    segments.push_back({kApp1, Payload(kExifId, blocks.Exif.data(), blocks.Exif.size())});
  if (!blocks.Xmp.empty() && blocks.Xmp.size() <= kMaxJpegXmpBytes) {
    segments.push_back(
        {kApp1, Payload(kXmpId, reinterpret_cast<const std::uint8_t*>(blocks.Xmp.data()),
                        blocks.Xmp.size())});
    AddExtendedXmp(blocks, segments);
  }
  if (!blocks.Icc.empty()) AddProfile(blocks.Icc, segments);
  if (!blocks.Iptc.empty()) AddIptc(blocks.Iptc, segments);
  return segments;
}

bool InsertJpegSegments(std::vector<std::uint8_t>& file,
                        const std::vector<TJpegSegment>& segments) {
  std::vector<TSegmentSpan> spans;
  std::size_t scan = 0;
  // On false the file is left untouched.
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8 || !SegmentsOf(file, spans, scan))
    return false;
  Bytes out(file.begin(), file.begin() + 2);
  std::size_t first = 0;
  // A leading APP0 is kept first, right after SOI, and the new segments follow it.
  if (!spans.empty() && spans[0].Marker == kApp0) {
    out.insert(out.end(), file.begin() + spans[0].Start, file.begin() + spans[0].End);
    first = 1;
  }
  for (const TJpegSegment& segment : segments) {
    out.push_back(0xFF);
    out.push_back(segment.Marker);
    PutBigEndian(out, static_cast<std::uint32_t>(segment.Payload.size() + 2), 2);
    out.insert(out.end(), segment.Payload.begin(), segment.Payload.end());
  }
  for (std::size_t i = first; i < spans.size(); ++i) {
    // The payload starts after the marker and the length, 4 bytes past Start.
    const Bytes payload(file.begin() + spans[i].Start + 4, file.begin() + spans[i].End);
    if (!IsMetadataSegment(spans[i].Marker, payload))
      out.insert(out.end(), file.begin() + spans[i].Start, file.begin() + spans[i].End);
  }
  // Everything from the first scan (or EOI) onward is copied unchanged.
  out.insert(out.end(), file.begin() + scan, file.end());
  file = std::move(out);
  return true;
}

}  // namespace velmora
