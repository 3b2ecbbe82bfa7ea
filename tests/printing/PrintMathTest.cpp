// The layout arithmetic: units, limits, fit, centring, up-down steps and
// the preview scale.

#include <gtest/gtest.h>

#include <climits>

#include "PrintTestSupport.h"
#include "printing/PaperChange.h"
#include "printing/PaperSizes.h"
#include "printing/PrintMath.h"

namespace velmora {
namespace {

// Each case is the value times the dpi, first divided by 25.4 for millimetres. For example, 10 mm
// at 300 dpi is 10 / 25.4 * 300 ≈ 118.1, expected as 118, and the negative inch case shows that
// the sign carries through.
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
  // These are the inverse direction: 300 pixels at 300 dpi are one inch, which is 25.4 mm, and 150
  // pixels are half an inch.
  EXPECT_DOUBLE_EQ(static_cast<double>(PixelsToUnits(300, 300, kPrintMillimetres)), 25.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(PixelsToUnits(150, 300, kPrintInches)), 0.5);
}

// Whole printer pixels shown in either unit come back as the same pixels,
// so switching units never moves or resizes an image.
TEST(PrintUnits, RoundTripKeepsPrinterPixels) {
  // Seven resolutions, both units and 2001 pixel values each (0 to 14000 in steps of 7); ASSERT_EQ
  // stops at the first mismatch instead of reporting thousands.
  for (int dpi : {72, 203, 300, 360, 600, 720, 1200})
    for (int units : {kPrintMillimetres, kPrintInches})
      for (std::int32_t p = 0; p <= 14000; p += 7)
        ASSERT_EQ(UnitsToPixels(PixelsToUnits(p, dpi, units), dpi, units), p)
            << p << " pixels at " << dpi << " dpi, units " << units;
}

// A trillion trillion inches at 1200 dpi is far beyond int32, so the result is expected pinned to
// the limit. 1e15 at scale 0.5 likewise gives INT32_MAX, and a zero preview scale gives 0 rather
// than a division by zero.
TEST(PrintUnits, HostileValuesStayInRange) {
  EXPECT_EQ(UnitsToPixels(1e30L, 1200, kPrintInches), INT32_MAX);
  EXPECT_EQ(UnitsToPixels(-1e30L, 1200, kPrintInches), INT32_MIN);
  EXPECT_EQ(ToPreview(1e15L, 0.5L), INT32_MAX);
  EXPECT_EQ(FromPreview(10, 0), 0);
}

// The expected ranges describe a 300 dpi printer with a 50 pixel left and 60 pixel top margin and
// a 200 x 287 mm printable area. Each position runs from its margin to margin plus area, and each
// size runs from one up-down step up to the whole area.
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
    // Listing the four ranges in the same order lets one loop compare them; the streamed index
    // tells which range failed (0 Top, 1 Left, 2 Width, 3 Height).
    const TRange* got[] = {&l.Top, &l.Left, &l.Width, &l.Height};
    const TRange* want[] = {&c.expected.Top, &c.expected.Left, &c.expected.Width,
                            &c.expected.Height};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(static_cast<double>(got[i]->Min), static_cast<double>(want[i]->Min), 1e-9) << i;
      EXPECT_NEAR(static_cast<double>(got[i]->Max), static_cast<double>(want[i]->Max), 1e-9) << i;
    }
  }
  // Clamp raises 0.2 mm to the 1 mm minimum and lowers 999 to the 200 mm width.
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
  // Typed 1.23 in sits at position 12, so position 13 adds one tenth and gives 1.33, while 11
  // takes one off; the 0.03 beyond the step is kept.
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(UpDownValue(c.position, c.typed, c.units)),
                static_cast<double>(c.expected), 1e-9);
  }
  // The position drops the fraction rather than rounding: 19.7 tenths gives 19, not 20, and 12.9
  // mm gives 12.
  EXPECT_EQ(UpDownPosition(1.97L, kPrintInches), 19);
  EXPECT_EQ(UpDownPosition(12.9L, kPrintMillimetres), 12);
}

// Aspect is height over width. 0.5 at the full 200 width gives 100, while 2.0 is limited by the
// 287 height and so gets a width of 143.5.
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

// The position is (page - size) / 2, raised to the margin when smaller. For example, (3508 - 1001)
// / 2 = 1253.5 gives 1253, and an image as wide as or wider than the page gets 50.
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
  // A single zero among the two resolution values still falls back to the printer's 600 dpi.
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
  // The natural size is pixels * dpi / resolution: 600 * 300 / 150 = 1200, and 601 * 300 / 72 ≈
  // 2504.2 gives 2504.
  for (const Case& c : cases) EXPECT_EQ(NaturalSize(c.pixels, c.resolution, c.dpi), c.expected);
}

TEST(PrintPreview, ScaleFitsThePanel) {
  // A page that already fits the 300 x 330 panel gets scale 1 and is not enlarged; otherwise the
  // smaller ratio wins, for example min(300 / 420, 330 / 594).
  EXPECT_EQ(PreviewScale(210, 297, 300, 330), 1);
  EXPECT_NEAR(static_cast<double>(PreviewScale(420, 594, 300, 330)), 330.0 / 594, 1e-12);
  EXPECT_NEAR(static_cast<double>(PreviewScale(600, 200, 300, 330)), 0.5, 1e-12);
  EXPECT_EQ(ToPreview(2480, 210.0L / 2480), 210);
  EXPECT_EQ(FromPreview(210, 210.0L / 2480), 2480);
}

