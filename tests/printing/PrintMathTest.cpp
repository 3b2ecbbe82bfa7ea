// The layout arithmetic: units, limits, fit, centring, up-down steps and
// the preview scale.

#include <gtest/gtest.h>

#include <climits>

#include "PrintTestSupport.h"
#include "printing/PrintMath.h"

namespace velmora {
namespace {

TEST(PrintUnits, ConvertBothWays) {
  struct Case {
    long double value;
    int dpi;
    int units;
    std::int32_t pixels;
  } cases[] = {
      {25.4L, 300, kPrintMillimetres, 300}, {10, 300, kPrintMillimetres, 118},
      {1, 600, kPrintInches, 600},          {0.1L, 300, kPrintInches, 30},
      {2.54L, 1200, kPrintMillimetres, 120}, {-1, 300, kPrintInches, -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " at " << c.dpi << " units " << c.units);
    EXPECT_EQ(UnitsToPixels(c.value, c.dpi, c.units), c.pixels);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(PixelsToUnits(300, 300, kPrintMillimetres)), 25.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(PixelsToUnits(150, 300, kPrintInches)), 0.5);
}

// Whole printer pixels shown in either unit come back as the same pixels,
// so switching units never moves or resizes an image.
TEST(PrintUnits, RoundTripKeepsPrinterPixels) {
  for (int dpi : {72, 203, 300, 360, 600, 720, 1200})
    for (int units : {kPrintMillimetres, kPrintInches})
      for (std::int32_t p = 0; p <= 14000; p += 7)
        ASSERT_EQ(UnitsToPixels(PixelsToUnits(p, dpi, units), dpi, units), p)
            << p << " pixels at " << dpi << " dpi, units " << units;
}

TEST(PrintUnits, HostileValuesStayInRange) {
  EXPECT_EQ(UnitsToPixels(1e30L, 1200, kPrintInches), INT32_MAX);
  EXPECT_EQ(UnitsToPixels(-1e30L, 1200, kPrintInches), INT32_MIN);
  EXPECT_EQ(ToPreview(1e15L, 0.5L), INT32_MAX);
  EXPECT_EQ(FromPreview(10, 0), 0);
}

TEST(PrintLimits, FollowMarginsAndPrintableArea) {
  const TPrinterMetrics m = testing::TestMetrics();
  struct Case {
    int units;
    TPlacementLimits expected;
  } cases[] = {
      {kPrintMillimetres,
       {{60 * 25.4L / 300, 60 * 25.4L / 300 + 287},
        {50 * 25.4L / 300, 50 * 25.4L / 300 + 200},
        {1, 200},
        {1, 287}}},
      {kPrintInches,
       {{0.2L, 0.2L + 287 / 25.4L},
        {50 / 300.0L, 50 / 300.0L + 200 / 25.4L},
        {0.1L, 200 / 25.4L},
        {0.1L, 287 / 25.4L}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    const TPlacementLimits l = ComputeLimits(m, c.units);
    const TRange* got[] = {&l.Top, &l.Left, &l.Width, &l.Height};
    const TRange* want[] = {&c.expected.Top, &c.expected.Left, &c.expected.Width,
                            &c.expected.Height};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(static_cast<double>(got[i]->Min), static_cast<double>(want[i]->Min), 1e-9) << i;
      EXPECT_NEAR(static_cast<double>(got[i]->Max), static_cast<double>(want[i]->Max), 1e-9) << i;
    }
  }
  EXPECT_EQ(ComputeLimits(m, kPrintMillimetres).Width.Clamp(0.2L), 1);
  EXPECT_EQ(ComputeLimits(m, kPrintMillimetres).Width.Clamp(999), 200);
}

// Up-downs count whole millimetres or tenths of an inch and keep the rest
// of the typed value.
TEST(PrintUpDown, StepsKeepTheFraction) {
  struct Case {
    int units;
    long double typed;
    int position;
    long double expected;
  } cases[] = {
      {kPrintInches, 1.23L, 13, 1.33L},
      {kPrintInches, 1.23L, 11, 1.13L},
      {kPrintMillimetres, 10.5L, 11, 11.5L},
      {kPrintMillimetres, 10.5L, 9, 9.5L},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(UpDownValue(c.position, c.typed, c.units)),
                static_cast<double>(c.expected), 1e-9);
  }
  EXPECT_EQ(UpDownPosition(1.97L, kPrintInches), 19);
  EXPECT_EQ(UpDownPosition(12.9L, kPrintMillimetres), 12);
}

TEST(PrintFit, FitsThePrintableArea) {
  struct Case {
    long double aspect;
    bool keep;
    long double width;
    long double height;
  } cases[] = {
      {0.5L, true, 200, 100},   // landscape on portrait paper: full width
      {2.0L, true, 143.5L, 287},  // a tall image: full height
      {0.5L, false, 200, 287},  // without the aspect: the whole area
  };
  for (const Case& c : cases) {
    const TSizeInUnits size = FitToPage(200, 287, c.aspect, c.keep);
    EXPECT_DOUBLE_EQ(static_cast<double>(size.Width), static_cast<double>(c.width));
    EXPECT_DOUBLE_EQ(static_cast<double>(size.Height), static_cast<double>(c.height));
  }
}

TEST(PrintCentre, NeverBeforeTheMargin) {
  struct Case {
    std::int32_t page, size, margin, expected;
  } cases[] = {
      {2480, 600, 50, 940},
      {2480, 3000, 50, 50},  // wider than the paper: at the left margin
      {2480, 2480, 50, 50},
      {3508, 1001, 60, 1253},
  };
  for (const Case& c : cases) EXPECT_EQ(CenteredPosition(c.page, c.size, c.margin), c.expected);
}

TEST(PrintImageSize, ResolutionAndNaturalSize) {
  // No resolution: one image pixel per printer dot.
  EXPECT_EQ(ImageResolution(0, 0, 600), 600);
  EXPECT_EQ(ImageResolution(5906, 0, 600), 600);
  EXPECT_NEAR(static_cast<double>(ImageResolution(5906, 5906, 600)), 150.01, 0.01);
  struct Case {
    std::int32_t pixels;
    long double resolution;
    int dpi;
    std::int32_t expected;
  } cases[] = {
      {600, 300, 300, 600}, {600, 150, 300, 1200}, {600, 600, 600, 600}, {601, 72, 300, 2504},
  };
  for (const Case& c : cases) EXPECT_EQ(NaturalSize(c.pixels, c.resolution, c.dpi), c.expected);
}

TEST(PrintPreview, ScaleFitsThePanel) {
  EXPECT_EQ(PreviewScale(210, 297, 300, 330), 1);
  EXPECT_NEAR(static_cast<double>(PreviewScale(420, 594, 300, 330)), 330.0 / 594, 1e-12);
  EXPECT_NEAR(static_cast<double>(PreviewScale(600, 200, 300, 330)), 0.5, 1e-12);
  EXPECT_EQ(ToPreview(2480, 210.0L / 2480), 210);
  EXPECT_EQ(FromPreview(210, 210.0L / 2480), 2480);
}

}  // namespace
}  // namespace velmora
