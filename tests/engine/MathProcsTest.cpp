/*
 * Checks the curve, factor-table, histogram and small numeric helpers against values worked out by
 * hand. Most cases pin down rounding, where halves go to even, and clamping to 0..255. The curve
 * builders and table builders fill a caller's array in place; `Linear` wraps that so a case can
 * index the result directly. The histogram tests also fix what an empty histogram returns and that
 * large counts are summed without overflow.
 */
#include "engine/MathProcs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TToneCurve Linear(int x1, int y1, int x2, int y2) {
  TToneCurve t{};
  BuildLinearCurve(t, x1, y1, x2, y2);
  return t;
}

// Each row is a line through (x1,y1) and (x2,y2), read at one level. For example, 0,0 to 128,255
// at level 64 gives 64·255/128 = 127.5, which rounds to 128. When x1 = x2 the curve becomes a
// step: 0 below x1, y1 at x1 and 255 above it.
TEST(LinearCurve, PinnedLevels) {
  const struct {
    int x1, y1, x2, y2, level, expected;
  } cases[] = {
      {0, 0, 128, 255, 64, 128},   // Round(127.5): halves to even
      {0, 0, 128, 255, 128, 255},
      {0, 0, 128, 255, 200, 255},  // clamped
      {0, 0, 200, 255, 100, 127},  // the float slope 1.2749999762 gives 127.4999976
      {100, 50, 100, 80, 99, 0},   // x1 = x2: a step
      {100, 50, 100, 80, 100, 50},
      {100, 50, 100, 80, 101, 255},
      {10, 200, 240, 20, 10, 200},  // falling line
      {10, 200, 240, 20, 255, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Linear(c.x1, c.y1, c.x2, c.y2)[c.level], c.expected)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " at " << c.level;
}

// The step curve's entry at 100 is left out here because PinnedLevels pins it to y1 = 50.
TEST(LinearCurve, IdentityAndStep) {
  const TToneCurve identity = Linear(0, 0, 255, 255);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);
  const TToneCurve step = Linear(100, 50, 100, 80);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(step[i], 0);
  for (int i = 101; i < 256; ++i) EXPECT_EQ(step[i], 255);
}

TEST(ThreePointCurve, ThroughTheMiddlePoint) {
  TToneCurve t{};
  BuildThreePointCurve({0, 0}, {128, 160}, {255, 255}, t);
  EXPECT_EQ(t[128], 160);
  EXPECT_EQ(t[255], 255);
  EXPECT_EQ(t[0], 1) << "the third sample (x 0.77, y 1.02) overwrites entry 0";
  // Whatever the sampling writes, the curve must never fall from one level to the next.
  for (int i = 1; i < 256; ++i) EXPECT_GE(t[i], t[i - 1]) << i;
}

// Outside the first and last points, the curve follows the line through those two end points. That
// line has slope 240/180 = 4/3 and intercept 10 − 20·4/3 ≈ −16.67, which gives the clamped ends
// and 19·4/3 − 16.67 ≈ 8.67 at level 19.
TEST(ThreePointCurve, OutsideTheSpanFollowsTheEndLine) {
  TToneCurve t{};
  BuildThreePointCurve({20, 10}, {100, 120}, {200, 250}, t);
  // line through (20,10) and (200,250): slope 4/3
  EXPECT_EQ(t[10], 0);   // 10*4/3 - 16.67 = -3.3 clamped
  EXPECT_EQ(t[210], 255);  // 263.3 clamped
  EXPECT_EQ(t[19], 9);    // 8.67 rounds to 9
  // Later samples that truncate to the same level overwrite the first.
  EXPECT_NEAR(t[100], 120, 1);
  // Between the outer points the curve must still be non-decreasing, even where samples overwrite
  // one another.
  for (int i = 21; i < 200; ++i) EXPECT_GE(t[i], t[i - 1]) << i;
}

