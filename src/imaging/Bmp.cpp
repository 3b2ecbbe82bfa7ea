/*
 * Reads and writes BMP files. On reading, the 14-byte file header is checked for the magic value,
 * and the core or information header is normalised into a TBitmapInfoHeader. BmpReader then
 * validates the fields, reads the palette into the header block after the 40-byte header, and
 * checks that the rows fit in what remains of the file. Only then are the rows allocated and read,
 * and top-down pictures turned over. ReadBmpHeader only probes the two headers. WriteBmpFile
 * writes the file header, the header block with its palette, and the rows through a SafeFileWriter
 * that replaces the file on Commit.
 */
#include "imaging/Bmp.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "imaging/StreamString.h"
#include "platform/SafeFile.h"

namespace velmora {
namespace {

// The file header holds type (2 bytes), file size (4), two reserved words (2 each) and pixel
// offset (4); FileHeader keeps only the type and the offset.
constexpr int kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr int kMaxPaletteEntries = 256;

struct FileHeader {
  std::uint16_t type = 0;
  std::uint32_t pixelOffset = 0;
};

// Little-endian decoding: bytes 0x42 0x4D give 0x4D42.
std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ReadFileHeader(std::istream& in, FileHeader& header) {
  unsigned char bytes[kFileHeaderSize];
  // A file shorter than 14 bytes fails here.
  if (!in.read(reinterpret_cast<char*>(bytes), kFileHeaderSize)) return false;
  header.type = Le16(bytes);
  header.pixelOffset = Le32(bytes + 10);
  return true;
}

// Reads the header after the file header into `info` (zeroed first; what
// the file does not reach stays 0). Returns the header size found in the
// file, or 0 when even that is missing.
std::uint32_t ReadInfoHeader(std::istream& in, TBitmapInfoHeader& info,
                             bool& complete) {
  info = TBitmapInfoHeader{};
  complete = false;
  unsigned char sizeBytes[4];
  if (!in.read(reinterpret_cast<char*>(sizeBytes), 4)) return 0;
  const std::uint32_t headerSize = Le32(sizeBytes);
  // biSize is always the 40-byte size, so in memory every header looks like an information header
  // whatever the file used.
  info.biSize = kInfoHeaderSize;

  unsigned char rest[36] = {};
  // After the 4-byte size, a core header has 8 bytes (16-bit width, height, planes, bit count);
  // any other size reads the 36 bytes that complete a 40-byte header, and longer headers are
  // skipped later.
  const std::streamsize wanted = headerSize == kCoreHeaderSize ? 8 : 36;
  in.read(reinterpret_cast<char*>(rest), wanted);
  // rest starts zeroed, so a short read leaves the missing fields at 0 and only clears complete.
  complete = in.gcount() == wanted;
  if (headerSize == kCoreHeaderSize) {
    // Core dimensions are unsigned 16-bit values, so they come out non-negative.
    info.biWidth = Le16(rest);
    info.biHeight = Le16(rest + 2);
    info.biPlanes = Le16(rest + 4);
    info.biBitCount = Le16(rest + 6);
  } else {
    // The 36 bytes are copied straight over the fields after biSize.
    std::memcpy(reinterpret_cast<unsigned char*>(&info) + 4, rest, 36);
  }
  return headerSize;
}

std::int64_t RemainingBytes(std::istream& in, std::int64_t fileSize) {
  const std::int64_t position = in.tellg();
  // A failed tellg counts as nothing left, so every size check against it fails.
  return position < 0 ? 0 : fileSize - position;
}

bool IsKnownBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Rows of a top-down file (negative height) are turned over so that every
// picture in memory is bottom-up with a positive height.
void MakeBottomUp(TDibImage& image, std::int64_t stride) {
  // Rows are swapped pairwise moving inward; for height 5, rows 0 and 4 swap, then 1 and 3, and
  // row 2 stays.
  TBitmapInfoHeader& h = *image.Header;
  if (h.biHeight >= 0) return;
  h.biHeight = -h.biHeight;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
  for (std::int64_t top = 0, bottom = h.biHeight - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.Bits + top * stride;
    std::uint8_t* b = image.Bits + bottom * stride;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

class BmpReader {
 public:
  BmpReader(std::istream& in, std::int64_t fileSize) : in_(in), fileSize_(fileSize) {}

  int Read(TDibImage& image) {
    FileHeader file;
    if (!ReadFileHeader(in_, file)) return kBmpStreamError;
    if (file.type != kBitmapMagic) return kBmpNotBitmap;

    TBitmapInfoHeader info;
    bool complete = false;
    const std::uint32_t headerSize = ReadInfoHeader(in_, info, complete);
    // A truncated header is reported as a stream error before anything is allocated.
    if (!complete) return kBmpStreamError;
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && !SkipLongerHeader(headerSize)) return kBmpStreamError;
    // Core headers leave biCompression at 0, so they always pass this check.
    if (info.biCompression != BI_RGB) return kBmpCompressed;

    // The block is zeroed, so palette entries the file does not supply read as 0, and the parsed
    // header is copied to its front.
    image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kFullHeaderBlockSize));
    if (!image.Header) return kBmpOutOfMemory;
    std::memset(image.Header, 0, kFullHeaderBlockSize);
    *image.Header = info;
    TBitmapInfoHeader& h = *image.Header;

    // A palette count of 0 means the full palette for depths of 8 bits or less: 8 bits gives 256
    // and 1 bit gives 2; 24-bit stays 0.
    if (h.biClrUsed == 0 && h.biBitCount <= 8 && IsKnownBitCount(h.biBitCount))
      h.biClrUsed = 1u << h.biBitCount;
    if (h.biPlanes != 1) return kBmpNotDib;
    // The palette is capped at 256 entries before ReadPalette copies it into the block.
    if (h.biClrUsed > kMaxPaletteEntries || !IsKnownBitCount(h.biBitCount) ||
        h.biWidth <= 0 || h.biHeight == 0)
      return kBmpStreamError;
    if (!ReadPalette(h, core)) return kBmpStreamError;

    // DibPixelBytes returns -1 for a zero, negative or oversized dimension or bit count.
    const std::int64_t pixelBytes = DibPixelBytes(h);
    if (pixelBytes < 0) return kBmpOutOfMemory;
    // The seek comes first, so the remaining-bytes check is measured from where the rows will
    // actually be read.
    SkipToPixels(file.pixelOffset, pixelBytes);
    // Never trust the file to hold what it declares: refuse before
    // allocating rows that the file cannot fill.
    if (pixelBytes > RemainingBytes(in_, fileSize_)) return kBmpStreamError;
    // The size field is clamped to fit 32 bits.
    h.biSizeImage = static_cast<std::uint32_t>(
        std::min<std::int64_t>(pixelBytes, UINT32_MAX));

    if (!AllocateDibSection(image)) return kBmpOutOfMemory;
    if (!in_.read(reinterpret_cast<char*>(image.Bits), pixelBytes)) return kBmpStreamError;
    // The stride is the byte count divided by the height's magnitude: width 3 at 24 bits is 9
    // bytes padded to 12, and height -2 gives 24 / 2 = 12.
    MakeBottomUp(image, pixelBytes / std::abs(static_cast<std::int64_t>(h.biHeight)));
    return kBmpOk;
  }

