#pragma once
// The in-memory picture: a device-independent bitmap.
//
// A TDibImage is a plain record passed by value; every copy shares the same
// header block and rows, and exactly one holder frees them with
// FreeDibImage (or owns them through a DibHolder).
//
// Layout: Header points to a 40-byte information header followed by the
// colour table; rows are bottom-up (image row y starts at
// Bits + (biHeight - 1 - y) * stride), pixels in blue, green, red order,
// every row padded to a multiple of 4 bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace velmora {

struct TBitmapInfoHeader {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(TBitmapInfoHeader) == 40, "information header is 40 bytes");

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr int kInfoHeaderSize = 40;
// Header block of a picture read from a file: the information header plus
// room for a full 256-entry palette.
inline constexpr int kFullHeaderBlockSize = kInfoHeaderSize + 256 * 4;

struct TDibImage {
  // Non-zero while the rows belong to a bitmap section made by
  // AllocateDibSection; 0 when Bits is a global block (AllocGlobalBlock)
  // owned by the record, as decoded JPEG pictures arrive.
  std::uintptr_t Handle = 0;
  TBitmapInfoHeader* Header = nullptr;
  std::uint8_t* Bits = nullptr;
};

// Global memory blocks: allocations that know their own size, as the
// program's header blocks must (CreateDibFromHeader copies a whole block).
void* AllocGlobalBlock(std::size_t size);
std::size_t GlobalBlockSize(const void* block);
void FreeGlobalBlock(void* block);

// What frees memory that can be spared (older undo steps) when the memory
// for a picture or a header cannot be had: it returns true when it freed
// some, and the allocation is tried again, until it returns false. Only
// the thread that set it calls it; an empty function removes it.
void SetMemoryReclaimer(std::function<bool()> reclaimer);

// Size arithmetic.
int DibRowStride(int bitsPerRow);
int DibHeaderSize(const TBitmapInfoHeader& header);
int DibImageRowStride(const TBitmapInfoHeader& header);
std::int64_t DibImageSize(const TBitmapInfoHeader& header);

// Bytes of pixel rows for a header, or -1 when the header describes no
// picture that can be held (non-positive or absurd sizes, overflow).
std::int64_t DibPixelBytes(const TBitmapInfoHeader& header);
// Largest width or height the program accepts.
inline constexpr std::int32_t kMaxDibDimension = 1 << 20;

// Allocates the pixel rows of a bitmap section for the header in `image`
// and marks them as belonging to it. False (rows untouched) when the size is
// not representable or memory is short.
bool AllocateDibSection(TDibImage& image);

// A new, empty picture with a copy of `source`'s whole header block. Pixel
// contents are not copied or cleared.
bool CreateDibFromHeader(const TDibImage& source, TDibImage& dest);

// Frees header and rows and zeroes the record; a zeroed record is left as is.
void FreeDibImage(TDibImage& image);

// First byte of image row y (y = 0 is the top row).
inline std::uint8_t* DibRow(const TDibImage& image, int y) {
  const std::int64_t stride = DibImageRowStride(*image.Header);
  return image.Bits + (image.Header->biHeight - 1 - y) * stride;
}

// Owns one picture and frees it exactly once.
class DibHolder {
 public:
  DibHolder() = default;
  explicit DibHolder(TDibImage image) : image_(image) {}
  ~DibHolder() { FreeDibImage(image_); }
  DibHolder(DibHolder&& other) noexcept : image_(other.Release()) {}
  DibHolder& operator=(DibHolder&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  DibHolder(const DibHolder&) = delete;
  DibHolder& operator=(const DibHolder&) = delete;

  const TDibImage& Get() const { return image_; }
  TDibImage& Get() { return image_; }
  bool Empty() const { return image_.Header == nullptr; }
  TDibImage Release() { return std::exchange(image_, TDibImage{}); }
  void Reset(TDibImage image = {}) {
    FreeDibImage(image_);
    image_ = image;
  }

 private:
  TDibImage image_;
};

}  // namespace velmora
