/*
 * Builds expected byte strings for the stream tests: raw bytes, 32-bit integers in little-endian
 * order, and whatever a list's SaveToStream writes to a string stream.
 */
#pragma once
// Byte strings for the stream tests.

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

namespace velmora::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

inline std::string Int32Bytes(std::int32_t v) {
  // The unsigned cast makes the shifts well defined for negatives, e.g. -2 gives FE FF FF FF.
  const auto u = static_cast<std::uint32_t>(v);
  return Bytes({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF),
                static_cast<int>(u >> 16 & 0xFF), static_cast<int>(u >> 24 & 0xFF)});
}

template <typename List>
std::string SavedBytes(List& list) {
  std::ostringstream out;
  list.SaveToStream(out);
  return out.str();
}

}  // namespace velmora::testing
