/*
 * Tests CorrectImage, which runs the background, LUT and gamma steps over a 24-bit picture,
 * optionally only where a mask bit is set. It reports progress per row through a callback that can
 * cancel. Small pictures pin single results, and random pictures are compared pixel by pixel with
 * ReferencePixel. The masked tests share a fixture whose 21 by 4 mask matches their pictures.
 */
#include "engine/Correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CorrectionReference.h"
#include "TestPictures.h"

namespace velmora {
namespace {

using testing::AllPixels;
using testing::FullChain;
using testing::Linear;
using testing::LutFromCurves;
using testing::ReferencePixel;
using testing::GetPixel;
using testing::MakePicture;
using testing::PictureFromRows;
using testing::RandomPicture;

TEST(CorrectImage, NothingToDoCopiesExactly) {
  DibHolder source = RandomPicture(13, 7, 1);
  DibHolder dest = MakePicture(13, 7);
  // Default parameters switch every step off, so the output must equal the source.
  EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), TCorrectionParams{}, {}));
  EXPECT_EQ(AllPixels(dest.Get()), AllPixels(source.Get()));
}

TEST(CorrectImage, PinnedPixels) {
  TCorrectionParams gamma;
  gamma.GammaOn = true;
  BuildGammaRatioTable(gamma.GammaRatio, 2.0f);
  TCorrectionParams background;
  background.BackgroundOn = true;
  background.BackgroundChannel = kBackgroundRed;
  // Entry i is i/256, so the factor grows with the other channels' brightness; entry 0 is raised
  // to 0.5 for its own case.
  for (int i = 0; i < 256; ++i) background.BackgroundTable[i] = i / 256.0f;
  background.BackgroundTable[0] = 0.5f;
  TCorrectionParams twoCurves;
  twoCurves.Luts.push_back(LutFromCurves(Linear(0, 0, 128, 255), Linear(0, 0, 255, 255), Linear(0, 0, 255, 255)));
  twoCurves.Luts.push_back(LutFromCurves(Linear(0, 0, 128, 255), Linear(0, 0, 255, 255), Linear(0, 0, 255, 255)));
  const struct {
    const char* name;
    // Each case refers to one of the three parameter sets above, which outlive the loop.
    const TCorrectionParams& params;
    TRGBPixel in, out;
  } cases[] = {
      {"black stays black", gamma, MakeRGB(0, 0, 0), MakeRGB(0, 0, 0)},
      {"brightest 255 stays", gamma, MakeRGB(10, 255, 100), MakeRGB(10, 255, 100)},
      // f(64) = 127.75; factor 1.996 on every channel
      {"ratios kept", gamma, MakeRGB(64, 32, 16), MakeRGB(128, 64, 32)},
      // red uses entry max(G, B) = 200: 180 * 200/256 = 140.625
      {"background by the other channels", background, MakeRGB(180, 200, 40), MakeRGB(141, 200, 40)},
      // entry 0: 120 * 0.5 = 60
      {"background entry 0", background, MakeRGB(120, 0, 0), MakeRGB(60, 0, 0)},
      // blue 32 -> 64 -> 128: the second curve sees the first one's output
      {"curves in order", twoCurves, MakeRGB(1, 2, 32), MakeRGB(1, 2, 128)},
  };
  for (const auto& c : cases) {
    DibHolder picture = PictureFromRows({{c.in}});
    // Source and destination are the same one-pixel picture, so the correction runs in place.
    EXPECT_TRUE(CorrectImage(picture.Get(), picture.Get(), c.params, {}));
    EXPECT_EQ(GetPixel(picture.Get(), 0, 0), c.out) << c.name;
  }
}

TEST(CorrectImage, MatchesThePixelByPixelChain) {
  const TCorrectionParams params = FullChain();
  // Tries each background channel in turn, each on its own random picture.
  for (int channel = 1; channel <= 3; ++channel) {
    TCorrectionParams p = params;
    p.BackgroundChannel = channel;
    DibHolder source = RandomPicture(37, 11, 7 + channel);
    DibHolder dest = MakePicture(37, 11);
    EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), p, {}));
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(GetPixel(dest.Get(), x, y), ReferencePixel(GetPixel(source.Get(), x, y), p))
            << "channel " << channel << " at " << x << "," << y;
  }
}

TEST(CorrectImage, InPlaceEqualsSeparateOutput) {
  TCorrectionParams params = FullChain();
  DibHolder source = RandomPicture(29, 9, 3);
  DibHolder separate = MakePicture(29, 9);
  EXPECT_TRUE(CorrectImage(source.Get(), separate.Get(), params, {}));
  // The in-place call runs second because it overwrites the source the first call read.
  EXPECT_TRUE(CorrectImage(source.Get(), source.Get(), params, {}));
  EXPECT_EQ(AllPixels(source.Get()), AllPixels(separate.Get()));
}

