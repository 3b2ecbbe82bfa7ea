#pragma once
// Readers of single command-line values; each returns false on text that
// is not exactly a value of its kind and range.

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/Procs.h"

namespace velmora {

bool ParseInteger(const std::string& text, long long min, long long max, long long& value);
// A decimal number with a point, e.g. "0.45".
bool ParseDecimal(const std::string& text, long double min, long double max, long double& value);
bool ParseOnOff(const std::string& text, bool& value);
// "none", "supersoft", "soft", "mean", "deep" as 0..4.
bool ParseLevel(const std::string& text, std::uint8_t& value);
// Six hexadecimal digits RRGGBB.
bool ParseHexColor(const std::string& text, TRGBPixel& color);
// "L,T,R,B", right and bottom exclusive: a non-empty rectangle.
bool ParseRectangle(const std::string& text, TRect& rect);
// "L,T,R,B" or "L,T,R,B:RRGGBB".
bool ParseColorRegion(const std::string& text, TRect& rect, std::optional<TRGBPixel>& color);
// "WxH" with both at least 1.
bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height);

}  // namespace velmora
