/*
 * Checks the size arithmetic of device-independent bitmaps and the life of a TDibImage record.
 * Headers come from AllocGlobalBlock, AllocateDibSection adds the pixels, and CreateDibFromHeader
 * copies a header and gives it a fresh section. FreeDibImage or a DibHolder gives the memory back.
 */
#include "imaging/DibImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

TEST(DibSizes, RowStridePadsToFourBytes) {
  // Each stride is the row's bits rounded up to whole bytes, then up to a multiple of four. For
  // example, 120 bits are 15 bytes, padded to 16, and 33 bits need 5 bytes, padded to 8.
  const struct { int bits, stride; } cases[] = {
      {24 * 1, 4}, {24 * 3, 12}, {24 * 5, 16}, {0, 0}, {8 * 5, 8}, {1 * 33, 8}};
  for (const auto& c : cases) EXPECT_EQ(DibRowStride(c.bits), c.stride) << c.bits;
}

TEST(DibSizes, HeaderSizeCountsThePalette) {
  TBitmapInfoHeader h{};
  h.biBitCount = 24;
  // The palette adds four bytes per colour, and 24 bits need none. Three used colours give 40 + 12
  // = 52. With biClrUsed 0, 8 bits imply 256 entries (40 + 1024 = 1064) and 4 bits imply 16 (40 +
  // 64 = 104).
  EXPECT_EQ(DibHeaderSize(h), 40);
  h.biClrUsed = 3;
  EXPECT_EQ(DibHeaderSize(h), 52);
  h.biBitCount = 8;
  h.biClrUsed = 0;
  EXPECT_EQ(DibHeaderSize(h), 1064);
  h.biBitCount = 4;
  EXPECT_EQ(DibHeaderSize(h), 104);
}

TEST(DibSizes, ImageSizeIsA64BitProduct) {
  TBitmapInfoHeader h{};
  h.biBitCount = 24;
  h.biWidth = 40000;
  h.biHeight = 30000;
  // 40000 pixels of 3 bytes make a 120000-byte row, and 30000 rows give 3.6e9, beyond a 32-bit
  // int. DibPixelBytes gives -1 for a width of zero or over kMaxDibDimension.
  EXPECT_EQ(DibImageRowStride(h), 120000);
  EXPECT_EQ(DibImageSize(h), 3600000000LL);
  EXPECT_EQ(DibPixelBytes(h), 3600000000LL);
  h.biWidth = kMaxDibDimension + 1;
  EXPECT_EQ(DibPixelBytes(h), -1);
  h.biWidth = 0;
  EXPECT_EQ(DibPixelBytes(h), -1);
}

// Zero-fills the whole block, so palette space past the 40-byte header starts cleared. blockSize
// must cover the header, and the caller frees the block.
TBitmapInfoHeader* NewHeader(int width, int height, int bits, std::size_t blockSize) {
  auto* h = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(blockSize));
  std::memset(h, 0, blockSize);
  h->biSize = 40;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<std::uint16_t>(bits);
  return h;
}

TEST(DibImage, CreateFromHeaderCopiesTheWholeBlock) {
  TDibImage source;
  source.Header = NewHeader(3, 2, 8, 1064);
  // Marking the block's last byte shows the copy spans all 1064 bytes, palette included.
  reinterpret_cast<unsigned char*>(source.Header)[1063] = 0xAB;  // last palette byte
  ASSERT_TRUE(AllocateDibSection(source));

  TDibImage copy;
  ASSERT_TRUE(CreateDibFromHeader(source, copy));
  EXPECT_NE(copy.Header, source.Header);
  EXPECT_EQ(GlobalBlockSize(copy.Header), 1064u);
  EXPECT_EQ(std::memcmp(copy.Header, source.Header, 1064), 0);
  EXPECT_NE(copy.Handle, 0u);
  ASSERT_NE(copy.Bits, nullptr);
  copy.Bits[DibImageSize(*copy.Header) - 1] = 1;  // every row byte is writable

  FreeDibImage(copy);
  EXPECT_EQ(copy.Header, nullptr);
  EXPECT_EQ(copy.Bits, nullptr);
  EXPECT_EQ(copy.Handle, 0u);
  FreeDibImage(copy);  // a zeroed record stays as it is
  FreeDibImage(source);
}

