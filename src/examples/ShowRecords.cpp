/*
 * Converts the example header and event record between their structs and fixed-size little-endian
 * byte arrays, each field at its own offset. Encoding starts from a zeroed array, and the title
 * keeps a NUL in its last byte in both directions.
 */
#include "examples/ShowRecords.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

template <std::size_t N>
void PutInt32(std::array<std::uint8_t, N>& bytes, std::size_t at, std::int32_t value) {
  // The least significant byte goes first, so 0x01020304 at offset 4 puts 04, 03, 02, 01 into
  // bytes 4 to 7. A negative value is stored as its unsigned bit pattern.
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::size_t N>
std::int32_t GetInt32(const std::array<std::uint8_t, N>& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Reads the bytes back in the same order. The final cast turns a set top bit back into a sign,
  // so -1 (FF FF FF FF) round-trips.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

template <std::size_t N, std::size_t M>
void PutArray(std::array<std::uint8_t, N>& bytes, std::size_t at, const std::array<std::uint8_t, M>& part) {
  // Copies all M bytes of part, starting at `at`. The offsets must leave room for them inside N.
  std::copy(part.begin(), part.end(), bytes.begin() + at);
}

template <std::size_t N, std::size_t M>
void GetArray(const std::array<std::uint8_t, N>& bytes, std::size_t at, std::array<std::uint8_t, M>& part) {
  std::copy_n(bytes.begin() + at, M, part.begin());
}

// Header offsets.
constexpr std::size_t hVersion = 0, hScreenWidth = 4, hScreenHeight = 8, hReferenceWidth = 12,
                      hReferenceHeight = 16, hWindowState = 20, hReserved1 = 21, hReserved2 = 24,
                      hTitle = 28, hReserved3 = 79;
// Event offsets.
constexpr std::size_t eKind = 0, eAction = 1, eAnchor = 2, eReserved1 = 3, eX = 4, eY = 8,
                      eWindowId = 12, eScaleX = 16, eScaleY = 17, eAnchorData = 18,
                      eReserved2 = 38;

}  // namespace

std::string TShowHeader::TitleText() const {
  // strnlen stops at the first NUL but never goes past the last-but-one byte, so a title without a
  // terminator still gives at most kShowTitleSize - 1 characters.
  return std::string(Title.data(), strnlen(Title.data(), kShowTitleSize - 1));
}

void TShowHeader::SetTitle(const std::string& title) {
  // Zeroing first pads a short title with NULs. The copy is capped one byte short, so a longer
  // title is cut and the last byte stays NUL.
  Title.fill('\0');
  std::memcpy(Title.data(), title.data(), std::min<std::size_t>(title.size(), kShowTitleSize - 1));
}

TShowHeaderBytes EncodeShowHeader(const TShowHeader& h) {
  TShowHeaderBytes bytes{};
  PutInt32(bytes, hVersion, h.Version);
  PutInt32(bytes, hScreenWidth, h.ScreenWidth);
  PutInt32(bytes, hScreenHeight, h.ScreenHeight);
  PutInt32(bytes, hReferenceWidth, h.ReferenceWidth);
  PutInt32(bytes, hReferenceHeight, h.ReferenceHeight);
  bytes[hWindowState] = h.WindowState;
  PutArray(bytes, hReserved1, h.Reserved1);
  PutInt32(bytes, hReserved2, h.Reserved2);
  // The last title byte is always NUL, whatever the record holds.
  std::memcpy(bytes.data() + hTitle, h.Title.data(), kShowTitleSize - 1);
  bytes[hReserved3] = h.Reserved3;
  return bytes;
}

TShowHeader DecodeShowHeader(const TShowHeaderBytes& bytes) {
  TShowHeader h;
  h.Version = GetInt32(bytes, hVersion);
  h.ScreenWidth = GetInt32(bytes, hScreenWidth);
  h.ScreenHeight = GetInt32(bytes, hScreenHeight);
  h.ReferenceWidth = GetInt32(bytes, hReferenceWidth);
  h.ReferenceHeight = GetInt32(bytes, hReferenceHeight);
  h.WindowState = bytes[hWindowState];
  GetArray(bytes, hReserved1, h.Reserved1);
  h.Reserved2 = GetInt32(bytes, hReserved2);
  // Only the first kShowTitleSize - 1 bytes are taken and the last byte is forced to NUL, so a
  // file whose title fills the field still decodes to a terminated title.
  std::memcpy(h.Title.data(), bytes.data() + hTitle, kShowTitleSize - 1);
  h.Title[kShowTitleSize - 1] = '\0';
  h.Reserved3 = bytes[hReserved3];
  return h;
}

TShowEventBytes EncodeShowEvent(const TShowEvent& e) {
  TShowEventBytes bytes{};
  // The kind byte is written as sckEvent whatever e.Kind holds.
  bytes[eKind] = sckEvent;
  bytes[eAction] = e.Action;
  bytes[eAnchor] = e.Anchor;
  bytes[eReserved1] = e.Reserved1;
  PutInt32(bytes, eX, e.X);
  PutInt32(bytes, eY, e.Y);
  PutInt32(bytes, eWindowId, e.WindowId);
  bytes[eScaleX] = e.ScaleX;
  bytes[eScaleY] = e.ScaleY;
  PutArray(bytes, eAnchorData, e.AnchorData);
  PutArray(bytes, eReserved2, e.Reserved2);
  return bytes;
}

TShowEvent DecodeShowEvent(const TShowEventBytes& bytes) {
  TShowEvent e;
  // Kind is set to sckEvent without reading byte eKind.
  e.Kind = sckEvent;
  e.Action = bytes[eAction];
  e.Anchor = bytes[eAnchor];
  e.Reserved1 = bytes[eReserved1];
  e.X = GetInt32(bytes, eX);
  e.Y = GetInt32(bytes, eY);
  e.WindowId = GetInt32(bytes, eWindowId);
  e.ScaleX = bytes[eScaleX];
  e.ScaleY = bytes[eScaleY];
  GetArray(bytes, eAnchorData, e.AnchorData);
  GetArray(bytes, eReserved2, e.Reserved2);
  return e;
}

}  // namespace velmora
