#pragma once
// JPEG metadata segments written byte by byte, sound or damaged, to put in
// front of a sound JPEG: the tests build the files a broken camera, editor
// or transfer leaves, without any library that would refuse to write them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MetadataFixtures.h"

namespace velmora::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// All bytes of a literal that holds zero bytes, without its terminator.
template <std::size_t N>
Bytes Literal(const char (&text)[N]) {
  return BytesOf(std::string(text, N - 1));
}

inline Bytes Segment(std::uint8_t marker, const Bytes& payload) {
  const std::size_t length = payload.size() + 2;
  Bytes bytes = {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length)};
  return bytes + payload;
}

inline void PutLittle(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutBig(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An IFD entry: tag, type, count and the 4-byte value (or offset).
using Entry = std::array<std::uint32_t, 4>;

// A little-endian TIFF structure: IFD0 at offset 8 with `entries`, then
// `next` as the offset of the next directory, then `tail` (values that do
// not fit 4 bytes, sub-directories).
inline Bytes TiffBlock(const std::vector<Entry>& entries, std::uint32_t next,
                       const Bytes& tail = {}) {
  Bytes b = Literal("II*\0\x08\0\0\0");
  PutLittle(b, static_cast<std::uint32_t>(entries.size()), 2);
  for (const Entry& e : entries) {
    PutLittle(b, e[0], 2);
    PutLittle(b, e[1], 2);
    PutLittle(b, e[2], 4);
    PutLittle(b, e[3], 4);
  }
  PutLittle(b, next, 4);
  return b + tail;
}

// Where the tail of TiffBlock starts for `entries` entries.
inline std::uint32_t TailOffset(std::size_t entries) {
  return static_cast<std::uint32_t>(8 + 2 + 12 * entries + 4);
}

inline Bytes ExifSegment(const Bytes& tiff) { return Segment(0xE1, Literal("Exif\0\0") + tiff); }

// A sound camera EXIF: Make "Cam" and orientation 1 in IFD0.
inline Bytes SoundExif() {
  return ExifSegment(TiffBlock({{0x010F, 2, 4, 0x006D6143}, {0x0112, 3, 1, 1}}, 0));
}

inline Bytes XmpSegment(const std::string& packet) {
  return Segment(0xE1, Literal("http://ns.adobe.com/xap/1.0/\0") + BytesOf(packet));
}

inline std::string XmpPacket(const std::string& properties, const std::string& namespaces = "") {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" " +
         namespaces + ">" + properties +
         "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// XMP with the rating 4.
inline Bytes SoundXmp() { return XmpSegment(XmpPacket("<xmp:Rating>4</xmp:Rating>")); }

// The IPTC keyword "boats" in Photoshop's resources.
inline Bytes IptcSegment(const Bytes& datasets) {
  Bytes resources = Literal("8BIM\x04\x04\0\0");
  PutBig(resources, static_cast<std::uint32_t>(datasets.size()), 4);
  resources = resources + datasets;
  if (resources.size() % 2) resources.push_back(0);
  return Segment(0xED, Literal("Photoshop 3.0\0") + resources);
}
inline Bytes SoundIptc() { return IptcSegment(Literal("\x1C\x02\x19\0\x05") + BytesOf("boats")); }

inline Bytes IccSegment(const Bytes& piece, int sequence, int count) {
  return Segment(0xE2,
                 Literal("ICC_PROFILE\0") +
                     Bytes{static_cast<std::uint8_t>(sequence), static_cast<std::uint8_t>(count)} +
                     piece);
}
inline Bytes SoundIcc() { return IccSegment(SmallIccProfile(), 1, 1); }

// `segments` put right after the start of the JPEG file `jpeg`.
inline Bytes WithSegments(Bytes jpeg, const Bytes& segments) {
  jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
  return jpeg;
}

}  // namespace velmora::testing
