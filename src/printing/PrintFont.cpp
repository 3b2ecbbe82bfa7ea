/*
 * Converts the title font between a QFont and the configuration's fields: family name, size in
 * points, a style bit mask, a pitch code and a colour. Reading clamps the size to 1..1638 points.
 * Storing cuts the family name to 255 bytes, rounds a fractional size and writes the same bits and
 * pitch code that reading tests.
 */
#include "printing/PrintFont.h"

#include <algorithm>

namespace velmora {
namespace {

// Bits of PrintFontStyle; any combination may be set.
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kItalic = 2;
constexpr std::uint8_t kUnderline = 4;
constexpr std::uint8_t kStrikeOut = 8;
constexpr std::size_t kMaxFontName = 255;
constexpr int kMaxFontPoints = 1638;

}  // namespace

QFont PrintFontFromConfig(const TProgramConfiguration& config) {
  QFont font(QString::fromStdString(config.PrintFontName));
  font.setPointSize(std::clamp(config.PrintFontSize, 1, kMaxFontPoints));
  font.setBold(config.PrintFontStyle & kBold);
  font.setItalic(config.PrintFontStyle & kItalic);
  font.setUnderline(config.PrintFontStyle & kUnderline);
  font.setStrikeOut(config.PrintFontStyle & kStrikeOut);
  // Only pitch code 2 turns fixed pitch on; any other value keeps the font's default pitch.
  if (config.PrintFontPitch == 2) font.setFixedPitch(true);
  return font;
}

QColor PrintFontColor(const TProgramConfiguration& config) {
  const auto value = static_cast<std::uint32_t>(config.PrintFontColor);
  // With the top bit set the value is not an RGB colour, and black is returned.
  if (value & 0x80000000u) return Qt::black;
  // 0x00BBGGRR
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void StorePrintFont(const QFont& font, TProgramConfiguration& config) {
  std::string name = font.family().toStdString();
  if (name.size() > kMaxFontName) name.resize(kMaxFontName);
  config.PrintFontName = name;
  // When pointSize() gives no whole size (0 or -1), the fractional size is rounded instead. A font
  // with neither gives -1, which the clamp below turns into 1.
  const int points = font.pointSize() > 0 ? font.pointSize()
                                          : static_cast<int>(std::lround(font.pointSizeF()));
  config.PrintFontSize = std::clamp(points, 1, kMaxFontPoints);
  std::uint8_t style = 0;
  if (font.bold()) style |= kBold;
  if (font.italic()) style |= kItalic;
  if (font.underline()) style |= kUnderline;
  if (font.strikeOut()) style |= kStrikeOut;
  config.PrintFontStyle = style;
  // Writes 2 for fixed pitch and 0 otherwise, the same codes PrintFontFromConfig tests.
  config.PrintFontPitch = font.fixedPitch() ? 2 : 0;
}

}  // namespace velmora
