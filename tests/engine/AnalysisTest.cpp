#include "engine/Analysis.h"

#include <gtest/gtest.h>

#include "TestPictures.h"

namespace velmora {
namespace {

using testing::MakePicture;
using testing::PictureFromRows;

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
  BuildChannelHistograms(picture.Get(), nullptr, false, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[1], 3);
  EXPECT_EQ(h.red[7], 1);
  EXPECT_EQ(h.red[200], 0);  // cleared
  EXPECT_EQ(h.green[2], 2);
  EXPECT_EQ(h.blue[6], 1);

  const TRect bottomRight{1, 1, 2, 2};
  BuildChannelHistograms(picture.Get(), &bottomRight, false, false, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[1], 4);  // added to what was there
  EXPECT_EQ(h.blue[3], 3);
}

TEST(BuildChannelHistograms, ReversedRectangleIsNormalised) {
  DibHolder picture = PictureFromRows({{MakeRGB(1, 2, 3), MakeRGB(4, 5, 6)}});
  Histograms h;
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
  BuildChannelHistograms(tie.Get(), nullptr, true, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[200], 1);
  EXPECT_EQ(h.red[30], 1);
  EXPECT_EQ(h.red[10], 0);

  DibHolder blue = PictureFromRows({
      {MakeRGB(10, 10, 200), MakeRGB(20, 20, 210), MakeRGB(200, 10, 10), MakeRGB(5, 5, 220)},
  });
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
  BuildChannelHistograms(picture.Get(), nullptr, false, true, h.red, h.green, h.blue);
  EXPECT_EQ(h.red[0], 7);
}

}  // namespace
}  // namespace velmora
