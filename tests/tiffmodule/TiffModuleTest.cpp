// The module through its C exports, loaded as the program loads it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestPictures.h"
#include "imaging/TiffSamples.h"
#include "imaging/TiffModuleApi.h"
#include "platform/ProgramFolder.h"

namespace velmora {
namespace {

// The progress callback is a plain function taking only a float, so the row count and the cancel
// point live in globals; SetUp resets both before every test.
int rowsSeen = 0;
int stopAfterRows = -1;

// Counts each call and returns false on the call whose number equals stopAfterRows. With
// stopAfterRows at 3, calls 1 and 2 return true and call 3 returns false. At -1 the count never
// matches, so it never cancels.
bool CountRows(float) { return ++rowsSeen != stopAfterRows; }

class TiffModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module is loaded from the program folder, as the program loads it. RTLD_NOW makes an
    // unresolved symbol fail here rather than partway through a test, and RTLD_LOCAL keeps its
    // symbols out of the global namespace.
    handle_ = dlopen((ProgramFolder() / kTiffModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    read_ = reinterpret_cast<TReadTiffProc>(dlsym(handle_, kReadTiffExport));
    store_ = reinterpret_cast<TStoreTiffProc>(dlsym(handle_, kStoreTiffExport));
    ASSERT_NE(read_, nullptr);
    ASSERT_NE(store_, nullptr);
    rowsSeen = 0;
    stopAfterRows = -1;
  }
  // read_ and store_ point into the module and are invalid once dlclose has run.
  void TearDown() override {
    FreeDibImage(picture_);
    if (handle_) dlclose(handle_);
  }

  // A second argument of 0 asks for the header of page 1 only, with no pixel buffer. It fills
  // info_ and header, and discards the page count.
  std::int32_t ReadHeader(const std::filesystem::path& path, TBitmapInfoHeader& header) {
    std::int32_t unused = 0;
    return read_(path.c_str(), 0, 1, &unused, &info_, &header, nullptr, nullptr);
  }
  std::int32_t ReadPixels(const std::filesystem::path& path, TBitmapInfoHeader& header,
                          std::vector<std::uint8_t>& bits, TTiffProgressProc progress) {
    std::int32_t unused = 0;
    // The buffer is sized from the header just read and filled with 0xEE, so bytes the module
    // never writes stand out in the comparisons.
    bits.assign(static_cast<std::size_t>(DibPixelBytes(header)), 0xEE);
    return read_(path.c_str(), 1, 1, &unused, &info_, &header, bits.data(), progress);
  }
  std::int32_t Store(const std::filesystem::path& path, TTiffProgressProc progress = nullptr) {
    const TTiffStoreOptions options{0, 0, 0, 255};
    return store_(path.c_str(), 0, &options, picture_.Header, picture_.Bits, progress);
  }

  void* handle_ = nullptr;
  TReadTiffProc read_ = nullptr;
  TStoreTiffProc store_ = nullptr;
  TTiffInfo info_{};
  testing::TempDir dir_;
  // A 37×23 gradient at 11811 pixels per metre. The store test expects this as 118.11 pixels per
  // centimetre, which is 11811 / 100.
  TDibImage picture_ = testing::MakeGradientPicture(37, 23, 11811);
};

TEST_F(TiffModuleTest, StoresRgbLzwWithHorizontalPredictorAndResolution) {
  const auto path = dir_ / "a.tif";
  ASSERT_EQ(Store(path), kTiffOk);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  std::uint16_t compression = 0, predictor = 0, photometric = 0, bits = 0, samples = 0, unit = 0;
  float x = 0, y = 0;
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff, TIFFTAG_PREDICTOR, &predictor);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y);
  EXPECT_EQ(compression, COMPRESSION_LZW);
  EXPECT_EQ(predictor, PREDICTOR_HORIZONTAL);
  EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(samples, 3);
  // The resolution is written per centimetre: 11811 px/m becomes 118.11 on both axes.
  EXPECT_EQ(unit, RESUNIT_CENTIMETER);
  EXPECT_FLOAT_EQ(x, 118.11f);
  EXPECT_FLOAT_EQ(y, 118.11f);
  // The first row is the top of the picture, in red-green-blue order.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  ASSERT_EQ(TIFFReadScanline(tiff, row.data(), 0, 0), 1);
  const std::uint8_t* top = DibRow(picture_, 0);
  // DIB pixels are blue-green-red, so the TIFF's red sample matches top[2] and its blue matches
  // top[0].
  EXPECT_EQ(row[0], top[2]);
  EXPECT_EQ(row[1], top[1]);
  EXPECT_EQ(row[2], top[0]);
  TIFFClose(tiff);
}

