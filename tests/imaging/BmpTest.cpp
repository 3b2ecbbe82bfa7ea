/*
 * Tests the bitmap reader and writer on small files built byte by byte. A good 3 x 2 24-bit
 * picture is read, written out again, damaged one field at a time and probed for its header. The
 * fixture writes each byte set to one temporary file and frees the last image before reading, so
 * every read starts from an empty image that TearDown frees at the end.
 */
#include "imaging/Bmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TempDir.h"

namespace velmora {
namespace {

using testing::ReadAllBytes;
using testing::TempDir;
using testing::WriteAllBytes;
using Bytes = std::vector<unsigned char>;

// Little-endian writers and a reader for header fields at byte offsets.
void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A 24-bit 3 x 2 bitmap with a 40-byte header: row bytes count up from 1.
Bytes Small24BitFile() {
  // 3 pixels of 3 bytes make 9 bytes, padded to a 12-byte stride; 54 is the 14-byte file header
  // plus the 40-byte info header.
  const int stride = 12, height = 2;
  Bytes b(54 + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  Put32(b, 22, height);
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int i = 0; i < stride * height; ++i) b[54 + i] = static_cast<unsigned char>(i + 1);
  return b;
}

class BmpTest : public ::testing::Test {
 protected:
  int Read(const Bytes& bytes) {
    WriteAllBytes(file_, bytes);
    FreeDibImage(image_);
    return ReadBmpFile(file_, image_);
  }
  void TearDown() override { FreeDibImage(image_); }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "picture.bmp";
  TDibImage image_;
};

TEST_F(BmpTest, WriteThenReadRoundTripsHeaderAndPixels) {
  ASSERT_EQ(Read(Small24BitFile()), kBmpOk);
  // The header and pixels sit in one block whose size is checked exactly.
  EXPECT_EQ(GlobalBlockSize(image_.Header), 1064u);
  EXPECT_NE(image_.Handle, 0u);
  EXPECT_EQ(image_.Header->biSizeImage, 24u);
  // The resolution fields are set so that the round trip has to carry them too.
  image_.Header->biXPelsPerMeter = 2835;
  image_.Header->biYPelsPerMeter = 3780;

  const auto copy = dir_ / "copy.bmp";
  ASSERT_EQ(WriteBmpFile(copy, image_.Header, image_.Bits), kBmpOk);
  TDibImage again;
  ASSERT_EQ(ReadBmpFile(copy, again), kBmpOk);
  // The 40-byte header and the 24 pixel bytes match exactly after the write and the second read.
  EXPECT_EQ(std::memcmp(again.Header, image_.Header, 40), 0);
  EXPECT_EQ(std::memcmp(again.Bits, image_.Bits, 24), 0);
  FreeDibImage(again);
}

TEST_F(BmpTest, Written24BitFileHasTheDesignedLayout) {
  ASSERT_EQ(Read(Small24BitFile()), kBmpOk);
  const auto out = dir_ / "out.bmp";
  ASSERT_EQ(WriteBmpFile(out, image_.Header, image_.Bits), kBmpOk);
  const Bytes b = ReadAllBytes(out);
  ASSERT_EQ(b.size(), 54u + 24u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Get32(b, 2), 54u + 24u) << "file size = 54 + image size, no palette";
  EXPECT_EQ(Get32(b, 6), 0u) << "both reserved words";
  EXPECT_EQ(Get32(b, 10), 54u) << "pixel offset";
  EXPECT_EQ(Get32(b, 14), 40u);
  EXPECT_EQ(Get32(b, 18), 3u);
  EXPECT_EQ(Get32(b, 22), 2u);
  EXPECT_EQ(Get32(b, 34), 24u) << "image size field as held in memory";
  for (int i = 0; i < 24; ++i) EXPECT_EQ(b[54 + i], i + 1);
}

TEST_F(BmpTest, FormatRefusals) {
  // Each case damages one field of the good file and names the code it must give; the image stays
  // empty afterwards.
  const struct {
    const char* name;
    void (*damage)(Bytes&);
    int code;
  } cases[] = {
      {"not BM", [](Bytes& b) { b[0] = 'X'; }, kBmpNotBitmap},
      {"bit fields", [](Bytes& b) { Put32(b, 30, 3); }, kBmpCompressed},
      {"RLE", [](Bytes& b) { Put32(b, 30, 1); }, kBmpCompressed},
      {"planes 2", [](Bytes& b) { Put16(b, 26, 2); }, kBmpNotDib},
      {"ends inside the pixels", [](Bytes& b) { b.resize(b.size() - 1); }, kBmpStreamError},
      {"shorter than a file header", [](Bytes& b) { b.resize(10); }, kBmpStreamError},
      {"ends inside the header", [](Bytes& b) { b.resize(30); }, kBmpStreamError},
      {"more than 256 colours", [](Bytes& b) { Put32(b, 46, 300); }, kBmpStreamError},
      {"bit count 7", [](Bytes& b) { Put16(b, 28, 7); }, kBmpStreamError},
      {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, kBmpStreamError},
      {"absurd size", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); Put32(b, 22, 0x7FFFFFFF); },
       kBmpOutOfMemory},
      {"size beyond the file", [](Bytes& b) { Put32(b, 18, 5000); Put32(b, 22, 5000); },
       kBmpStreamError},
  };
  // Read frees the previous image first, so each case starts empty.
  for (const auto& c : cases) {
    Bytes b = Small24BitFile();
    c.damage(b);
    EXPECT_EQ(Read(b), c.code) << c.name;
    EXPECT_EQ(image_.Header, nullptr) << c.name;
    EXPECT_EQ(image_.Bits, nullptr) << c.name;
  }
  // A missing file counts as a stream error.
  EXPECT_EQ(ReadBmpFile(dir_ / "missing.bmp", image_), kBmpStreamError);
}

