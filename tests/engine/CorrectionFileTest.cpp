// The whole chain from file to file: a 24-bit bitmap is read, corrected by
// tone curves, a background table and a gamma table (optionally only
// inside a mask), written, and read back.

#include <gtest/gtest.h>

#include <filesystem>

#include "CorrectionReference.h"
#include "SharedTestData.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "engine/Correction.h"
#include "imaging/Bmp.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::GetPixel;

// Path of the 24-bit sample inside the shared bmpsuite test data.
fs::path SampleBitmap() { return fs::path(VELMORA_SHARED_TESTDATA) / "bmpsuite" / "g" / "rgb24.bmp"; }

// FullChain plus a third LUT built from three-point curves; it is appended last, so it works on
// the output of the two linear LUTs.
TCorrectionParams ChainWithThreePointCurve() {
  TCorrectionParams params = testing::FullChain();
  TToneCurve blue{}, green{}, red{};
  BuildThreePointCurve({0, 0}, {128, 160}, {255, 255}, blue);
  BuildThreePointCurve({5, 0}, {100, 90}, {250, 255}, green);
  BuildThreePointCurve({0, 10}, {140, 128}, {255, 250}, red);
  params.Luts.push_back(testing::LutFromCurves(blue, green, red));
  return params;
}

class CorrectFileToFile : public ::testing::TestWithParam<bool> {};

TEST_P(CorrectFileToFile, WrittenPixelsAreTheCorrectedOnes) {
  const bool masked = GetParam();
  VELMORA_REQUIRE_SHARED_TESTDATA(fs::exists(SampleBitmap()), SampleBitmap());
  testing::TempDir dir;
  TDibImage read;
  ASSERT_EQ(ReadBmpFile(SampleBitmap(), read), kBmpOk);
  DibHolder source(read);
  ASSERT_EQ(read.Header->biBitCount, 24);
  const int width = read.Header->biWidth, height = read.Header->biHeight;

  TCorrectionParams params = ChainWithThreePointCurve();
  params.UseMask = masked;
  // The mask is sized to the picture and filled in both runs; UseMask alone decides whether the
  // pass consults it.
  params.Mask = TBitMatrix{width, height, nullptr};
  ASSERT_TRUE(AllocBitMatrix(params.Mask));
  // Columns run from a quarter of the width to 3 short of the right edge, and rows from a third of
  // the height to 1 short of the bottom.
  const TRect area{width / 4, height / 3, width - 3, height - 1};
  SetMaskRect(params.Mask, &area, true);

  TDibImage corrected;
  ASSERT_TRUE(CreateDibFromHeader(read, corrected));
  DibHolder result(corrected);
  // Corrects into a second image made from the source header, so read keeps the original pixels
  // for the comparison.
  ASSERT_TRUE(CorrectImage(read, corrected, params, {}));
  const fs::path written = dir / "corrected.bmp";
  ASSERT_EQ(WriteBmpFile(written, corrected.Header, corrected.Bits), kBmpOk);

  TDibImage reread;
  ASSERT_EQ(ReadBmpFile(written, reread), kBmpOk);
  DibHolder back(reread);
  ASSERT_EQ(reread.Header->biWidth, width);
  ASSERT_EQ(reread.Header->biHeight, height);
  int changed = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TRGBPixel in = GetPixel(read, x, y);
      const bool selected = !masked || MaskBit(params.Mask, x, y);
      const TRGBPixel expected = selected ? testing::ReferencePixel(in, params) : in;
      ASSERT_EQ(GetPixel(reread, x, y), expected) << x << "," << y;
      changed += expected != in;
    }
  // More than a tenth of the pixels must change, so the comparison cannot pass with a correction
  // that did nothing.
  EXPECT_GT(changed, width * height / 10);
  FreeBitMatrix(params.Mask);
}

// Runs the test once unmasked and once masked.
INSTANTIATE_TEST_SUITE_P(MaskedOrNot, CorrectFileToFile, ::testing::Bool());

}  // namespace
}  // namespace velmora