TEST_F(TiffModuleTest, HeaderCallDescribesThePictureAndReportsNoPredictorLeftToUndo) {
  const auto path = dir_ / "a.tif";
  ASSERT_EQ(Store(path), kTiffOk);  // written with predictor 2
  TBitmapInfoHeader header{};
  ASSERT_EQ(ReadHeader(path, header), kTiffOk);
  // 40 is the size of a BITMAPINFOHEADER.
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 37);
  EXPECT_EQ(header.biHeight, 23);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biClrUsed, 0u);
  // The per-centimetre resolution that was stored comes back as the same 11811 px/m.
  EXPECT_EQ(header.biXPelsPerMeter, 11811);
  EXPECT_EQ(info_.IsCmyk, 0);
  // libtiff has already undone the differencing: nothing is left for the
  // program to undo.
  EXPECT_EQ(info_.Predictor, 1);
}

TEST_F(TiffModuleTest, PixelCallFillsBottomUpRowsAndCallsProgressOncePerRow) {
  const auto path = dir_ / "a.tif";
  ASSERT_EQ(Store(path), kTiffOk);
  TBitmapInfoHeader header{};
  ASSERT_EQ(ReadHeader(path, header), kTiffOk);
  std::vector<std::uint8_t> bits;
  ASSERT_EQ(ReadPixels(path, header, bits, CountRows), kTiffOk);
  // One progress call per row of the 23-row picture.
  EXPECT_EQ(rowsSeen, 23);
  // The whole buffer, padding included, equals picture_.Bits. The rows therefore come out
  // bottom-up with the same stride as the picture.
  EXPECT_EQ(std::memcmp(bits.data(), picture_.Bits, bits.size()), 0);
  // A null progress callback is accepted.
  EXPECT_EQ(ReadPixels(path, header, bits, nullptr), kTiffOk);
}

TEST_F(TiffModuleTest, FalseFromProgressCancelsWithThirty) {
  const auto path = dir_ / "a.tif";
  ASSERT_EQ(Store(path), kTiffOk);
  TBitmapInfoHeader header{};
  ASSERT_EQ(ReadHeader(path, header), kTiffOk);
  std::vector<std::uint8_t> bits;
  // CountRows returns false on the third row, so the read stops there with exactly three calls
  // seen.
  stopAfterRows = 3;
  EXPECT_EQ(ReadPixels(path, header, bits, CountRows), kTiffCancelled);
  EXPECT_EQ(rowsSeen, 3);

  rowsSeen = 0;
  EXPECT_EQ(Store(dir_ / "b.tif", CountRows), kTiffCancelled);
  // A cancelled store leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "b.tif"));
}

TEST_F(TiffModuleTest, PixelCallRefusesAHeaderThatNoLongerMatchesTheFile) {
  const auto path = dir_ / "a.tif";
  ASSERT_EQ(Store(path), kTiffOk);
  TBitmapInfoHeader header{};
  ASSERT_EQ(ReadHeader(path, header), kTiffOk);
  // 22 rows make DibPixelBytes one row short of what the file holds. The pixel call checks the
  // header against the file and answers kTiffTagError.
  header.biHeight = 22;  // smaller rows block than the file needs
  std::vector<std::uint8_t> bits;
  EXPECT_EQ(ReadPixels(path, header, bits, nullptr), kTiffTagError);
}