TEST_F(BmpTest, ZeroImageSizeFieldIsComputed) {
  Bytes b = Small24BitFile();
  // With the size field at zero, the reader computes it: a 12-byte stride times 2 rows gives 24.
  Put32(b, 34, 0);
  ASSERT_EQ(Read(b), kBmpOk);
  EXPECT_EQ(image_.Header->biSizeImage, 24u);
}

TEST_F(BmpTest, LyingImageSizeFieldCannotOverrunTheRows) {
  Bytes b = Small24BitFile();
  // A size field of 1 << 30, with 64 extra bytes after the pixels. The reader keeps 24 from the
  // file's own size, and the last pixel byte is still 24.
  Put32(b, 34, 1u << 30);
  b.resize(b.size() + 64, 0xEE);
  ASSERT_EQ(Read(b), kBmpOk);
  EXPECT_EQ(image_.Header->biSizeImage, 24u);
  EXPECT_EQ(image_.Bits[23], 24);
}

TEST_F(BmpTest, CoreHeaderPaletteIsWidened) {
  // OS/2 core header, 8 bits, 2 x 1 pixels, a 3-byte palette of 256 entries.
  Bytes b(14 + 12 + 256 * 3 + 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  // A 12-byte core header: 16-bit width, height, planes and bit count at offsets 18, 20, 22 and
  // 24.
  Put32(b, 14, 12);
  Put16(b, 18, 2);
  Put16(b, 20, 1);
  Put16(b, 22, 1);
  Put16(b, 24, 8);
  // Each 3-byte palette entry starts with its index, followed by 0x11 and 0x22.
  for (int n = 0; n < 256; ++n) {
    b[26 + 3 * n] = static_cast<unsigned char>(n);
    b[26 + 3 * n + 1] = 0x11;
    b[26 + 3 * n + 2] = 0x22;
  }
  // The two pixel bytes follow the palette, at 26 + 768.
  b[26 + 768] = 7;
  b[26 + 769] = 9;
  ASSERT_EQ(Read(b), kBmpOk);
  // The reader widens the header to 40 bytes and each palette entry to 4 bytes with a zero fourth
  // byte.
  EXPECT_EQ(image_.Header->biSize, 40u);
  EXPECT_EQ(image_.Header->biClrUsed, 256u);
  const auto* palette = reinterpret_cast<const unsigned char*>(image_.Header) + 40;
  for (int n : {0, 1, 128, 255}) {
    EXPECT_EQ(palette[4 * n], n);
    EXPECT_EQ(palette[4 * n + 1], 0x11);
    EXPECT_EQ(palette[4 * n + 2], 0x22);
    EXPECT_EQ(palette[4 * n + 3], 0);
  }
  EXPECT_EQ(image_.Bits[0], 7);
  EXPECT_EQ(image_.Bits[1], 9);
}

TEST_F(BmpTest, HeaderProbe) {
  TBitmapInfoHeader h;
  WriteAllBytes(file_, Small24BitFile());
  EXPECT_EQ(ReadBmpHeader(file_, h), kBmpOk);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biWidth, 3);

  // 20 bytes hold the file header but only part of the info header.
  Bytes cut = Small24BitFile();
  cut.resize(20);
  WriteAllBytes(file_, cut);
  EXPECT_EQ(ReadBmpHeader(file_, h), kBmpOk) << "an early end leaves fields zero";
  EXPECT_EQ(h.biBitCount, 0);

  // 10 bytes are shorter than the 14-byte file header.
  cut.resize(10);
  WriteAllBytes(file_, cut);
  EXPECT_EQ(ReadBmpHeader(file_, h), kBmpStreamError);
  cut = Small24BitFile();
  cut[1] = 'A';
  WriteAllBytes(file_, cut);
  EXPECT_EQ(ReadBmpHeader(file_, h), kBmpNotBitmap);
}

TEST_F(BmpTest, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(Read(Small24BitFile()), kBmpOk);
  // A missing folder and a null header both fail as stream errors.
  EXPECT_EQ(WriteBmpFile(dir_ / "no-folder" / "x.bmp", image_.Header, image_.Bits),
            kBmpStreamError);
  EXPECT_EQ(WriteBmpFile(file_, nullptr, image_.Bits), kBmpStreamError);
  // The earlier file is still, byte for byte, the one that Read wrote.
  EXPECT_EQ(ReadAllBytes(file_), Small24BitFile());
}

}  // namespace
}  // namespace velmora
