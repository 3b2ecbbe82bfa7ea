/*
 * Checks the colour-analysis routines on small pictures built row by row, with expected values
 * worked out by hand. HueOrderClass puts a pixel into one of six channel orderings, and the
 * histogram and average tests use that class to pick the dominant pixels. FindExtremeColors and
 * FindExtremeColor rank pixels by the sum of their channels. Flags drop clipped pixels, a mask
 * limits the pixels, and a count picks the nth pixel from each end. MeasureColorRange and
 * FindPicturePoints reduce a region to ratio, brightness and per-channel end values.
 */
#include "engine/Analysis.h"

#include <gtest/gtest.h>

#include "TestPictures.h"

namespace velmora {
namespace {

using testing::MakePicture;
using testing::PictureFromRows;

// The expectations fit the orderings R≥G≥B, R≥B≥G, G≥R≥B, G≥B≥R, B≥R≥G and B≥G≥R, numbered 1 to 6
// and tried in that order, so a tie lands in the first ordering it satisfies: 10,200,200 fails
// class 3 (G≥R≥B would need 10≥200) and takes 4.
TEST(HueOrderClass, FirstMatchingOrderWins) {
  const struct {
    int r, g, b, expected;
  } cases[] = {
      {10, 10, 10, 1},    // gray
      {200, 10, 10, 1},   // R>=G>=B holds with G = B
      {200, 10, 100, 2},  //
      {100, 200, 10, 3},  //
      {10, 200, 100, 4},  //
      {10, 10, 200, 5},   // B>=R>=G holds with R = G and is tested before 6
      {10, 100, 200, 6},  //
      {200, 200, 10, 1},  // R = G above B
      {10, 200, 200, 4},  // G = B above R
      {200, 10, 200, 2},  // R = B above G
  };
  for (const auto& c : cases)
    EXPECT_EQ(HueOrderClass(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

struct Histograms {
  THistogram red{}, green{}, blue{};
};

TEST(BuildChannelHistograms, CountsEveryPixelOfTheRectangle) {
  DibHolder picture = PictureFromRows({
      {MakeRGB(1, 2, 3), MakeRGB(1, 5, 6)},
      {MakeRGB(7, 8, 9), MakeRGB(1, 2, 3)},
  });
  Histograms h;
  h.red[200] = 5;
  // The fourth argument true zeroes the histograms first, which is why the planted 5 at red 200 is
  // gone; red 1 is counted three times across the four pixels.
  BuildChannelHistograms(picture.Get(), nullptr, false, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[1], 3);
  EXPECT_EQ(h.red[7], 1);
  EXPECT_EQ(h.red[200], 0);  // cleared
  EXPECT_EQ(h.green[2], 2);
  EXPECT_EQ(h.blue[6], 1);

  const TRect bottomRight{1, 1, 2, 2};
  // With clearing off, the one pixel at column 1, row 1 (again 1,2,3) is added: red 1 goes from 3
  // to 4 and blue 3 goes from 2 to 3.
  BuildChannelHistograms(picture.Get(), &bottomRight, false, false, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[1], 4);  // added to what was there
  EXPECT_EQ(h.blue[3], 3);
}

TEST(BuildChannelHistograms, ReversedRectangleIsNormalised) {
  DibHolder picture = PictureFromRows({{MakeRGB(1, 2, 3), MakeRGB(4, 5, 6)}});
  Histograms h;
  // Left 2, right 1, top 1 and bottom 0 swap into columns 1 to 2 and rows 0 to 1, which take in
  // only the second pixel: red 4 counts, red 1 does not.
  const TRect reversed{2, 1, 1, 0};
  BuildChannelHistograms(picture.Get(), &reversed, false, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[4], 1);
  EXPECT_EQ(h.red[1], 0);
}

TEST(BuildChannelHistograms, DominantOnlyCountsTheMostFrequentClass) {
  // Two pixels of class 5, two of class 1: the tie goes to class 1; a third
  // class-5 pixel makes class 5 dominant.
  DibHolder tie = PictureFromRows({
      {MakeRGB(10, 10, 200), MakeRGB(20, 20, 210), MakeRGB(200, 10, 10), MakeRGB(30, 30, 30)},
  });
  Histograms h;
  // The third argument true counts only pixels of the dominant class; red 10 is absent because the
  // two blue-dominant pixels lose the tie.
  BuildChannelHistograms(tie.Get(), nullptr, true, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[200], 1);
  EXPECT_EQ(h.red[30], 1);
  EXPECT_EQ(h.red[10], 0);

  DibHolder blue = PictureFromRows({
      {MakeRGB(10, 10, 200), MakeRGB(20, 20, 210), MakeRGB(200, 10, 10), MakeRGB(5, 5, 220)},
  });
  // The third class-5 pixel, 5,5,220, wins; clearing also wipes the red 200 left from the call
  // above.
  BuildChannelHistograms(blue.Get(), nullptr, true, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.blue[200], 1);
  EXPECT_EQ(h.blue[210], 1);
  EXPECT_EQ(h.blue[220], 1);
  EXPECT_EQ(h.red[200], 0);
}

TEST(BuildChannelHistograms, OtherDepthsLeaveHistogramsUntouched) {
  DibHolder picture = MakePicture(4, 4, 8);
  Histograms h;
  h.red[0] = 7;
  // A picture of another depth is not counted, and even with clearing asked the planted 7
  // survives.
  BuildChannelHistograms(picture.Get(), nullptr, false, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[0], 7);
}


// Channel sums are 30, 600, 150, 300, 450 and 90, so the second darkest is 30,30,30 and the second
// lightest 150,150,150; a count of 6 reaches the opposite end, and a count above the pixel total
// gives the same result as 6.
TEST(FindExtremeColors, CountsPickTheNthDarkestAndLightest) {
  DibHolder picture = PictureFromRows({
      {MakeRGB(10, 10, 10), MakeRGB(200, 200, 200), MakeRGB(50, 50, 50)},
      {MakeRGB(100, 100, 100), MakeRGB(150, 150, 150), MakeRGB(30, 30, 30)},
  });
  const TBitMatrix noMask;
  const struct {
    int darkCount, lightCount;
    TRGBPixel dark, light;
  } cases[] = {
      {1, 1, MakeRGB(10, 10, 10), MakeRGB(200, 200, 200)},
      {2, 2, MakeRGB(30, 30, 30), MakeRGB(150, 150, 150)},
      {6, 6, MakeRGB(200, 200, 200), MakeRGB(10, 10, 10)},
      {100, 100, MakeRGB(200, 200, 200), MakeRGB(10, 10, 10)},  // fewer pixels than asked
  };
  for (const auto& c : cases) {
    TRGBPixel dark, light;
    FindExtremeColors(picture.Get(), nullptr, noMask, dark, light, false, false,
                      static_cast<std::uint16_t>(c.darkCount), static_cast<std::uint16_t>(c.lightCount));
    EXPECT_EQ(dark, c.dark) << c.darkCount;
    EXPECT_EQ(light, c.light) << c.lightCount;
  }
}

TEST(FindExtremeColors, ClippedPixelsAndMaskAndTies) {
  DibHolder picture = PictureFromRows({
      {MakeRGB(255, 10, 10), MakeRGB(0, 90, 90), MakeRGB(100, 50, 50), MakeRGB(50, 100, 50)},
  });
  const TBitMatrix noMask;
  TRGBPixel dark, light;
  // Sums are 275, 180, 200 and 200; with both flags set, the pixels holding a 255 or a 0 channel
  // drop out, so both ranks start from the two 200s.
  FindExtremeColors(picture.Get(), nullptr, noMask, dark, light, true, true, 1, 1);
  EXPECT_EQ(light, MakeRGB(100, 50, 50));  // equal sums: the earlier pixel
  EXPECT_EQ(dark, MakeRGB(100, 50, 50));
  FindExtremeColors(picture.Get(), nullptr, noMask, dark, light, false, false, 1, 1);
  EXPECT_EQ(light, MakeRGB(255, 10, 10));
  EXPECT_EQ(dark, MakeRGB(0, 90, 90));
  // Sums 275, 180, 200, 200: the earlier 200 ranks ahead of the later one.
  FindExtremeColors(picture.Get(), nullptr, noMask, dark, light, false, false, 2, 2);
  EXPECT_EQ(light, MakeRGB(100, 50, 50));
  EXPECT_EQ(dark, MakeRGB(100, 50, 50));
  FindExtremeColors(picture.Get(), nullptr, noMask, dark, light, false, false, 3, 3);
  EXPECT_EQ(light, MakeRGB(50, 100, 50));
  EXPECT_EQ(dark, MakeRGB(50, 100, 50));

  // Bits start clear after allocation, so only column 3 is set and it alone is ranked.
  TBitMatrix mask{4, 1, nullptr};
  ASSERT_TRUE(AllocBitMatrix(mask));
  const TRect last{3, 0, 4, 1};
  SetMaskRect(mask, &last, true);
  FindExtremeColors(picture.Get(), nullptr, mask, dark, light, false, false, 1, 1);
  EXPECT_EQ(light, MakeRGB(50, 100, 50));
  EXPECT_EQ(dark, MakeRGB(50, 100, 50));
  SetMaskRect(mask, nullptr, false);
  dark = light = MakeRGB(1, 2, 3);
  FindExtremeColors(picture.Get(), nullptr, mask, dark, light, false, false, 1, 1);
  EXPECT_EQ(light, MakeRGB(1, 2, 3));  // nothing eligible: unchanged
  EXPECT_EQ(dark, MakeRGB(1, 2, 3));
  FreeBitMatrix(mask);
}

TEST(FindExtremeColor, ModesTiesAndEmptyResults) {
  DibHolder white = PictureFromRows({{MakeRGB(255, 255, 255), MakeRGB(255, 255, 255)}});
  TRGBPixel colour = MakeRGB(1, 1, 1);
  // With the flag set, both white pixels are excluded and FindExtremeColor writes black, whereas
  // FindExtremeColors leaves its outputs as they were.
  FindExtremeColor(white.Get(), nullptr, kLightest, true, colour);
  EXPECT_EQ(colour, MakeRGB(0, 0, 0));
  FindExtremeColor(white.Get(), nullptr, kLightest, false, colour);
  EXPECT_EQ(colour, MakeRGB(255, 255, 255));

  // Sums 60, 60 and 10: the lightest tie goes to the earlier pixel; with the flag set, 0,5,5 drops
  // out for its zero channel, so the darkest also becomes the earlier 60.
  DibHolder tie = PictureFromRows({{MakeRGB(10, 20, 30), MakeRGB(30, 20, 10), MakeRGB(0, 5, 5)}});
  FindExtremeColor(tie.Get(), nullptr, kLightest, false, colour);
  EXPECT_EQ(colour, MakeRGB(10, 20, 30));
  FindExtremeColor(tie.Get(), nullptr, kDarkest, true, colour);
  EXPECT_EQ(colour, MakeRGB(10, 20, 30));
  FindExtremeColor(tie.Get(), nullptr, kDarkest, false, colour);
  EXPECT_EQ(colour, MakeRGB(0, 5, 5));
}

TEST(DominantAverageColor, MeanOfTheDominantClass) {
  DibHolder picture = PictureFromRows({
      {MakeRGB(10, 10, 200), MakeRGB(20, 20, 211), MakeRGB(200, 10, 10)},
  });
  TRGBPixel colour;
  // Two of the three pixels are blue-dominant (class 5), so the mean is taken over 10,10,200 and
  // 20,20,211 only.
  DominantAverageColor(picture.Get(), nullptr, colour);
  EXPECT_EQ(colour, MakeRGB(15, 15, 206));  // 205.5 and 15 round to even
}

TEST(MeasureColorRange, PinnedStats) {
  TRegionColorStats s;
  DibHolder one = PictureFromRows({{MakeRGB(100, 0, 50)}});
  // With green 0, the ratios come out as red and blue themselves, 100 and 50, and brightness is
  // the largest channel.
  MeasureColorRange(one.Get(), nullptr, s);
  EXPECT_EQ(s.MinRG, 100.0f);
  EXPECT_EQ(s.MaxRG, 100.0f);
  EXPECT_EQ(s.MinBG, 50.0f);
  EXPECT_EQ(s.MaxBG, 50.0f);
  EXPECT_EQ(s.MinBrightness, 100);
  EXPECT_EQ(s.MaxBrightness, 100);

  DibHolder black = PictureFromRows({{MakeRGB(0, 0, 0)}});
  MeasureColorRange(black.Get(), nullptr, s);
  EXPECT_EQ(s.MinRG, 0.0f);
  EXPECT_EQ(s.MaxBG, 0.0f);
  EXPECT_EQ(s.MinBrightness, 1);

  DibHolder two = PictureFromRows({{MakeRGB(10, 30, 20), MakeRGB(90, 30, 3)}});
  MeasureColorRange(two.Get(), nullptr, s);
  // 10,30,20 gives ratios 1/3 and 2/3 at brightness 30; 90,30,3 gives 3 and 0.1 at 90; the
  // reported extremes mix values from the two pixels.
  EXPECT_EQ(s.MinRG, static_cast<float>(10.0L / 30));
  EXPECT_EQ(s.MaxRG, 3.0f);
  EXPECT_EQ(s.MinBG, 0.1f);
  EXPECT_EQ(s.MaxBG, static_cast<float>(20.0L / 30));
  EXPECT_EQ(s.MinBrightness, 30);
  EXPECT_EQ(s.MaxBrightness, 90);

  const TRect empty{1, 0, 1, 1};
  // The zero-width rectangle reads no pixel and leaves the starting values: minimums at 255 and
  // maximums at 0.
  MeasureColorRange(two.Get(), &empty, s);
  EXPECT_EQ(s.MinRG, 255.0f);
  EXPECT_EQ(s.MaxRG, 0.0f);
  EXPECT_EQ(s.MinBrightness, 255);
  EXPECT_EQ(s.MaxBrightness, 0);
}

TEST(PicturePoints, FiftyPixelsFromEachEndPerChannel) {
  // 100 pixels: red 0..99, green 255..156, blue 7 throughout.
  DibHolder image = MakePicture(10, 10);
  for (int i = 0; i < 100; ++i) {
    // Each pixel holds blue, green and red in that byte order, 3 bytes apart.
    std::uint8_t* pixel = DibRow(image.Get(), i / 10) + 3 * (i % 10);
    pixel[0] = 7;
    pixel[1] = static_cast<std::uint8_t>(255 - i);
    pixel[2] = static_cast<std::uint8_t>(i);
  }
  TRGBPixel white, black;
  // Each channel's black point is the 50th value from the dark end and its white point the 50th
  // from the light end: red 0..99 gives 49 and 50, green 156..255 gives 205 and 206, and blue
  // stays 7 at both.
  FindPicturePoints(image.Get(), white, black);
  EXPECT_EQ(black, MakeRGB(49, 205, 7));
  EXPECT_EQ(white, MakeRGB(50, 206, 7));
}

TEST(PicturePoints, ChannelsWithFewerThanFiftyPixelsKeepTheEnds) {
  DibHolder image = MakePicture(7, 7);
  TRGBPixel white, black;
  // 49 pixels is one short of fifty, so every channel keeps 0 and 255 as its points.
  FindPicturePoints(image.Get(), white, black);
  EXPECT_EQ(black, MakeRGB(0, 0, 0));
  EXPECT_EQ(white, MakeRGB(255, 255, 255));
}

}  // namespace
}  // namespace velmora