TEST_F(TiffModuleTest, FilesThatCannotBeReadGiveTheirCodes) {
  TBitmapInfoHeader header{};
  // A missing file gives kTiffAccessDenied. Both a file that starts like a TIFF but cannot be
  // parsed and one that is plain text give kTiffUnsupported.
  EXPECT_EQ(ReadHeader(dir_ / "missing.tif", header), kTiffAccessDenied);
  testing::WriteAllBytes(dir_ / "junk.tif", {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_EQ(ReadHeader(dir_ / "junk.tif", header), kTiffUnsupported);
  testing::WriteAllBytes(dir_ / "text.tif", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(ReadHeader(dir_ / "text.tif", header), kTiffUnsupported);
  std::int32_t unused = 0;
  // A null path for reading, or null options, header and bits for storing, give kTiffBadArguments.
  EXPECT_EQ(read_(nullptr, 0, 1, &unused, &info_, &header, nullptr, nullptr), kTiffBadArguments);
  EXPECT_EQ(store_((dir_ / "x.tif").c_str(), 0, nullptr, nullptr, nullptr, nullptr),
            kTiffBadArguments);
}

TEST_F(TiffModuleTest, ReportsCmykAndOtherDepthsWithoutFailingTheHeaderCall) {
  testing::TiffVariant cmyk;
  cmyk.photometric = PHOTOMETRIC_SEPARATED;
  cmyk.samplesPerPixel = 4;
  ASSERT_TRUE(testing::WriteTiffVariant(dir_ / "cmyk.tif", picture_, cmyk));
  TBitmapInfoHeader header{};
  // The header call succeeds for CMYK and flags it in info_ rather than failing.
  EXPECT_EQ(ReadHeader(dir_ / "cmyk.tif", header), kTiffOk);
  EXPECT_NE(info_.IsCmyk, 0);

  // Signed integer samples are not read: the header names their depth.
  TIFF* tiff = TIFFOpen((dir_ / "signed.tif").c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_INT);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const std::int32_t row[6] = {5, 5, 5, 1, 1, 1};
  // TIFFWriteScanline takes a non-const buffer, hence the cast.
  ASSERT_EQ(TIFFWriteScanline(tiff, const_cast<std::int32_t*>(row), 0, 0), 1);
  TIFFClose(tiff);
  EXPECT_EQ(ReadHeader(dir_ / "signed.tif", header), kTiffOk);
  EXPECT_EQ(info_.IsCmyk, 0);
  // 96 is 3 samples × 32 bits, so the caller sees a depth it cannot open instead of an error.
  EXPECT_EQ(header.biBitCount, 96);
}

// Pages of a scanner's document feeder, with a reduced copy of the first
// (a preview, not a page) between the first and the second.
TEST_F(TiffModuleTest, EveryPageOfAFileOfSeveralOpens) {
  const auto path = dir_ / "pages.tif";
  const std::uint32_t widths[] = {5, 9, 3};
  // The second entry, 2 wide, is the preview. Page numbers count only the other three, so pages 1
  // to 3 are 5, 9 and 3 wide and the page count is 3.
  ASSERT_TRUE(testing::WriteGrayPages(path, {{5, 2, 40, false, 100}, {2, 2, 7, true, 100},
                                             {9, 2, 80, false, 200}, {3, 2, 120, false, 300}}));

  for (int page = 1; page <= 3; ++page) {
    TBitmapInfoHeader header{};
    std::int32_t pages = 0;
    ASSERT_EQ(read_(path.c_str(), 0, page, &pages, &info_, &header, nullptr, nullptr), kTiffOk);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(header.biWidth, static_cast<std::int32_t>(widths[page - 1])) << page;
    // 3937, 7874 and 11811 px/m are 100, 200 and 300 dots per inch (dpi × 10000 / 254, rounded).
    EXPECT_EQ(header.biXPelsPerMeter, page == 1 ? 3937 : page == 2 ? 7874 : 11811) << page;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(DibPixelBytes(header)), 0);
    ASSERT_EQ(read_(path.c_str(), 1, page, &pages, &info_, &header, bits.data(), nullptr), kTiffOk);
    // The first decoded byte of page n is 40 × n, which tells the pages apart.
    EXPECT_EQ(bits[0], 40 * page) << page;
  }
  TBitmapInfoHeader header{};
  std::int32_t pages = 0;
  // Asking for page 4 of 3 fails with kTiffTagError but still reports the page count.
  EXPECT_EQ(read_(path.c_str(), 0, 4, &pages, &info_, &header, nullptr, nullptr), kTiffTagError);
  EXPECT_EQ(pages, 3);
}

// 0..1 becomes 0..255, rounded; values beyond are clipped, and a sample
// that is not a number is black.
TEST_F(TiffModuleTest, FloatingPointSamplesScaleZeroToOneAndClip) {
  struct Case {
    const char* name;
    std::uint16_t photometric;
    std::uint16_t bits;
    std::uint16_t samples;
    std::uint16_t predictor;
  };
  constexpr std::uint32_t kWidth = 23, kHeight = 5;
  // Multiples of 1/256 from -0.25 to 1.25: exact in every float size.
  const auto value = [](std::uint32_t x, std::uint32_t y, int s) {
    // One NaN sample per case; expected() maps it to 0 because every comparison with NaN is false.
    if (x == 3 && y == 1) return std::numeric_limits<double>::quiet_NaN();
    // The modulus gives 0..384, so values run from -0.25 to 384/256 - 0.25 = 1.25. For example,
    // x=1, y=0, s=0 gives 37/256 - 0.25 ≈ -0.105, which is clipped to 0.
    return static_cast<double>((x * 37 + y * 11 + static_cast<std::uint32_t>(s) * 5) % 385) / 256.0 - 0.25;
  };
  // Examples: 0.5 gives int(127.5 + 0.5) = 128, 1.1 gives 255, and -0.1 gives 0.
  const auto expected = [](double v) { return !(v > 0) ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255 + 0.5); };
  for (const Case& c : {Case{"rgb32", PHOTOMETRIC_RGB, 32, 3, 1}, Case{"rgb32_predictor", PHOTOMETRIC_RGB, 32, 3, 3},
                        Case{"gray32", PHOTOMETRIC_MINISBLACK, 32, 1, 1}, Case{"rgb64", PHOTOMETRIC_RGB, 64, 3, 1},
                        Case{"gray16_half", PHOTOMETRIC_MINISBLACK, 16, 1, 1}}) {
    const auto path = dir_ / (std::string(c.name) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, c.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Predictor 3, the floating-point predictor, is written with Deflate compression. The cases
    // with predictor 1 stay uncompressed.
    if (c.predictor != 1) {
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
      TIFFSetField(tiff, TIFFTAG_PREDICTOR, c.predictor);
    }
    // Contiguous samples: for rgb32 this is 23 × 3 × 32 / 8 = 276 bytes per row.
    std::vector<std::uint8_t> row(kWidth * c.samples * c.bits / 8);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      for (std::uint32_t x = 0; x < kWidth; ++x)
        for (int s = 0; s < c.samples; ++s) {
          const double v = value(x, y, s);
          std::uint8_t* at = row.data() + (x * c.samples + s) * c.bits / 8;
          if (c.bits == 64) {
            std::memcpy(at, &v, 8);
          } else if (c.bits == 32) {
            const float f = static_cast<float>(v);
            std::memcpy(at, &f, 4);
          } else {
            // The 16-bit case stores half-precision floats, built by the test helper.
            const std::uint16_t half = testing::HalfOf(v);
            std::memcpy(at, &half, 2);
          }
        }
      ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1) << c.name;
    }
    TIFFClose(tiff);

    TBitmapInfoHeader header{};
    ASSERT_EQ(ReadHeader(path, header), kTiffOk) << c.name;
    // Every float variant, gray or RGB, 16, 32 or 64 bits, opens as 24-bit.
    ASSERT_EQ(header.biBitCount, 24) << c.name;
    std::vector<std::uint8_t> bits;
    ASSERT_EQ(ReadPixels(path, header, bits, nullptr), kTiffOk) << c.name;
    const int stride = DibImageRowStride(header);
    int mismatches = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x)
        for (int channel = 0; channel < 3; ++channel) {
          // Gray has a single sample, which is expected in all three channels.
          const int want = expected(value(x, y, c.samples == 3 ? channel : 0));
          // Image row y is DIB row kHeight-1-y, and channel c sits at byte 2-c because DIB pixels
          // are blue-green-red.
          const int got = bits[(kHeight - 1 - y) * stride + 3 * x + 2 - channel];
          // Only the first three mismatches per case are reported, which keeps the output short.
          if (got != want && ++mismatches <= 3)
            ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << got << " not " << want;
        }
  }
}

TEST_F(TiffModuleTest, PictureWithoutResolutionGetsSeventyTwoDotsPerInch) {
  testing::TiffVariant plain;
  plain.withResolution = false;
  ASSERT_TRUE(testing::WriteTiffVariant(dir_ / "plain.tif", picture_, plain));
  TBitmapInfoHeader header{};
  ASSERT_EQ(ReadHeader(dir_ / "plain.tif", header), kTiffOk);
  // 72 dpi is 72 / 0.0254 ≈ 2834.6 px/m, rounded to 2835.
  EXPECT_EQ(header.biXPelsPerMeter, 2835);
  EXPECT_EQ(header.biYPelsPerMeter, 2835);
}

}  // namespace
}  // namespace velmora
