#include "widgets/EditNumbers.h"

#include <charconv>
#include <cmath>

namespace velmora {
namespace {

// ASCII digits only: the locale must not decide what a number is.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

void SkipSign(std::string_view text, std::size_t& at) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
}

// The grammar of a decimal number, checked before converting: the
// converter alone would also take "inf", "nan" and hexadecimal forms.
bool IsDecimalText(std::string_view text) {
  std::size_t at = 0;
  SkipSign(text, at);
  std::size_t digits = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += SkipDigits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    SkipSign(text, at);
    if (SkipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

}  // namespace

std::optional<std::int32_t> ParseEditInteger(std::string_view text) {
  std::size_t at = 0;
  SkipSign(text, at);
  if (SkipDigits(text, at) == 0 || at != text.size()) return std::nullopt;
  // from_chars takes a minus but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long double> ParseEditDecimal(std::string_view text) {
  if (!IsDecimalText(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  long double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace velmora
