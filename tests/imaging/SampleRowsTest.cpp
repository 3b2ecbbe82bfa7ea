// Samples with alpha or more than 8 bits become the same 24-bit pixels
// whichever file they come from: a PNG and a TIFF holding the same samples
// read as the same picture.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "PngSamples.h"
#include "SampleContent.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "imaging/PictureFiles.h"
#include "imaging/SampleRows.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The samples of testing::WritePngVariant as a contiguous TIFF with
// unassociated alpha.
bool WriteTiffLikePng(const fs::path& path, std::uint32_t width, std::uint32_t height,
                      const testing::PngVariant& v) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  const int channels = testing::png_samples::Channels(v.colorType);
  const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, v.depth);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
  bool ok = true;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::vector<std::uint16_t> wide;
    std::vector<std::uint8_t> narrow;
    for (std::uint32_t x = 0; x < width; ++x)
      for (int s = 0; s < channels; ++s) {
        const std::uint32_t value = testing::png_samples::Stored(v, x, y, s, 1);
        wide.push_back(static_cast<std::uint16_t>(value));
        narrow.push_back(static_cast<std::uint8_t>(value));
      }
    void* row = v.depth == 16 ? static_cast<void*>(wide.data()) : narrow.data();
    ok = ok && TIFFWriteScanline(tiff, row, y, 0) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

TEST(SampleRows, PngAndTiffWithTheSameSamplesReadAlike) {
  testing::TempDir dir;
  ScriptedUserChannel channel;
  ScopedUserChannel scope(channel);
  for (const testing::PngVariant v : {testing::PngVariant{PNG_COLOR_TYPE_RGB_ALPHA, 16},
                                      testing::PngVariant{PNG_COLOR_TYPE_GRAY_ALPHA, 8}}) {
    ASSERT_TRUE(testing::WritePngVariant(dir / "a.png", 61, 47, v));
    ASSERT_TRUE(WriteTiffLikePng(dir / "a.tif", 61, 47, v));
    TOpenedPicture png, tiff;
    ASSERT_TRUE(ReadPictureFile(dir / "a.png", {}, png));
    ASSERT_TRUE(ReadPictureFile(dir / "a.tif", {}, tiff));
    EXPECT_EQ(testing::MaxPixelDifference(png.Image, tiff.Image), 0) << v.depth;
    FreeDibImage(png.Image);
    FreeDibImage(tiff.Image);
  }
  EXPECT_TRUE(channel.Boxes().empty());
}

// Premultiplied colours (as a HEIF file may hold them) over white: the
// colour plus what the alpha leaves of the white.
TEST(SampleRows, AssociatedAlphaAddsTheWhiteTheAlphaLeaves) {
  const SampleRowConverter converter({4, 1023, true});
  const std::vector<std::uint16_t> samples = {0,   0,   0,   0,   512,  0,    1023, 1023,
                                              300, 300, 300, 512, 1023, 1023, 1023, 1023};
  std::vector<std::uint8_t> bgr(12);
  converter.ToBgr(samples.data(), 4, bgr.data());
  // Transparent: white. Half covered: 300 + 511 of 1023. Opaque: as it is.
  EXPECT_EQ(bgr,
            (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 128, 202, 202, 202, 255, 255, 255}));
}

}  // namespace
}  // namespace velmora