TEST(DibImage, CreateFromHeaderFailsForUnholdableSizes) {
  TDibImage source;
  source.Header = NewHeader(kMaxDibDimension, kMaxDibDimension * 2, 24, 40);
  TDibImage dest;
  EXPECT_FALSE(CreateDibFromHeader(source, dest));
  EXPECT_EQ(dest.Header, nullptr);
  EXPECT_EQ(dest.Bits, nullptr);
  FreeDibImage(source);
}

TEST(DibImage, RowsAreBottomUp) {
  DibHolder holder;
  holder.Get().Header = NewHeader(2, 3, 24, 40);
  ASSERT_TRUE(AllocateDibSection(holder.Get()));
  const TDibImage& image = holder.Get();
  // A width of 2 at 24 bits is 6 bytes, padded to an 8-byte stride. Bottom-up storage puts row 2
  // at offset 0 and row 0 at 2 * 8 = 16.
  EXPECT_EQ(DibRow(image, 2), image.Bits) << "the last row is stored first";
  EXPECT_EQ(DibRow(image, 0), image.Bits + 2 * 8);

  DibHolder single;
  single.Get().Header = NewHeader(5, 1, 24, 40);
  ASSERT_TRUE(AllocateDibSection(single.Get()));
  EXPECT_EQ(DibRow(single.Get(), 0), single.Get().Bits);
}

TEST(DibImage, HolderFreesOnceAndHandsOver) {
  DibHolder a;
  a.Get().Header = NewHeader(1, 1, 24, 40);
  ASSERT_TRUE(AllocateDibSection(a.Get()));
  // Moving empties a, and Release then empties b, so raw is freed by hand exactly once.
  DibHolder b(std::move(a));
  EXPECT_TRUE(a.Empty());
  EXPECT_FALSE(b.Empty());
  TDibImage raw = b.Release();
  EXPECT_TRUE(b.Empty());
  FreeDibImage(raw);
}

TEST(DibImage, PictureSizedBlocksKeepTheirSizeAndSectionsStartCleared) {
  // Blocks of a picture's size come from the system rather than the heap.
  const std::size_t bytes = (std::size_t{9} << 20) + 5;
  auto* block = static_cast<std::uint8_t*>(AllocGlobalBlock(bytes));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalBlockSize(block), bytes);
  block[0] = 1;
  block[bytes - 1] = 2;
  FreeGlobalBlock(block);

  DibHolder big;
  // 2001 pixels give 6003 bytes per row, padded to 6004, and 1501 rows make 9012004 bytes, all
  // expected to start at zero.
  big.Get().Header = NewHeader(2001, 1501, 24, 40);
  ASSERT_TRUE(AllocateDibSection(big.Get()));
  const std::int64_t size = DibImageSize(*big.Get().Header);
  EXPECT_TRUE(std::all_of(big.Get().Bits, big.Get().Bits + size, [](std::uint8_t b) { return b == 0; }));
  big.Get().Bits[size - 1] = 7;
}

TEST(DibImage, GlobalBlockRowsAreFreedAsBlocks) {
  // Rows that arrive as a separate block (Handle 0), as decoded JPEG
  // pictures do, go back through the block allocator.
  TDibImage image;
  image.Header = NewHeader(4, 4, 24, 40);
  image.Bits = static_cast<std::uint8_t*>(AllocGlobalBlock(48));
  EXPECT_EQ(image.Handle, 0u);
  FreeDibImage(image);  // the sanitizer build catches a mismatched free
  EXPECT_EQ(image.Bits, nullptr);
}

}  // namespace
}  // namespace velmora