// From A4 portrait at 300 dpi to Letter landscape at 600 dpi: sizes and
// places are kept on paper; centred, fitted and 1 to 1 images follow their
// options; nothing is left beyond the printable area (274 x 211 mm, 6472 x
// 4984 printer pixels from the margin of 60).
TEST(PaperChange, ImagesFollowTheirOptionsAndStayInside) {
  testing::TestPictures pictures;
  struct Case {
    const char* what;
    TPrintPlacement before;
    std::int32_t left, top, width, height;
    bool oneToOne;
  };
  // Only position and size are set; every option stays at its default until the lines below.
  auto placed = [](std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    TPrintPlacement p;
    p.Left = l;
    p.Top = t;
    p.Width = w;
    p.Height = h;
    return p;
  };
  Case cases[] = {
      {"inside", placed(350, 360, 600, 300), 700, 720, 1200, 600, false},
      {"low on the page", placed(350, 3000, 300, 300), 700, 4444, 600, 600, false},
      {"taller than the area", placed(50, 60, 1000, 3389), 100, 60, 1470, 4984, false},
      {"centred", placed(50, 60, 100, 100), 3200, 2450, 200, 200, false},
      {"fitted, aspect kept", placed(50, 60, 600, 300), 60, 120, 6472, 3236, false},
      {"1 to 1", placed(50, 60, 640, 480), 100, 120, 640, 480, true},
      {"1 to 1, taller than the area", placed(50, 60, 100, 6000), 100, 60, 83, 4984, false},
  };
  // These option settings go by array index, so they must follow the order of the cases above.
  cases[3].before.CenterHorizontally = cases[3].before.CenterVertically = true;
  cases[4].before.FitToPage = cases[4].before.KeepAspectRatio = true;
  cases[4].before.Aspect = 0.5L;
  cases[5].before.PrintOneToOne = true;
  cases[5].before.Image = pictures.Add(testing::MakeColourPicture(640, 480, {}));
  cases[6].before.PrintOneToOne = true;
  cases[6].before.Image = pictures.Add(testing::MakeColourPicture(100, 6000, {}));
  // CarryPlacement changes the placement in place. At twice the dpi, "inside" simply doubles,
  // while "low on the page" is pulled up to 60 + 4984 - 600 = 4444. "taller than the area" is
  // shrunk to the 4984 height with its width scaled from 2000 to 1470. "centred" lands at (6600 -
  // 200) / 2 = 3200 on an 11 inch wide page.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A 1 to 1 image that fits keeps its pixel size. The 100 x 6000 one is shrunk to 83 x 4984,
    // and PrintOneToOne is switched off.
    CarryPlacement(c.before, testing::TestMetrics(), testing::LetterLandscapeMetrics(),
                   kPrintMillimetres);
    EXPECT_EQ(c.before.Left, c.left);
    EXPECT_EQ(c.before.Top, c.top);
    EXPECT_EQ(c.before.Width, c.width);
    EXPECT_EQ(c.before.Height, c.height);
    EXPECT_EQ(c.before.PrintOneToOne, c.oneToOne);
  }
}

// The everyday sizes come first, each size once, the photo sizes where the
// printer takes sizes of its own choosing or its driver lists them.
TEST(PaperSizes, EverydayFirstEachOnce) {
  const QPageSize tabloid(QSizeF(11, 14), QPageSize::Inch, "11x14", QPageSize::ExactMatch);
  const QPageSize photo(QSizeF(4, 6), QPageSize::Inch, "4x6 Photo", QPageSize::ExactMatch);
  const QList<QPageSize> driver{tabloid, QPageSize(QPageSize::A5), QPageSize(QPageSize::A4),
                                QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal),
                                QPageSize(QPageSize::Letter), photo};
  // Joining the names into one string makes a failure show the whole order at once.
  auto names = [](const QList<QPageSize>& sizes) {
    QStringList list;
    for (const QPageSize& size : sizes) list << size.name();
    return list.join(", ").toStdString();
  };
  const std::string a4 = QPageSize(QPageSize::A4).name().toStdString();
  const std::string letter = QPageSize(QPageSize::Letter).name().toStdString();
  const std::string legal = QPageSize(QPageSize::Legal).name().toStdString();
  const std::string a5 = QPageSize(QPageSize::A5).name().toStdString();
  // The duplicate Letter appears once, and the everyday four lead even though the driver lists
  // 11x14 first.
  EXPECT_EQ(names(OfferedPaperSizes(driver, false)),
            a4 + ", " + letter + ", " + legal + ", " + a5 + ", 4x6 Photo, 11x14");
  // With true, three photo sizes that the driver never listed are added among the others.
  EXPECT_EQ(names(OfferedPaperSizes(driver, true)),
            a4 + ", " + letter + ", " + legal + ", " + a5 +
                ", 10 x 15 cm, 4x6 Photo, 13 x 18 cm, 5 x 7 in, 11x14");
  // FindPaper gives the index of a matching size in the list and -1 when the list holds none, as
  // A3 shows.
  EXPECT_EQ(FindPaper(PdfPaperSizes(), QPageSize(QSizeF(100, 150), QPageSize::Millimeter)), 5);
  EXPECT_EQ(FindPaper(driver, QPageSize(QPageSize::A3)), -1);
  // PaperLabel appends the millimetre size in brackets to the page name.
  EXPECT_EQ(PaperLabel(QPageSize(QPageSize::A4)).toStdString(), a4 + " (210 x 297 mm)");
}

}  // namespace
}  // namespace velmora
