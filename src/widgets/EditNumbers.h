#pragma once
// Reading numbers typed into setting edits: a point as the decimal
// separator whatever the locale, and nothing around the number, so that
// a half-typed or foreign text is recognised as invalid (the edit then
// beeps and keeps its stored value).

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// An optional sign and decimal digits, within the range of int32.
std::optional<std::int32_t> ParseEditInteger(std::string_view text);

// An optional sign, digits with at most one point (at least one digit) and
// an optional exponent; finite results only.
std::optional<long double> ParseEditDecimal(std::string_view text);

}  // namespace velmora
