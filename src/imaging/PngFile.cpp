#include "imaging/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

#include "imaging/FileMessages.h"
#include "imaging/NewPicture.h"
#include "imaging/PictureLimits.h"
#include "imaging/ReadOutcome.h"
#include "imaging/SampleRows.h"
#include "imaging/WholeFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// libpng reports errors by jumping back to the frame that called setjmp;
// warnings (damaged ancillary chunks) change nothing the program uses.
void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Everything a decode touches after setjmp lives here, outside the frame
// that calls setjmp, so nothing is lost or left dangling by the jump.
struct ReadJob {
  std::FILE* source;
  const TProgressCallback* step;
  TDibImage* image;
  // Samples of every row of an interlaced picture, or of one row
  // (malloc'd; freed by the caller of RunRead).
  std::uint8_t* samples;
  // Made once the header is known, owned by the caller of RunRead.
  std::optional<SampleRowConverter>* converter;
  TReadOutcome outcome;
};

// Asks libpng for 8-bit blue, green, red rows where that is all there is
// to do; other pictures come as gray or RGB samples (8 or 16 bits, native
// order) with alpha where the file has any, for the sample converter.
// True when rows come ready as blue, green, red.
bool RequestTransforms(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool transparentColor = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparentColor) png_set_tRNS_to_alpha(png);
  if (depth == 16 && std::endian::native == std::endian::little) png_set_swap(png);
  const bool alpha = transparentColor || (colorType & PNG_COLOR_MASK_ALPHA) != 0;
  const bool ready = depth <= 8 && !alpha;
  if (ready) {
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
  }
  return ready;
}

void TakeResolution(png_structp png, png_infop info, TBitmapInfoHeader& header) {
  png_uint_32 x = 0, y = 0;
  int unit = PNG_RESOLUTION_UNKNOWN;
  if (!png_get_pHYs(png, info, &x, &y, &unit) || unit != PNG_RESOLUTION_METER) return;
  constexpr png_uint_32 kMax = std::numeric_limits<std::int32_t>::max();
  header.biXPelsPerMeter = static_cast<std::int32_t>(std::min(x, kMax));
  header.biYPelsPerMeter = static_cast<std::int32_t>(std::min(y, kMax));
}

// Reads every pass of every row; rows of samples go to `rowOf(y)`. False
// when the user cancelled.
template <typename RowOf>
bool ReadAllRows(png_structp png, int passes, png_uint_32 height, const ReadJob& job, RowOf rowOf) {
  const float total = static_cast<float>(passes) * static_cast<float>(height);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, rowOf(y), nullptr);
      const float done = static_cast<float>(pass) * static_cast<float>(height) + y + 1;
      if (!ReportProgress(*job.step, done / total)) return false;
    }
  return true;
}

// Decodes after the header has been read and checked.
void DecodeRows(png_structp png, png_infop info, ReadJob& job) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const bool ready = RequestTransforms(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (!AllocatePicture(width, height, *job.image)) {
    job.outcome = TReadOutcome::NoMemory;
    return;
  }
  TakeResolution(png, info, *job.image->Header);
  const TDibImage& image = *job.image;
  if (ready) {
    // libpng writes each pass's pixels into the picture's own rows.
    if (!ReadAllRows(png, passes, height, job,
                     [&](png_uint_32 y) { return DibRow(image, static_cast<int>(y)); }))
      job.outcome = TReadOutcome::Cancelled;
    return;
  }
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const std::size_t rows = passes > 1 ? height : 1;
  job.samples = static_cast<std::uint8_t*>(std::malloc(rowBytes * rows));
  if (!job.samples) {
    job.outcome = TReadOutcome::NoMemory;
    return;
  }
  const SampleRowConverter& converter = job.converter->emplace(TSampleLayout{
      png_get_channels(png, info), png_get_bit_depth(png, info) == 16 ? 65535u : 255u, false});
  auto samplesOf = [&](png_uint_32 y) { return job.samples + (rows > 1 ? y * rowBytes : 0); };
  if (passes > 1) {
    if (!ReadAllRows(png, passes, height, job, samplesOf)) {
      job.outcome = TReadOutcome::Cancelled;
      return;
    }
    for (png_uint_32 y = 0; y < height; ++y)
      converter.ToBgr(samplesOf(y), width, DibRow(image, static_cast<int>(y)));
    return;
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, job.samples, nullptr);
    converter.ToBgr(job.samples, width, DibRow(image, static_cast<int>(y)));
    if (!ReportProgress(*job.step, static_cast<float>(y + 1) / static_cast<float>(height))) {
      job.outcome = TReadOutcome::Cancelled;
      return;
    }
  }
}

// libpng buffers a whole text or profile chunk of any length a file
// claims before it finds the file too short. The program reads those
// through the metadata path: libpng skips every chunk but the few that
// make the picture.
void SkipChunksNotUsed(png_structp png) {
  static constexpr png_byte kNotUsed[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0sCAL\0sBIT\0sPLT\0sRGB\0"
      "tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kNotUsed, sizeof kNotUsed / 5);
}

// The one frame with setjmp: only plain records live here.
void RunRead(ReadJob& job) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    job.outcome = TReadOutcome::NoMemory;
    return;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    job.outcome = TReadOutcome::Damaged;
    return;
  }
  png_init_io(png, job.source);
  png_set_user_limits(png, kMaxDibDimension, kMaxDibDimension);
  SkipChunksNotUsed(png);
  png_read_info(png, info);
  if (AcceptedPictureBytes(png_get_image_width(png, info), png_get_image_height(png, info)) < 0) {
    job.outcome = TReadOutcome::TooLarge;
  } else {
    job.outcome = TReadOutcome::Done;
    DecodeRows(png, info, job);
  }
  png_destroy_read_struct(&png, &info, nullptr);
}

