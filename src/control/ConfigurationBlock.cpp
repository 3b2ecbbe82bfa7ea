/*
 * Translates the configuration record to and from its fixed-size byte block by walking the
 * settings table. Each row's offset and member pointer feed Put when encoding, Get when decoding
 * and ClampSetting when ranges are enforced. Put and Get pick the byte layout from the field's
 * type at compile time. Decoding does not clamp, so callers run ClampConfigurationRanges after
 * DecodeConfigurationBlock.
 */
#include "control/ConfigurationBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "control/Extended80.h"
#include "control/SettingsTable.h"

namespace velmora {
namespace {

// The table places every field inside the block, in offset order, without
// overlap; a wrong offset fails the build rather than a user's file.
constexpr bool SettingsFitTheBlock() {
  // Each row must start at or after the end of the previous one; a 4-byte field at offset 8 ends
  // at 12, so the next row may start no earlier than 12.
  std::size_t end = 0;
  bool fits = true;
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    fits = fits && setting.Offset >= end;
    end = setting.Offset + BlockFieldSize<T>();
  });
  return fits && end <= kConfigurationBlockSize;
}
static_assert(SettingsFitTheBlock());

std::uint32_t GetBytes(const TConfigurationBlock& block, std::size_t at, std::size_t count) {
  std::uint32_t v = 0;
  // Assembles count bytes little-endian: bytes 0x34 then 0x12 with count 2 give 0x1234; count
  // stays within the four bytes of the result.
  for (std::size_t i = 0; i < count; ++i) v |= static_cast<std::uint32_t>(block[at + i]) << (8 * i);
  return v;
}

void PutBytes(TConfigurationBlock& block, std::size_t at, std::uint32_t v, std::size_t count) {
  // Keeps only the low count bytes of v, so a negative int32 is written as its two's-complement
  // bytes.
  for (std::size_t i = 0; i < count; ++i) block[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Little-endian integers, a bool as one byte 0/1, a float as its IEEE bits,
// a long double as 10-byte extended, a text as a length byte and characters.
template <typename T>
void Put(TConfigurationBlock& block, std::size_t at, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    block[at] = value ? 1 : 0;
  } else if constexpr (std::is_same_v<T, float>) {
    PutBytes(block, at, std::bit_cast<std::uint32_t>(value), 4);
  } else if constexpr (std::is_same_v<T, long double>) {
    const TExtended80Bytes bytes = EncodeExtended80(value);
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The text is cut to kMaxPrintFontNameLength characters, and the length byte records the cut
    // length.
    const std::size_t length = std::min(value.size(), kMaxPrintFontNameLength);
    block[at] = static_cast<std::uint8_t>(length);
    std::memcpy(block.data() + at + 1, value.data(), length);
  } else {
    PutBytes(block, at, static_cast<std::uint32_t>(value), sizeof(T));
  }
}

template <typename T>
T Get(const TConfigurationBlock& block, std::size_t at) {
  if constexpr (std::is_same_v<T, bool>) {
    return block[at] != 0;
  } else if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<float>(GetBytes(block, at, 4));
  } else if constexpr (std::is_same_v<T, long double>) {
    TExtended80Bytes bytes;
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
    return DecodeExtended80(bytes);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(reinterpret_cast<const char*>(block.data()) + at + 1, block[at]);
  } else {
    return static_cast<T>(GetBytes(block, at, sizeof(T)));
  }
}

}  // namespace

TConfigurationBlock EncodeConfigurationBlock(const TProgramConfiguration& c) {
  // The block starts zeroed, so bytes no row covers stay zero.
  TConfigurationBlock block{};
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    Put<T>(block, setting.Offset, c.*setting.Field);
  });
  return block;
}

void DecodeConfigurationBlock(const TConfigurationBlock& block, TProgramConfiguration& c) {
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    // Fields without a row in the table keep their values.
    c.*setting.Field = Get<T>(block, setting.Offset);
  });
}

void ClampConfigurationRanges(TProgramConfiguration& c) {
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    ClampSetting(setting, c.*setting.Field);
  });
}

}  // namespace velmora
