/*
 * Exercises the libjpeg-based file compressor and decompressor through in-memory streams. Decode
 * wraps a byte vector in a FILE and returns an owned TDibImage, and Encode collects the
 * compressor's output into a byte vector. The tests cover JFIF density conversion both ways,
 * round-trip fidelity, quality clamping, colour spaces, damaged and oversized input, the row
 * callback, progress and aborts. JpegComponentsTest gives each test a 37 x 23 gradient.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "JpegTestFiles.h"
#include "TestPictures.h"
#include "imaging/JpegCompressor.h"
#include "imaging/JpegDecompressor.h"
#include "imaging/JpegFile.h"
#include "imaging/PictureLimits.h"

namespace velmora {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::MakeRawJpeg;
using testing::RawJpeg;

// The densities stay -1 unless the decode succeeded.
struct DecodeResult {
  bool ok = false;
  TDibImage image;  // owns header and bits when ok
  int unit = -1;
  int xDensity = -1;
  int yDensity = -1;
};

// Runs the decompressor over bytes held in memory.
DecodeResult Decode(const Bytes& bytes, TJPEGFileDecompressor& decompressor) {
  DecodeResult result;
  // fmemopen takes a non-const buffer even for reading, hence the cast, and "rb" keeps the bytes
  // unwritten. The unique_ptr closes the stream on every return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(const_cast<unsigned char*>(bytes.data()), bytes.size(), "rb"), std::fclose);
  auto* header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  std::uint8_t* bits = nullptr;
  // A null stream from fmemopen short-circuits to failure without calling Decompress.
  result.ok = file && decompressor.Decompress(file.get(), *header, bits);
  if (!result.ok) {
    // On failure the decompressor must leave bits null, so only the header block needs freeing
    // here.
    EXPECT_EQ(bits, nullptr);
    FreeGlobalBlock(header);
    return result;
  }
  // On success the caller owns the header and the bits and releases them with FreeDibImage.
  result.image.Header = header;
  result.image.Bits = bits;
  result.unit = decompressor.DensityUnit();
  result.xDensity = decompressor.XDensity();
  result.yDensity = decompressor.YDensity();
  return result;
}

DecodeResult Decode(const Bytes& bytes) {
  TJPEGFileDecompressor decompressor;
  return Decode(bytes, decompressor);
}

Bytes Encode(const TDibImage& image, TJPEGFileCompressor& compressor) {
  std::ostringstream stream;
  // A failed compression yields an empty vector, which the tests read as failure.
  if (!compressor.Compress(stream, *image.Header, image.Bits)) return {};
  const std::string text = stream.str();
  return Bytes(text.begin(), text.end());
}

bool HasMarker(const Bytes& bytes, unsigned char marker) {
  // A plain byte scan with no segment parsing, so a hit may also come from inside a segment's
  // payload.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == marker) return true;
  return false;
}

class JpegComponentsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeDibImage(picture_);
    // Resets the picture-size limit so that a test which sets it can't affect later ones.
    SetMaxPictureBytes(0);
  }
  TDibImage picture_ = testing::MakeGradientPicture(37, 23);
};

struct DensityCase {
  int unit;
  std::uint16_t density;
  std::int32_t pelsPerMeter;
  friend void PrintTo(const DensityCase& c, std::ostream* out) {
    *out << "unit " << c.unit << " density " << c.density;
  }
};

class JfifDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(JfifDensityTest, ConvertsToPixelsPerMetre) {
  const DensityCase c = GetParam();
  EXPECT_EQ(JfifDensityToPelsPerMeter(c.unit, c.density), c.pelsPerMeter);
}

// Unit 1 is dots per inch (300 / 0.0254 m rounds to 11811) and unit 2 is dots per centimetre (118
// becomes 11800). Unit 0 is scaled so that density 1 counts as 72 dpi, giving 2835, and 65535
// gives 185768504.
INSTANTIATE_TEST_SUITE_P(Units, JfifDensityTest,
                         ::testing::Values(DensityCase{0, 1, 2835}, DensityCase{0, 2, 5669},
                                           DensityCase{1, 72, 2835}, DensityCase{1, 300, 11811},
                                           DensityCase{1, 254, 10000}, DensityCase{2, 118, 11800},
                                           DensityCase{2, 65535, 6553500},
                                           DensityCase{0, 65535, 185768504}));

TEST(JfifDensityWrite, ResolutionBecomesDotsPerCentimetreRoundedHalfToEven) {
  const std::pair<std::int32_t, std::uint16_t> cases[] = {
      {11811, 118}, {2835, 28}, {50, 0}, {150, 2}, {250, 2}, {-5, 0}, {0, 0}, {10'000'000, 65535}};
  for (const auto& [pelsPerMeter, density] : cases)
    EXPECT_EQ(PelsPerMeterToJfifDensity(pelsPerMeter), density) << pelsPerMeter;
}

TEST_F(JpegComponentsTest, RoundTripStaysWithinTolerance) {
  TJPEGFileCompressor compressor;
  compressor.Quality = 95;
  const Bytes bytes = Encode(picture_, compressor);
  ASSERT_FALSE(bytes.empty());
  DecodeResult result = Decode(bytes);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.image.Header->biBitCount, 24);
  // Handle 0 marks rows held in a global block rather than a section, and FreeDibImage releases
  // them as a block.
  EXPECT_EQ(result.image.Handle, 0u);
  EXPECT_LE(testing::MaxPixelDifference(picture_, result.image), 40);
  EXPECT_LT(testing::MeanPixelDifference(picture_, result.image), 3.0);
  // Row padding is cleared, not left as whatever the block held.
  const int stride = DibImageRowStride(*result.image.Header);
  // 37 pixels take 111 bytes, so the stride is 112 and byte 111 of each row is its one padding
  // byte.
  for (int y = 0; y < 23; ++y) EXPECT_EQ(result.image.Bits[y * stride + 37 * 3], 0);
  FreeDibImage(result.image);
}

TEST_F(JpegComponentsTest, WritesBaselineJfifWithTheGivenDensityAndNoRestarts) {
  TJPEGFileCompressor compressor;
  compressor.DensityUnit = 2;
  compressor.XDensity = 118;
  compressor.YDensity = 59;
  const Bytes bytes = Encode(picture_, compressor);
  ASSERT_GT(bytes.size(), 20u);
  // Offset 6 skips the start marker (2 bytes), the APP0 marker (2) and its length (2), landing on
  // the JFIF identifier and its terminating zero.
  EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
  EXPECT_TRUE(HasMarker(bytes, 0xC0));   // baseline frame
  EXPECT_FALSE(HasMarker(bytes, 0xC2));  // no progressive frame
  EXPECT_FALSE(HasMarker(bytes, 0xDD));  // no restart interval
  DecodeResult result = Decode(bytes);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.unit, 2);
  EXPECT_EQ(result.xDensity, 118);
  EXPECT_EQ(result.yDensity, 59);
  FreeDibImage(result.image);
}

TEST_F(JpegComponentsTest, QualityChangesTheSizeAndIsClamped) {
  TJPEGFileCompressor compressor;
  compressor.Quality = 100;
  const std::size_t best = Encode(picture_, compressor).size();
  compressor.Quality = 500;
  // 500 clamps to 100 and -3 to 1, so each encodes to exactly the size of its bound.
  EXPECT_EQ(Encode(picture_, compressor).size(), best);
  compressor.Quality = 1;
  const std::size_t worst = Encode(picture_, compressor).size();
  compressor.Quality = -3;
  EXPECT_EQ(Encode(picture_, compressor).size(), worst);
  EXPECT_LT(worst, best);
}

TEST_F(JpegComponentsTest, RefusesPicturesThatAreNot24Bit) {
  TJPEGFileCompressor compressor;
  picture_.Header->biBitCount = 32;
  EXPECT_TRUE(Encode(picture_, compressor).empty());
  // Restores the bit count before TearDown frees picture_.
  picture_.Header->biBitCount = 24;
}

// The rows as the decoder shows them: each once, top row first, and the
// same bytes as the picture it returns. The file is larger than the
// reader's buffer, so the reads go on across refills; cut short, it fails.
TEST(JpegRowsRead, EveryRowOnceTopFirstAcrossBufferRefills) {
  TDibImage noisy = testing::MakePhotoPicture(1200, 900);
  TJPEGFileCompressor compressor;
  compressor.Quality = 100;
  const Bytes bytes = Encode(noisy, compressor);
  FreeDibImage(noisy);
  // Quality 100 on a noisy 1200 x 900 picture keeps the file above 512 KiB, so reading it needs
  // several buffer refills.
  ASSERT_GT(bytes.size(), 512u * 1024);
  std::vector<int> rowsSeen;
  std::vector<unsigned char> seen;
  TJPEGFileDecompressor decompressor;
  // Copies only 3 * width bytes of each row, leaving out the padding so that the bytes line up
  // with those gathered from DibRow below.
  decompressor.OnRows = [&](const std::uint8_t* first, int rows, int width, std::int64_t stride) {
    for (int i = 0; i < rows; ++i) {
      // Pushes a running count for each row, so the vector's size equals the number of rows
      // delivered.
      rowsSeen.push_back(static_cast<int>(rowsSeen.size()));
      seen.insert(seen.end(), first + i * stride, first + i * stride + 3 * width);
    }
  };
  DecodeResult result = Decode(bytes, decompressor);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(rowsSeen.size(), 900u);
  std::vector<unsigned char> rows;
  // DibRow takes top-down indices over bottom-up storage, so this gathers rows top first, the
  // order the callback must match.
  for (int y = 0; y < 900; ++y) {
    const std::uint8_t* row = DibRow(result.image, y);
    rows.insert(rows.end(), row, row + 3 * 1200);
  }
  EXPECT_TRUE(seen == rows);
  FreeDibImage(result.image);
  // The same file cut to three quarters of its length must fail to decode.
  EXPECT_FALSE(Decode(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 3 / 4))).ok);
}

TEST(JpegColourSpaces, GrayscaleOpensAs24BitGray) {
  RawJpeg spec;
  spec.space = JCS_GRAYSCALE;
  spec.components = 1;
  DecodeResult result = Decode(MakeRawJpeg(spec));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.image.Header->biBitCount, 24);
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      const std::uint8_t* pixel = DibRow(result.image, y) + 3 * x;
      EXPECT_EQ(pixel[0], pixel[1]);
      EXPECT_EQ(pixel[1], pixel[2]);
      // A grey source must open as three equal channels, each within 6 of the ramp sample it was
      // made from.
      EXPECT_NEAR(pixel[0], testing::RampSample(x, y, 0), 6);
    }
  FreeDibImage(result.image);
}

TEST(JpegColourSpaces, CmykIsARefusedRead) {
  RawJpeg spec;
  spec.space = JCS_CMYK;
  spec.components = 4;
  EXPECT_FALSE(Decode(MakeRawJpeg(spec)).ok);
}

TEST(JpegColourSpaces, ProgressiveFilesOpen) {
  RawJpeg spec;
  spec.progressive = true;
  DecodeResult result = Decode(MakeRawJpeg(spec));
  ASSERT_TRUE(result.ok);
  FreeDibImage(result.image);
}

TEST(JpegDensity, FileWithoutJfifCountsAsSeventyTwoDotsPerInch) {
  RawJpeg spec;  // unit 0, density 1:1
  DecodeResult result = Decode(MakeRawJpeg(spec));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.unit, 0);
  // Unit 0 with density 1 converts to 2835 pixels per metre, which is 72 dpi.
  EXPECT_EQ(JfifDensityToPelsPerMeter(result.unit, static_cast<std::uint16_t>(result.xDensity)),
            2835);
  FreeDibImage(result.image);
}

TEST(JpegDamage, TruncatedStreamsFailCleanly) {
  RawJpeg spec;
  spec.width = 64;
  spec.height = 64;
  const Bytes whole = MakeRawJpeg(spec);
  for (const std::size_t length : {std::size_t{0}, std::size_t{2}, std::size_t{20},
                                   std::size_t{200}, whole.size() / 2, whole.size() - 2}) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(Decode(cut).ok) << length;
  }
}

TEST(JpegDamage, PictureOverTheSizeLimitIsRefusedBeforeDecoding) {
  RawJpeg spec;
  spec.width = 64;
  spec.height = 64;
  const Bytes bytes = MakeRawJpeg(spec);
  // 64 x 64 x 3 is 12288 pixel bytes. A limit one byte lower refuses the file, and a limit equal
  // to it lets the file through.
  SetMaxPictureBytes(64 * 64 * 3 - 1);
  EXPECT_FALSE(Decode(bytes).ok);
  SetMaxPictureBytes(64 * 64 * 3);
  DecodeResult result = Decode(bytes);
  EXPECT_TRUE(result.ok);
  FreeDibImage(result.image);
  SetMaxPictureBytes(0);
}

TEST_F(JpegComponentsTest, ProgressRisesToOneHundredOnlyWhileEnabled) {
  TJPEGFileCompressor compressor;
  std::vector<int> seen;
  compressor.OnProgress = [&](int percent) { seen.push_back(percent); };
  Encode(picture_, compressor);
  // Without ProgressEnabled the handler is never called.
  EXPECT_TRUE(seen.empty());
  compressor.ProgressEnabled = true;
  const Bytes bytes = Encode(picture_, compressor);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);

  TJPEGFileDecompressor decompressor;
  std::vector<int> decoded;
  decompressor.ProgressEnabled = true;
  decompressor.OnProgress = [&](int percent) { decoded.push_back(percent); };
  DecodeResult result = Decode(bytes, decompressor);
  ASSERT_TRUE(result.ok);
  ASSERT_FALSE(decoded.empty());
  EXPECT_TRUE(std::is_sorted(decoded.begin(), decoded.end()));
  EXPECT_EQ(decoded.back(), 100);
  FreeDibImage(result.image);
}

TEST_F(JpegComponentsTest, AbortFromTheProgressEventFailsTheRun) {
  TJPEGFileCompressor compressor;
  compressor.ProgressEnabled = true;
  // Calling Abort inside the progress handler must end the run with no output and leave Aborted
  // set.
  compressor.OnProgress = [&](int) { compressor.Abort(); };
  EXPECT_TRUE(Encode(picture_, compressor).empty());
  EXPECT_TRUE(compressor.Aborted());

  compressor.ProgressEnabled = false;
  const Bytes bytes = Encode(picture_, compressor);
  ASSERT_FALSE(bytes.empty());
  // The abort state resets at the start of each run, so a later run without progress succeeds.
  EXPECT_FALSE(compressor.Aborted());  // each run starts afresh

  TJPEGFileDecompressor decompressor;
  decompressor.ProgressEnabled = true;
  decompressor.OnProgress = [&](int) { decompressor.Abort(); };
  EXPECT_FALSE(Decode(bytes, decompressor).ok);
  EXPECT_TRUE(decompressor.Aborted());
}

TEST_F(JpegComponentsTest, ExceptionInTheProgressEventAbortsInsteadOfUnwindingThroughC) {
  TJPEGFileCompressor compressor;
  compressor.ProgressEnabled = true;
  // The thrown exception must not escape Compress. Instead the run fails and reports itself as
  // aborted.
  compressor.OnProgress = [](int) { throw std::runtime_error("handler failed"); };
  EXPECT_TRUE(Encode(picture_, compressor).empty());
  EXPECT_TRUE(compressor.Aborted());
}

}  // namespace
}  // namespace velmora
