/*
 * Checks ScaleToBrightness against a parameterised table and Brightness against direct cases; each
 * BrightnessCase row gives a colour, the brightness asked for and the exact expected bytes.
 */
#include "collections/ColorMath.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct BrightnessCase {
  TRgbBytes from;
  int brightness;
  TRgbBytes expected;
};

class ScaleToBrightnessTest : public ::testing::TestWithParam<BrightnessCase> {};

TEST_P(ScaleToBrightnessTest, KeepsHueAndReachesTheBrightness) {
  const BrightnessCase& c = GetParam();
  EXPECT_EQ(ScaleToBrightness(c.from, c.brightness), c.expected);
}

// Each component is scaled by the brightness over the colour's largest component: 255, 128, 0 at
// 128 gives 128, then 128 * 128 / 255 = 64.25 as 64, then 0; black has no hue and becomes the gray
// 40, 40, 40; brightness 0 gives black.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleToBrightnessTest,
    ::testing::Values(BrightnessCase{{255, 128, 0}, 128, {128, 64, 0}},
                      BrightnessCase{{0, 0, 0}, 40, {40, 40, 40}},
                      BrightnessCase{{10, 20, 40}, 40, {10, 20, 40}},
                      BrightnessCase{{200, 100, 50}, 0, {0, 0, 0}},
                      // 1 * 1 / 2 = 0.5 rounds to the even 0; 3 * 1 / 2 = 1.5 to 2.
                      BrightnessCase{{1, 3, 2}, 1, {0, 1, 1}},
                      BrightnessCase{{1, 2, 0}, 3, {2, 3, 0}},
                      BrightnessCase{{1, 255, 7}, 255, {1, 255, 7}}));

TEST(BrightnessTest, IsTheLargestComponent) {
  EXPECT_EQ(Brightness({30, 200, 90}), 200);
  EXPECT_EQ(Brightness({0, 0, 0}), 0);
  EXPECT_EQ(Brightness({255, 0, 0}), 255);
}

}  // namespace
}  // namespace velmora
