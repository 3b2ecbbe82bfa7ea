/*
 * Helpers for rectangles and for decimal text that ignores the locale. FloatToDotStr gets 18
 * significant digits from snprintf, rounds that digit string itself at the wanted decimal place,
 * then lays the digits out around a point.
 */
#include "imaging/Procs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace velmora {

void NormalizeRect(TRect& rect) {
  if (rect.Right < rect.Left) std::swap(rect.Left, rect.Right);
  if (rect.Bottom < rect.Top) std::swap(rect.Top, rect.Bottom);
}

TRect EffectiveRect(const TRect* rect, const TDibImage& image) {
  // No rectangle means the whole picture, from (0, 0) to its width and height.
  if (!rect) return TRect{0, 0, image.Header->biWidth, image.Header->biHeight};
  TRect result = *rect;
  NormalizeRect(result);
  return result;
}

namespace {

constexpr int kSignificantDigits = 18;

// Decimal digits and exponent of |value| rounded to 18 significant digits:
// value = 0.d1d2...d18 * 10^exponent.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits ToDecimal(long double magnitude) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  DecimalDigits result;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  // snprintf gives d.ddd…e±XX, and one is added to the exponent to match the 0.d1d2… form, so
  // 123.456 gives digits 123456000000000000 and exponent 3.
  result.exponent = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
  return result;
}

// Rounds the digit string half away from zero to `keep` digits; may carry
// into a new leading digit.
void RoundDigits(DecimalDigits& decimal, int keep) {
  // A negative keep means the value lies below half the last wanted place. For example, 0.0006
  // with two decimals has exponent -3 and keep -1, so it becomes zero.
  if (keep < 0) {
    decimal.digits.clear();
    return;
  }
  if (keep >= static_cast<int>(decimal.digits.size())) return;
  const bool up = decimal.digits[keep] >= '5';
  decimal.digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  for (; i >= 0 && decimal.digits[i] == '9'; --i) decimal.digits[i] = '0';
  if (i >= 0) {
    ++decimal.digits[i];
  } else {
    // All nines carried out. For example, 0.996 to two decimals (digits 996, keep 2) becomes 100,
    // and exponent 0 is raised to 1, giving 1.00.
    decimal.digits.insert(decimal.digits.begin(), '1');
    ++decimal.exponent;
  }
}

}  // namespace

std::string FloatToDotStr(long double value, int digits) {
  if (digits < 0) digits = 0;
  if (digits > kSignificantDigits) digits = kSignificantDigits;
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  DecimalDigits decimal = ToDecimal(std::fabs(value));
  if (value != 0) RoundDigits(decimal, decimal.exponent + digits);

  auto digitAt = [&](int index) {
    return index >= 0 && index < static_cast<int>(decimal.digits.size())
               ? decimal.digits[index]
               : '0';
  };
  const bool zero = decimal.digits.find_first_not_of('0') == std::string::npos;
  std::string text = (value < 0 && !zero) ? "-" : "";
  // Below one (exponent ≤ 0), a single 0 stands before the point and the fraction starts at index
  // exponent, which digitAt pads with zeros. For example, 0.0123 to three decimals has exponent -1
  // and gives 0.012.
  const int integerDigits = zero ? 1 : std::max(decimal.exponent, 1);
  const int firstIndex = zero ? 0 : decimal.exponent - integerDigits;
  for (int i = 0; i < integerDigits; ++i)
    text.push_back(zero ? '0' : digitAt(firstIndex + i));
  if (digits > 0) {
    text.push_back('.');
    for (int i = 0; i < digits; ++i)
      text.push_back(zero ? '0' : digitAt(decimal.exponent + i));
  }
  return text;
}

std::string FloatToDotStrLen(long double value, int digits, int length) {
  std::string text = FloatToDotStr(value, digits);
  // A negative length means no cut, and the cut is from the right, so it can drop decimals or the
  // point.
  if (length >= 0 && static_cast<int>(text.size()) > length) text.resize(length);
  return text;
}

}  // namespace velmora