bool HasPngSignature(std::FILE* file) {
  png_byte signature[8];
  return std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
         png_sig_cmp(signature, 0, sizeof signature) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

struct WriteJob {
  std::ostream* stream;
  const TProgressCallback* step;
  const TDibImage* image;
  bool cancelled;
};

void WriteBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* stream = static_cast<std::ostream*>(png_get_io_ptr(png));
  if (!stream->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length)))
    png_error(png, "write failed");
}

void FlushBytes(png_structp png) { static_cast<std::ostream*>(png_get_io_ptr(png))->flush(); }

// The one frame with setjmp: only plain records live here. True when the
// whole picture was written.
bool RunWrite(WriteJob& job) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const TBitmapInfoHeader& header = *job.image->Header;
  png_set_write_fn(png, job.stream, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(header.biWidth),
               static_cast<png_uint_32>(header.biHeight), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(header.biXPelsPerMeter),
                 static_cast<png_uint_32>(header.biYPelsPerMeter), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  for (std::int32_t y = 0; y < header.biHeight; ++y) {
    png_write_row(png, DibRow(*job.image, y));
    if (!ReportProgress(*job.step,
                        static_cast<float>(y + 1) / static_cast<float>(header.biHeight))) {
      job.cancelled = true;
      png_destroy_write_struct(&png, &info);
      return false;
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// libpng 1.6.37 to 1.6.39 ignores an iCCP chunk shorter than this.
constexpr std::size_t kShortestReadProfileChunk = 92;

// The data of an iCCP chunk: the profile's name, the compression method
// (0, zlib) and the compressed profile. A small profile that packs into
// too short a chunk is stored unpacked instead.
bool ProfileChunkData(const std::vector<std::uint8_t>& icc, std::vector<std::uint8_t>& data) {
  static constexpr char kName[] = "ICC Profile";
  for (int level : {Z_BEST_COMPRESSION, Z_NO_COMPRESSION}) {
    data.assign(kName, kName + sizeof kName);  // with the terminating zero
    data.push_back(0);
    const std::size_t head = data.size();
    uLongf packed = compressBound(static_cast<uLong>(icc.size()));
    data.resize(head + packed);
    if (compress2(data.data() + head, &packed, icc.data(), static_cast<uLong>(icc.size()),
                  level) != Z_OK)
      return false;
    data.resize(head + packed);
    if (data.size() >= kShortestReadProfileChunk) break;
  }
  return true;
}

}  // namespace

bool ReadPngPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                    TDibImage& image) {
  image = TDibImage{};
  std::optional<SampleRowConverter> converter;
  ReadJob job{nullptr, &progress.Step, &image, nullptr, &converter, TReadOutcome::Damaged};
  if (std::unique_ptr<std::FILE, FileCloser> file{std::fopen(fileName.c_str(), "rb")};
      file && HasPngSignature(file.get())) {
    ScopedFileProgress scope(progress, kCaptionReading, fileName);
    job.source = file.get();
    RunRead(job);
  }
  std::free(job.samples);
  return FinishRead(job.outcome, fileName, image);
}

bool AddPngColorProfile(const std::filesystem::path& fileName,
                        const std::vector<std::uint8_t>& icc) {
  if (icc.empty()) return true;
  // Signature, then the header chunk: length, type, 13 bytes, CRC.
  constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
  std::vector<std::uint8_t> file, data;
  if (ReadWholeFile(fileName, 2 * MaxPictureBytes(), file) != TReadOutcome::Done ||
      file.size() < kAfterHeader || std::memcmp(file.data() + 12, "IHDR", 4) != 0 ||
      !ProfileChunkData(icc, data))
    return false;
  std::vector<std::uint8_t> chunk = {'i', 'C', 'C', 'P'};
  chunk.insert(chunk.end(), data.begin(), data.end());
  std::vector<std::uint8_t> out(file.begin(), file.begin() + kAfterHeader);
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), chunk.begin(), chunk.end());
  PutBigEndian32(out, static_cast<std::uint32_t>(
                          crc32(crc32(0, nullptr, 0), chunk.data(), static_cast<uInt>(chunk.size()))));
  out.insert(out.end(), file.begin() + kAfterHeader, file.end());
  return WriteWholeFile(fileName, out.data(), out.size());
}

bool WritePngPicture(const std::filesystem::path& fileName, const TDibImage& image,
                     const TFileProgress& progress,
                     const SafeFileWriter::TBeforeRename& beforeRename) {
  SafeFileWriter writer(fileName);
  WriteJob job{&writer.Stream(), &progress.Step, &image, false};
  bool written = false;
  if (writer.IsOpen()) {
    ScopedFileProgress scope(progress, kCaptionWriting, fileName);
    written = RunWrite(job);
  }
  written = written && writer.Commit(beforeRename);
  if (!written && !job.cancelled)
    ShowError(FormatMessage(kMsgFileWriteError, ShortFileName(fileName)));
  return written;
}

}  // namespace velmora
