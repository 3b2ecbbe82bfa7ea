/*
 * Checks small helpers one by one: decimal text of a long double with a dot in any locale, that
 * text cut to a length, rectangle ordering and the whole-image default, the byte order of an RGB
 * pixel, and the progress callback wrapper.
 */
#include "imaging/Procs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace velmora {
namespace {

TEST(Procs, FloatToDotStr) {
  // The table pins rounding at the last digit: 0.999 carries to 1.00, 9.995 gains a digit as
  // 10.00, and -0.001, rounding to zero, shows as 0.00 without a minus sign.
  const struct {
    long double value;
    int digits;
    const char* text;
  } cases[] = {
      {1.5L, 2, "1.50"},       {1.0L, 0, "1"},         {0.125L, 2, "0.13"},
      {-2.345L, 1, "-2.3"},    {0.999L, 2, "1.00"},    {-0.001L, 2, "0.00"},
      {0.05L, 2, "0.05"},      {0.006L, 2, "0.01"},    {123456.789L, 3, "123456.789"},
      {2.675L, 2, "2.68"},     {9.995L, 2, "10.00"},   {0.0L, 3, "0.000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToDotStr(c.value, c.digits), c.text) << static_cast<double>(c.value);
}

TEST(Procs, FloatToDotStrIgnoresTheLocale) {
  // A null locale only queries, and the returned string is copied because the next setlocale call
  // may overwrite it.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FloatToDotStr(1.5L, 2), "1.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Procs, FloatToDotStrLenCutsTheText) {
  // The limit cuts the formatted text: 1.50 cut to 3 characters is 1.5.
  EXPECT_EQ(FloatToDotStrLen(1.5L, 2, 3), "1.5");
  EXPECT_EQ(FloatToDotStrLen(1.5L, 2, 10), "1.50");
}

TEST(Procs, NormalizeAndEffectiveRect) {
  TRect r{10, 20, 2, 5};
  NormalizeRect(r);
  EXPECT_EQ(r, (TRect{2, 5, 10, 20}));

  TBitmapInfoHeader header{};
  header.biWidth = 7;
  header.biHeight = 9;
  TDibImage image;
  image.Header = &header;
  EXPECT_EQ(EffectiveRect(nullptr, image), (TRect{0, 0, 7, 9}));
  const TRect reversed{4, 8, 1, 2};
  EXPECT_EQ(EffectiveRect(&reversed, image), (TRect{1, 2, 4, 8}));
}

// Red, green, blue go in, but the pixel holds blue first: bytes 3, 2, 1.
TEST(Procs, MakeRGBIsInPixelOrder) {
  const TRGBPixel p = MakeRGB(1, 2, 3);
  unsigned char bytes[3];
  std::memcpy(bytes, &p, 3);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 1);
}

TEST(Procs, EmptyProgressCallbackNeverCancels) {
  EXPECT_TRUE(ReportProgress(nullptr, 0.5f));
  EXPECT_FALSE(ReportProgress([](float) { return false; }, 0.5f));
}

}  // namespace
}  // namespace velmora