// Each entry j holds an output level divided by j. Entry 0 is kept at 0 rather than divided by
// zero. With gamma 2, the output at 64 is 255·(64/255)^0.5 ≈ 127.75, so t[64]·64 ≈ 127.75.
TEST(GammaRatioTable, Table) {
  TFactorTable t{};
  BuildGammaRatioTable(t, 1.0f);
  EXPECT_EQ(t[0], 0.0f);
  for (int j = 1; j < 256; ++j) EXPECT_NEAR(t[j], 1.0f, 1e-6f) << j;

  BuildGammaRatioTable(t, 2.0f);
  EXPECT_NEAR(t[64] * 64, 127.75f, 0.01f);
  EXPECT_NEAR(t[255], 1.0f, 1e-6f);
  // The exact comparison follows one rounding path: the power is taken in long double and rounded
  // to float, then divided by 64 and rounded to float again.
  EXPECT_EQ(t[64], static_cast<float>(static_cast<long double>(static_cast<float>(
                       255 * std::exp(0.5L * std::log(64 * (1.0L / 255))))) / 64));

  BuildGammaRatioTable(t, 0.5f);
  EXPECT_NEAR(t[64] * 64, 34.3f, 0.05f);
  EXPECT_LT(t[64], 1.0f) << "gamma below 1 darkens";
}

// With threshold 200 and exponent 1 the table rises linearly, so 100/200 = 0.5, and every level
// from the threshold up is 1. With threshold 100 and exponent 0.5, level 50 gives 1 − √0.5.
// Threshold 0 gives 1 everywhere, whatever the exponent.
TEST(BackgroundTable, Table) {
  TFactorTable t{};
  BuildBackgroundTable(0, t, 1.7f);
  for (float f : t) EXPECT_EQ(f, 1.0f);

  BuildBackgroundTable(200, t, 1.0f);
  EXPECT_EQ(t[0], 0.0f);
  EXPECT_EQ(t[100], 0.5f);
  for (int i = 200; i < 256; ++i) EXPECT_EQ(t[i], 1.0f);

  BuildBackgroundTable(100, t, 0.5f);
  EXPECT_NEAR(t[50], 1 - std::sqrt(0.5f), 1e-6f);
  for (float f : t) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

// An empty histogram reports 0 for its mean and the end of the scan for each percentile: 0 from
// dark and 255 from light.
TEST(Histogram, MeanAndPercentile) {
  THistogram h{};
  EXPECT_EQ(HistogramMean(h), 0);
  EXPECT_EQ(HistogramPercentile(h, 50, kFromDark), 0);
  EXPECT_EQ(HistogramPercentile(h, 50, kFromLight), 255);

  h[10] = 1;
  h[11] = 1;  // mean 10.5: halves to even
  EXPECT_EQ(HistogramMean(h), 10);
  // (10·1 + 11·3)/4 = 10.75, which rounds to 11.
  h[11] = 3;  // 10.75
  EXPECT_EQ(HistogramMean(h), 11);

  h = {};
  h[3] = 30;
  h[7] = 30;
  h[250] = 49;
  h[251] = 1;
  EXPECT_EQ(HistogramPercentile(h, 50, kFromDark), 7);
  EXPECT_EQ(HistogramPercentile(h, 50, kFromLight), 250);
  EXPECT_EQ(HistogramPercentile(h, 0, kFromDark), 0);
}

TEST(Histogram, LargeCountsDoNotOverflow) {
  THistogram h{};
  // The weighted sum is 255·10^8 ≈ 2.55·10^10, well past a 32-bit int. The mean is 127.5, which
  // rounds to the even 128.
  h[255] = 100'000'000;  // 255 * count passes 2^31
  h[0] = 100'000'000;
  EXPECT_EQ(HistogramMean(h), 128);  // 127.5 halves to even
}

TEST(Helpers, Max3AndSelectOf3) {
  EXPECT_EQ(Max3(1, 200, 3), 200);
  EXPECT_EQ(Max3(255, 0, 254), 255);
  // The fourth argument picks one of the three values: 1 picks the second, 2 the third and 3 the
  // first.
  EXPECT_EQ(SelectOf3(5, -1, 3, 2), 3);
  EXPECT_EQ(SelectOf3(5, -1, 3, 1), -1);
  EXPECT_EQ(SelectOf3(5, -1, 3, 3), 5);
}

TEST(Helpers, Power) {
  // Zero raised to a positive power is 0, while any base, zero included, raised to 0 is 1.
  EXPECT_EQ(Power(0, 2.5L), 0);
  EXPECT_EQ(Power(0, 0), 1);
  EXPECT_EQ(Power(7, 0), 1);
  EXPECT_EQ(Power(3, 3), 27);
  EXPECT_NEAR(static_cast<double>(Power(2, 0.5L)), std::sqrt(2.0), 1e-15);
}

}  // namespace
}  // namespace velmora
