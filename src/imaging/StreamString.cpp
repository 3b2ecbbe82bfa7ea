/*
 * Reads and writes little-endian integers and length-prefixed strings on standard streams. Readers
 * report failure by their return value and the stream state, and writers only by the stream state.
 * A string is stored as its byte count in a 32-bit integer followed by its bytes.
 */
#include "imaging/StreamString.h"

#include <algorithm>

namespace velmora {

bool ReadInt32(std::istream& in, std::int32_t& value) {
  unsigned char bytes[4];
  // A short read leaves value unchanged.
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
  // The bytes are joined as unsigned and then cast, so 01 00 00 80 gives 0x80000001, a negative
  // value.
  value = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(bytes[0]) |
      static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 |
      static_cast<std::uint32_t>(bytes[3]) << 24);
  return true;
}

bool ReadUInt16(std::istream& in, std::uint16_t& value) {
  unsigned char bytes[2];
  if (!in.read(reinterpret_cast<char*>(bytes), 2)) return false;
  value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  return true;
}

void WriteInt32(std::ostream& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(v & 0xFF),
                         static_cast<char>(v >> 8 & 0xFF),
                         static_cast<char>(v >> 16 & 0xFF),
                         static_cast<char>(v >> 24 & 0xFF)};
  out.write(bytes, 4);
}

void WriteUInt16(std::ostream& out, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF),
                         static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

void WriteStreamString(std::ostream& out, const std::string& s) {
  WriteInt32(out, static_cast<std::int32_t>(s.size()));
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

bool ReadStreamString(std::istream& in, std::string& s, std::int32_t maxLength) {
  s.clear();
  std::int32_t length = 0;
  // A bad length sets failbit here so that later reads from the stream fail too, and s stays
  // empty.
  if (!ReadInt32(in, length) || length < 0 || length > maxLength) {
    in.setstate(std::ios::failbit);
    return false;
  }
  // Grow in bounded chunks so that a lying length fails at the end of the
  // stream instead of allocating gigabytes first.
  constexpr std::int32_t kChunk = 1 << 16;
  while (static_cast<std::int32_t>(s.size()) < length) {
    const std::size_t done = s.size();
    const std::int32_t step =
        std::min(kChunk, length - static_cast<std::int32_t>(done));
    s.resize(done + step);
    if (!in.read(s.data() + done, step)) {
      // Partial text is dropped, and read has already set the stream's failbit.
      s.clear();
      return false;
    }
  }
  return true;
}

}  // namespace velmora
