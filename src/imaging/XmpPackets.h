#pragma once
// XMP packets: checking them, joining a JPEG's extended XMP, and making the
// packets a saved file holds: one for a TIFF file, and for a JPEG file a
// standard packet that fits one segment plus the extension it names
// (xmpNote:HasExtendedXMP, the MD5 of the extension).

#include <exiv2/exiv2.hpp>

#include <string>
#include <vector>

#include "imaging/MetadataParts.h"

namespace velmora {

// Well-formed XMP holding at least one property; `extensionGuid` gets the
// extension it names (empty for none).
bool IsXmpPacket(const std::string& text, std::string* extensionGuid = nullptr);

struct TExtendedXmpJoin {
  bool Found = false;     // some chunk carries the GUID
  bool Complete = false;  // the chunks make up the whole extension
  std::string Text;       // the extension when complete
};
TExtendedXmpJoin JoinExtendedXmp(const std::vector<TExtendedXmpChunk>& chunks,
                                 const std::string& guid);

// Namespaces the packets here use that the library may not know.
void RegisterXmpNamespaces();

// Largest standard packet in one JPEG segment, and the largest piece of
// the extension per segment.
inline constexpr std::size_t kMaxJpegXmpBytes = 65504;
inline constexpr std::size_t kMaxJpegExtendedXmpChunk = 65458;

struct TXmpPackets {
  std::string Standard;
  std::string Extended;  // empty for none
  std::string Guid;      // the extension's name in Standard
};

// One packet with the extension's properties merged into the standard
// ones.
std::string MergedXmpPacket(Exiv2::XmpData standard, const Exiv2::XmpData& extension);

// The packets of a JPEG file: the standard packet fits one segment; what
// does not fit (the largest properties first) goes to the extension.
TXmpPackets SplitXmpForJpeg(Exiv2::XmpData standard, Exiv2::XmpData extension);

}  // namespace velmora