class MaskedCorrection : public ::testing::Test {
 protected:
  // The mask is allocated with every bit clear; tests set the bits they need, and TearDown frees
  // it.
  void SetUp() override {
    params_ = FullChain();
    params_.UseMask = true;
    params_.Mask.Width = 21;
    params_.Mask.Height = 4;
    ASSERT_TRUE(AllocBitMatrix(params_.Mask));
  }
  void TearDown() override { FreeBitMatrix(params_.Mask); }
  TCorrectionParams params_;
};

TEST_F(MaskedCorrection, ClearMaskCopiesExactly) {
  DibHolder source = RandomPicture(21, 4, 5);
  DibHolder dest = MakePicture(21, 4);
  EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), params_, {}));
  EXPECT_EQ(AllPixels(dest.Get()), AllPixels(source.Get()));
}

TEST_F(MaskedCorrection, OnlySetBitsAreCorrected) {
  const TRect r{3, 1, 17, 3};
  SetMaskRect(params_.Mask, &r, true);
  DibHolder source = RandomPicture(21, 4, 6);
  DibHolder dest = MakePicture(21, 4);
  EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), params_, {}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 21; ++x) {
      const TRGBPixel in = GetPixel(source.Get(), x, y);
      // Mirrors the rectangle: columns 3 to 16 and rows 1 to 2, with the high bounds exclusive.
      const bool inside = x >= 3 && x < 17 && y >= 1 && y < 3;
      EXPECT_EQ(GetPixel(dest.Get(), x, y), inside ? ReferencePixel(in, params_) : in) << x << "," << y;
    }
}

TEST_F(MaskedCorrection, ScatteredBitsSelectExactlyTheirPixels) {
  std::mt19937 random(11);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 21; ++x)
      if (random() % 3 != 0) {
        const TRect one{x, y, x + 1, y + 1};
        SetMaskRect(params_.Mask, &one, true);
      }
  DibHolder source = RandomPicture(21, 4, 13);
  DibHolder dest = MakePicture(21, 4);
  EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), params_, {}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 21; ++x) {
      const TRGBPixel in = GetPixel(source.Get(), x, y);
      EXPECT_EQ(GetPixel(dest.Get(), x, y), MaskBit(params_.Mask, x, y) ? ReferencePixel(in, params_) : in)
          << x << "," << y;
    }
}

TEST_F(MaskedCorrection, MaskWithoutRowsSelectsEverything) {
  TCorrectionParams params = params_;
  // The copy loses its rows while params_ keeps them, so TearDown still frees the allocation; a
  // mask with no rows lets every pixel through.
  params.Mask.Rows = nullptr;
  DibHolder source = RandomPicture(21, 4, 8);
  DibHolder dest = MakePicture(21, 4);
  EXPECT_TRUE(CorrectImage(source.Get(), dest.Get(), params, {}));
  EXPECT_EQ(GetPixel(dest.Get(), 20, 3), ReferencePixel(GetPixel(source.Get(), 20, 3), params));
}

TEST(CorrectImage, CancelAtFirstRowLeavesOnlyTheTopRowWritten) {
  TCorrectionParams params = FullChain();
  DibHolder source = RandomPicture(8, 5, 9);
  DibHolder dest = MakePicture(8, 5);
  std::vector<float> calls;
  EXPECT_FALSE(CorrectImage(source.Get(), dest.Get(), params, [&](float f) {
    calls.push_back(f);
    return false;
  }));
  // Progress comes after each finished row: 1 of 5 rows is 0.2, and returning false there stops
  // the pass and makes CorrectImage return false.
  EXPECT_EQ(calls, std::vector<float>{0.2f});
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(GetPixel(dest.Get(), x, 0), ReferencePixel(GetPixel(source.Get(), x, 0), params));
    // The rows below were never written and still hold zero pixels.
    for (int y = 1; y < 5; ++y) EXPECT_EQ(GetPixel(dest.Get(), x, y), TRGBPixel{});
  }
}

TEST(CorrectImage, ProgressOncePerRow) {
  DibHolder source = RandomPicture(3, 4, 10);
  std::vector<float> calls;
  // Even with nothing to correct, the callback runs once per row: 4 rows give quarters up to 1.
  EXPECT_TRUE(CorrectImage(source.Get(), source.Get(), TCorrectionParams{}, [&](float f) {
    calls.push_back(f);
    return true;
  }));
  EXPECT_EQ(calls, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace velmora
