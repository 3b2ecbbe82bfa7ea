/*
 * Readers for single command-line values. Each accepts only text that is wholly a value of its
 * kind within its range, and returns false otherwise. ParseInteger underlies the range checks,
 * rectangles and sizes, while Split and HexDigit serve the composite forms.
 */
#include "batch/BatchValues.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

namespace velmora {
namespace {

// Always returns at least one part and keeps empty pieces: "1,,2" gives "1", "", "2", and "" gives
// one empty part. This lets callers' part counts catch missing fields.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// -1 for any character that is not a hexadecimal digit, in either case.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseInteger(const std::string& text, long long min, long long max, long long& value) {
  long long parsed = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a leading '-' but no '+' or spaces, and reports overflow as an error. The
  // rest != end check rejects trailing text such as "12a".
  const auto [rest, error] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || error != std::errc() || rest != end || parsed < min || parsed > max)
    return false;
  value = parsed;
  return true;
}

bool ParseDecimal(const std::string& text, long double min, long double max, long double& value) {
  // The character filter refuses forms strtold would otherwise accept: leading spaces, exponents,
  // hexadecimal, "inf" and "nan". errno is cleared because strtold only sets it on a range error,
  // and the negated comparison also refuses NaN.
  if (text.empty() || text.find_first_not_of("0123456789.+-") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const long double parsed = std::strtold(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !(parsed >= min && parsed <= max))
    return false;
  value = parsed;
  return true;
}

bool ParseOnOff(const std::string& text, bool& value) {
  if (text != "on" && text != "off") return false;
  value = text == "on";
  return true;
}

bool ParseLevel(const std::string& text, std::uint8_t& value) {
  // The position in this list is the value: "mean" gives 2.
  static const char* const kLevels[] = {"none", "supersoft", "soft", "mean", "deep"};
  for (std::uint8_t i = 0; i < 5; ++i) {
    if (text == kLevels[i]) {
      value = i;
      return true;
    }
  }
  return false;
}

bool ParseHexColor(const std::string& text, TRGBPixel& color) {
  if (text.size() != 6) return false;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    // Example: "C8A080" gives 12·16+8 = 200, then 160 and 128.
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    channels[i] = high * 16 + low;
  }
  color = MakeRGB(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                  static_cast<std::uint8_t>(channels[2]));
  return true;
}

bool ParseRectangle(const std::string& text, TRect& rect) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != 4) return false;
  long long values[4];
  for (int i = 0; i < 4; ++i)
    if (!ParseInteger(parts[i], 0, std::numeric_limits<std::int32_t>::max(), values[i]))
      return false;
  // Right and bottom are exclusive, so they must exceed left and top: "0,0,0,5" is refused as
  // empty. The 0..INT32_MAX limits keep the casts exact.
  if (values[2] <= values[0] || values[3] <= values[1]) return false;
  rect = TRect{static_cast<std::int32_t>(values[0]), static_cast<std::int32_t>(values[1]),
               static_cast<std::int32_t>(values[2]), static_cast<std::int32_t>(values[3])};
  return true;
}

bool ParseColorRegion(const std::string& text, TRect& rect, std::optional<TRGBPixel>& color) {
  // Everything before the first colon is the rectangle. Without a colon, substr(0, npos) is the
  // whole text.
  const auto colon = text.find(':');
  if (!ParseRectangle(text.substr(0, colon), rect)) return false;
  // Cleared, so that a region given without a colour leaves no earlier colour behind.
  color.reset();
  if (colon == std::string::npos) return true;
  TRGBPixel parsed;
  if (!ParseHexColor(text.substr(colon + 1), parsed)) return false;
  color = parsed;
  return true;
}

bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
  // Splits on lowercase 'x' only: "10X20" fails, and "1x2x3" fails on the part count.
  const std::vector<std::string> parts = Split(text, 'x');
  long long w = 0, h = 0;
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  if (parts.size() != 2 || !ParseInteger(parts[0], 1, kMax, w) ||
      !ParseInteger(parts[1], 1, kMax, h))
    return false;
  width = static_cast<std::int32_t>(w);
  height = static_cast<std::int32_t>(h);
  return true;
}

}  // namespace velmora
