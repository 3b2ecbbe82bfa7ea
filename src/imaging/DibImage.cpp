#include "imaging/DibImage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace velmora {
namespace {

// Each global block starts with its size; the caller sees the bytes after.
constexpr std::size_t kBlockPrefix = alignof(std::max_align_t);

// Handle value marking rows that belong to the record's bitmap section.
constexpr std::uintptr_t kSectionHandle = 1;

struct TReclaimer {
  std::function<bool()> Free;
  std::thread::id Thread;
};

TReclaimer& Reclaimer() {
  static TReclaimer reclaimer;
  return reclaimer;
}

// `allocate` until it succeeds or nothing more can be freed.
template <typename Allocate>
void* AllocateReclaiming(Allocate allocate) {
  void* block = allocate();
  const TReclaimer& reclaimer = Reclaimer();
  while (!block && reclaimer.Free && reclaimer.Thread == std::this_thread::get_id() &&
         reclaimer.Free())
    block = allocate();
  return block;
}

// Blocks of this size and more (the rows of a picture) are mapped from the
// system directly, aligned to huge pages and marked for them: a pass over a
// 24-megapixel picture then meets a few dozen page faults instead of tens of
// thousands, and far fewer address translations miss.
constexpr std::size_t kMappedBlock = std::size_t{4} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t MappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Zero-filled, as every fresh mapping is.
unsigned char* MapBlock(std::size_t bytes) {
  if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
  const std::size_t length = MappedLength(bytes);
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (first + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > first) ::munmap(mapped, aligned - first);
  const std::size_t tail = first + length + kHugePage - (aligned + length);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<unsigned char*>(aligned);
}

// A block with its size in front; zeroed on request.
void* AllocSizedBlock(std::size_t size, bool zeroed) {
  if (size > SIZE_MAX - kBlockPrefix) return nullptr;
  const std::size_t total = size + kBlockPrefix;
  auto* raw = static_cast<unsigned char*>(AllocateReclaiming([total, zeroed]() -> void* {
    if (total >= kMappedBlock) return MapBlock(total);
    return zeroed ? std::calloc(1, total) : std::malloc(total);
  }));
  if (!raw) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  return raw + kBlockPrefix;
}

}  // namespace

void SetMemoryReclaimer(std::function<bool()> reclaimer) {
  Reclaimer() = TReclaimer{std::move(reclaimer), std::this_thread::get_id()};
}

void* AllocGlobalBlock(std::size_t size) { return AllocSizedBlock(size, false); }

std::size_t GlobalBlockSize(const void* block) {
  if (!block) return 0;
  std::size_t size;
  std::memcpy(&size, static_cast<const unsigned char*>(block) - kBlockPrefix,
              sizeof size);
  return size;
}

void FreeGlobalBlock(void* block) {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kBlockPrefix;
  const std::size_t total = GlobalBlockSize(block) + kBlockPrefix;
  if (total >= kMappedBlock)
    ::munmap(raw, MappedLength(total));
  else
    std::free(raw);
}

int DibRowStride(int bitsPerRow) {
  // Widened so that bit counts near the top of the range cannot overflow.
  return static_cast<int>(((static_cast<std::int64_t>(bitsPerRow) + 31) / 32) * 4);
}

int DibHeaderSize(const TBitmapInfoHeader& header) {
  if (header.biBitCount == 24 || header.biClrUsed != 0)
    return kInfoHeaderSize + 4 * static_cast<int>(header.biClrUsed);
  return kInfoHeaderSize + 4 * (1 << header.biBitCount);
}

int DibImageRowStride(const TBitmapInfoHeader& header) {
  const std::int64_t bits =
      static_cast<std::int64_t>(header.biWidth) * header.biBitCount;
  return static_cast<int>((bits + 31) / 32 * 4);
}

std::int64_t DibImageSize(const TBitmapInfoHeader& header) {
  return static_cast<std::int64_t>(DibImageRowStride(header)) * header.biHeight;
}

std::int64_t DibPixelBytes(const TBitmapInfoHeader& header) {
  const std::int64_t width = header.biWidth;
  const std::int64_t height = header.biHeight < 0
                                  ? -static_cast<std::int64_t>(header.biHeight)
                                  : header.biHeight;
  if (width <= 0 || height <= 0 || width > kMaxDibDimension ||
      height > kMaxDibDimension || header.biBitCount == 0 ||
      header.biBitCount > 32)
    return -1;
  const std::int64_t stride = (width * header.biBitCount + 31) / 32 * 4;
  return stride * height;
}

bool AllocateDibSection(TDibImage& image) {
  const std::int64_t bytes = image.Header ? DibPixelBytes(*image.Header) : -1;
  if (bytes <= 0 || static_cast<std::uint64_t>(bytes) > SIZE_MAX) return false;
  // Zeroed, so that row padding never carries leftover memory into a saved
  // file (large blocks come from zero pages at no extra cost).
  auto* bits = static_cast<std::uint8_t*>(AllocSizedBlock(static_cast<std::size_t>(bytes), true));
  if (!bits) return false;
  image.Bits = bits;
  image.Handle = kSectionHandle;
  return true;
}

bool CreateDibFromHeader(const TDibImage& source, TDibImage& dest) {
  dest = TDibImage{};
  const std::size_t size = GlobalBlockSize(source.Header);
  if (size < sizeof(TBitmapInfoHeader)) return false;
  dest.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(size));
  if (!dest.Header) return false;
  std::memcpy(dest.Header, source.Header, size);
  if (!AllocateDibSection(dest)) {
    FreeGlobalBlock(dest.Header);
    dest = TDibImage{};
    return false;
  }
  return true;
}

void FreeDibImage(TDibImage& image) {
  // Rows of a bitmap section are a global block as well, only zeroed.
  FreeGlobalBlock(image.Header);
  FreeGlobalBlock(image.Bits);
  image = TDibImage{};
}

}  // namespace velmora