 private:
  // Header versions longer than 40 bytes (V4, V5) carry fields the program
  // does not use; the palette follows them.
  bool SkipLongerHeader(std::uint32_t headerSize) {
    // Headers of 40 bytes or fewer have nothing to skip.
    if (headerSize <= static_cast<std::uint32_t>(kInfoHeaderSize)) return true;
    // For example, a 124-byte header leaves 84 bytes to skip.
    const std::int64_t extra = headerSize - kInfoHeaderSize;
    if (extra > RemainingBytes(in_, fileSize_)) return false;
    return static_cast<bool>(in_.seekg(extra, std::ios::cur));
  }

  bool ReadPalette(TBitmapInfoHeader& h, bool core) {
    // The palette lives in the same block, right after the 40-byte header.
    auto* palette = reinterpret_cast<unsigned char*>(&h) + kInfoHeaderSize;
    const int entries = static_cast<int>(h.biClrUsed);
    if (!core)
      return static_cast<bool>(in_.read(reinterpret_cast<char*>(palette), entries * 4));
    if (!in_.read(reinterpret_cast<char*>(palette), entries * 3)) return false;
    // Core palettes are packed 3-byte triples; they are spread to 4-byte slots from the last down
    // so no triple is overwritten before it moves. Entry 2 moves from byte 6 to byte 8, and entry
    // 0 stays in place.
    for (int n = entries - 1; n >= 1; --n) {
      std::memmove(palette + 4 * n, palette + 3 * n, 3);
      palette[4 * n + 3] = 0;
    }
    if (entries > 0) palette[3] = 0;
    return true;
  }

