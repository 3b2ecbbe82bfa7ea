/*
 * Checks, joins and splits XMP packets through Exiv2's parser. JoinExtendedXmp rebuilds a JPEG's
 * extended XMP from the chunks that share one GUID, and MergedXmpPacket folds an extension back
 * into one packet. SplitXmpForJpeg goes the other way: it moves whole properties, largest first,
 * out of the standard packet until it fits one segment. It then names the extension by the MD5 hex
 * of its encoded text. RegisterXmpNamespaces registers the xmpNote prefix that the extension key
 * uses.
 */
#include "imaging/XmpPackets.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "imaging/Md5.h"

namespace velmora {
namespace {

constexpr const char* kExtensionKey = "Xmp.xmpNote.HasExtendedXMP";
// An MD5 in hex has 32 digits, and IsGuid accepts only 32 hex digits, so any other value counts as
// no extension.
constexpr std::size_t kGuidLength = 32;

bool IsGuid(const std::string& text) {
  return text.size() == kGuidLength &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// An empty set or a failed encode gives an empty string, which callers take as no packet. Without
// the wrapper, the packet lacks the xpacket header.
std::string Encode(const Exiv2::XmpData& xmp, bool wrapper) {
  std::string packet;
  if (xmp.empty()) return packet;
  unsigned flags = Exiv2::XmpParser::useCompactFormat;
  if (!wrapper) flags |= Exiv2::XmpParser::omitPacketWrapper;
  if (Exiv2::XmpParser::encode(packet, xmp, flags) != 0) packet.clear();
  return packet;
}

void EraseKey(Exiv2::XmpData& xmp, const char* key) {
  const auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it != xmp.end()) xmp.erase(it);
}

// "Xmp.ns.Name" of "Xmp.ns.Name[2]/ns:Field": the property a datum
// belongs to, which moves as a whole.
std::string TopProperty(const std::string& key) {
  // The name starts after the first dot past "Xmp." (index 4). For "Xmp.dc.subject[1]" this finds
  // the dot at 6 and then '[' at 14, which gives "Xmp.dc.subject".
  const std::size_t name = key.find('.', 4);
  const std::size_t end = key.find_first_of("[/", name == std::string::npos ? 0 : name);
  return key.substr(0, end);
}

// Moves the largest property from `standard` to `extension`; false when
// none is left to move.
bool MoveLargestProperty(Exiv2::XmpData& standard, Exiv2::XmpData& extension) {
  // Sizes are key plus value text summed per top property, so a property's array items and fields
  // move together; the HasExtendedXMP marker is never moved.
  std::map<std::string, std::size_t> sizes;
  for (const Exiv2::Xmpdatum& datum : standard)
    if (datum.key() != kExtensionKey)
      sizes[TopProperty(datum.key())] += datum.key().size() + datum.toString().size();
  if (sizes.empty()) return false;
  const std::string largest =
      std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  for (auto it = standard.begin(); it != standard.end();) {
    if (TopProperty(it->key()) != largest) {
      ++it;
      continue;
    }
    extension.add(*it);
    it = standard.erase(it);
  }
  return true;
}

}  // namespace

void RegisterXmpNamespaces() {
  Exiv2::XmpProperties::registerNs("http://ns.adobe.com/xmp/note/", "xmpNote");
}

bool IsXmpPacket(const std::string& text, std::string* extensionGuid) {
  if (text.empty() || text.size() > kMaxMetadataBlockBytes) return false;
  Exiv2::XmpData xmp;
  if (Exiv2::XmpParser::decode(xmp, text) != 0 || xmp.empty()) return false;
  if (extensionGuid) {
    const auto it = xmp.findKey(Exiv2::XmpKey(kExtensionKey));
    const std::string guid = it == xmp.end() ? std::string() : it->toString();
    *extensionGuid = IsGuid(guid) ? guid : std::string();
  }
  return true;
}

TExtendedXmpJoin JoinExtendedXmp(const std::vector<TExtendedXmpChunk>& chunks,
                                 const std::string& guid) {
  std::vector<const TExtendedXmpChunk*> mine;
  for (const TExtendedXmpChunk& chunk : chunks)
    if (chunk.Guid == guid) mine.push_back(&chunk);
  TExtendedXmpJoin join;
  join.Found = !mine.empty();
  if (mine.empty()) return join;
  // The first chunk's FullLength must match every other chunk's.
  const std::uint32_t length = mine.front()->FullLength;
  if (length == 0 || length > kMaxMetadataBlockBytes) return join;
  // Sorted by offset, a chunk that starts past the bytes covered so far stops the join incomplete.
  // For length 100, chunks 0..60 and 50..100 complete it, but 0..40 and 50..100 do not.
  std::sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->Offset < b->Offset; });
  std::string text(length, '\0');
  std::uint64_t covered = 0;
  for (const TExtendedXmpChunk* chunk : mine) {
    const std::uint64_t end = std::uint64_t{chunk->Offset} + chunk->Data.size();
    if (chunk->FullLength != length || end > length || chunk->Offset > covered) return join;
    std::copy(chunk->Data.begin(), chunk->Data.end(), text.begin() + chunk->Offset);
    covered = std::max(covered, end);
  }
  join.Complete = covered == length;
  if (join.Complete) join.Text = std::move(text);
  return join;
}

// On a duplicate key the standard property wins, and the marker is dropped because the result is
// one packet.
std::string MergedXmpPacket(Exiv2::XmpData standard, const Exiv2::XmpData& extension) {
  EraseKey(standard, kExtensionKey);
  for (const Exiv2::Xmpdatum& datum : extension)
    if (standard.findKey(Exiv2::XmpKey(datum.key())) == standard.end()) standard.add(datum);
  return Encode(standard, true);
}

TXmpPackets SplitXmpForJpeg(Exiv2::XmpData standard, Exiv2::XmpData extension) {
  EraseKey(standard, kExtensionKey);
  EraseKey(extension, kExtensionKey);
  TXmpPackets packets;
  packets.Standard = Encode(standard, true);
  if (extension.empty() && packets.Standard.size() <= kMaxJpegXmpBytes) return packets;
  // Measured with a name of the final length in place.
  standard[kExtensionKey] = std::string(kGuidLength, '0');
  // Each round moves one whole property; when none is left, the size check below decides.
  while (Encode(standard, true).size() > kMaxJpegXmpBytes)
    if (!MoveLargestProperty(standard, extension)) break;
  packets.Extended = Encode(extension, false);
  if (packets.Extended.empty()) {
    EraseKey(standard, kExtensionKey);
  } else {
    // An MD5 hex name has the same length as the placeholder measured above.
    packets.Guid = Md5Hex(packets.Extended);
    standard[kExtensionKey] = packets.Guid;
  }
  packets.Standard = Encode(standard, true);
  // If the standard packet still does not fit, both packets are returned empty.
  if (packets.Standard.size() > kMaxJpegXmpBytes) packets = TXmpPackets{};
  return packets;
}

}  // namespace velmora
