/*
 * Computes MD5 in one call. The whole input is hashed in 64-byte blocks, the remainder is padded
 * into one or two final blocks, and the four state words are printed byte by byte.
 */
#include "imaging/Md5.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

constexpr std::array<int, 64> kShifts = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// floor(2^32 × |sin(i + 1)|), as the standard defines the constants.
std::array<std::uint32_t, 64> MakeConstants() {
  std::array<std::uint32_t, 64> k{};
  for (int i = 0; i < 64; ++i)
    k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
  return k;
}

// Shift counts come from kShifts and lie between 4 and 23, so neither shift reaches 32.
std::uint32_t RotateLeft(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Message words are read little-endian. Each of the 64 steps picks a mixing function and a message
// word by its round of sixteen, then rotates the working registers.
void Transform(std::array<std::uint32_t, 4>& state, const unsigned char* block) {
  static const std::array<std::uint32_t, 64> k = MakeConstants();
  std::uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = std::uint32_t{block[4 * i]} | std::uint32_t{block[4 * i + 1]} << 8 |
           std::uint32_t{block[4 * i + 2]} << 16 | std::uint32_t{block[4 * i + 3]} << 24;
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const std::uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + k[i] + m[g], kShifts[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

std::string Md5Hex(std::string_view data) {
  std::array<std::uint32_t, 4> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  std::size_t done = 0;
  for (; done + 64 <= data.size(); done += 64)
    Transform(state, reinterpret_cast<const unsigned char*>(data.data()) + done);
  // The rest, a one bit, zeros, and the length in bits.
  unsigned char tail[128] = {};
  const std::size_t rest = data.size() - done;
  for (std::size_t i = 0; i < rest; ++i) tail[i] = static_cast<unsigned char>(data[done + i]);
  tail[rest] = 0x80;
  // One block is enough when the remainder leaves room for the 0x80 byte and the 8-byte length. A
  // 55-byte rest ends at byte 63; a 56-byte rest needs a second block, with the length at bytes
  // 120 to 127.
  const std::size_t tailSize = rest < 56 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  for (std::size_t at = 0; at < tailSize; at += 64) Transform(state, tail + at);

  static const char* const kDigits = "0123456789ABCDEF";
  std::string hex;
  for (std::uint32_t word : state)
    for (int i = 0; i < 4; ++i) {
      // Each word is printed least significant byte first.
      const auto byte = static_cast<unsigned char>(word >> (8 * i));
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
  return hex;
}

}  // namespace velmora
