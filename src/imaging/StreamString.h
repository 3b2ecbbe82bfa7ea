#pragma once
// Length-prefixed strings in binary streams: a little-endian signed 32-bit
// length followed by that many single-byte characters, no terminator.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace velmora {

// Little-endian integers in binary streams. Readers return false (value
// unspecified) when the stream ends early.
bool ReadInt32(std::istream& in, std::int32_t& value);
bool ReadUInt16(std::istream& in, std::uint16_t& value);
void WriteInt32(std::ostream& out, std::int32_t value);
void WriteUInt16(std::ostream& out, std::uint16_t value);

// Writes the length and the characters; errors stay in the stream's state.
void WriteStreamString(std::ostream& out, const std::string& s);

// Reads a string written by WriteStreamString. The length is not trusted:
// a negative length, one above `maxLength`, or one that runs past the end
// of the stream fails without allocating for it. On failure `s` is empty.
bool ReadStreamString(std::istream& in, std::string& s,
                      std::int32_t maxLength = INT32_MAX);

}  // namespace velmora