  // Files that leave a gap between the palette and the rows say so in the
  // pixel-offset field; honour it when it points past the palette and the
  // rows still fit in the file.
  void SkipToPixels(std::uint32_t pixelOffset, std::int64_t pixelBytes) {
    const std::int64_t position = in_.tellg();
    // The reader only seeks forward: an offset at or before the current position is ignored.
    if (position < 0 || pixelOffset <= position) return;
    // If the rows would not fit after the offset, reading continues from the current position.
    if (static_cast<std::int64_t>(pixelOffset) + pixelBytes > fileSize_) return;
    in_.seekg(pixelOffset, std::ios::beg);
  }

  std::istream& in_;
  std::int64_t fileSize_;
};

std::int64_t StreamSize(std::istream& in) {
  // The size is measured at the end and the stream rewound for reading; a failure gives 0, so
  // every remaining-bytes check then fails.
  in.seekg(0, std::ios::end);
  const std::int64_t size = in.tellg();
  in.seekg(0, std::ios::beg);
  return size < 0 ? 0 : size;
}

}  // namespace

int ReadBmpHeader(const std::filesystem::path& fileName, TBitmapInfoHeader& header) {
  header = TBitmapInfoHeader{};
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return kBmpStreamError;
  FileHeader file;
  if (!ReadFileHeader(in, file)) return kBmpStreamError;
  if (file.type != kBitmapMagic) return kBmpNotBitmap;
  bool complete = false;
  // The completeness of the information header is ignored, so a truncated header still returns
  // kBmpOk with its missing fields at 0.
  ReadInfoHeader(in, header, complete);
  return kBmpOk;
}

int ReadBmpFile(const std::filesystem::path& fileName, TDibImage& image) {
  image = TDibImage{};
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return kBmpStreamError;
  BmpReader reader(in, StreamSize(in));
  const int result = reader.Read(image);
  // A failure after allocation frees the header block and any rows, leaving image empty.
  if (result != kBmpOk) FreeDibImage(image);
  return result;
}

int WriteBmpFile(const std::filesystem::path& fileName,
                 const TBitmapInfoHeader* header, const std::uint8_t* bits,
                 std::error_code* reason) {
  if (!header || !bits) return kBmpStreamError;
  // This is the same palette rule as DibHeaderSize: 24-bit or an explicit count uses biClrUsed, so
  // 8 bits with a count of 0 writes 256 entries.
  const int paletteEntries = (header->biBitCount == 24 || header->biClrUsed != 0)
                                 ? static_cast<int>(header->biClrUsed)
                                 : 1 << header->biBitCount;
  const std::int64_t imageSize = DibImageSize(*header);
  const std::int64_t headerBytes = kInfoHeaderSize + 4 * static_cast<std::int64_t>(paletteEntries);
  const std::int64_t offset = kFileHeaderSize + headerBytes;
  // The whole file must fit the 32-bit size field.
  if (imageSize < 0 || offset + imageSize > UINT32_MAX) return kBmpStreamError;

  SafeFileWriter file(fileName);
  // The failure path records the writer's own error when a reason was asked for.
  const auto failed = [&file, reason] {
    if (reason) *reason = file.Error();
    return kBmpStreamError;
  };
  if (!file.IsOpen()) return failed();
  std::ostream& out = file.Stream();
  WriteUInt16(out, kBitmapMagic);
  // The layout is file size, two zero reserved words, then the offset to the rows.
  WriteInt32(out, static_cast<std::int32_t>(offset + imageSize));
  WriteUInt16(out, 0);
  WriteUInt16(out, 0);
  WriteInt32(out, static_cast<std::int32_t>(offset));
  // The header and palette are written from memory exactly as held.
  out.write(reinterpret_cast<const char*>(header), headerBytes);
  out.write(reinterpret_cast<const char*>(bits), imageSize);
  // Success depends on Commit; an earlier write failure surfaces there.
  return file.Commit() ? kBmpOk : failed();
}

}  // namespace velmora
