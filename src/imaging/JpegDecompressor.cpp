#include "imaging/JpegDecompressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/JpegSupport.h"
#include "imaging/PictureLimits.h"

namespace velmora {

// Everything a decode touches after setjmp lives here, outside the frame
// that calls setjmp, so nothing is lost or left dangling by the jump.
struct DecodeJob {
  std::FILE* source;
  TJPEGFileDecompressor* owner;
  TBitmapInfoHeader* header;
  std::uint8_t* bits;
};

struct DecodeAccess {
  static void KeepDensity(TJPEGFileDecompressor& owner, const jpeg_decompress_struct& cinfo) {
    owner.densityUnit_ = cinfo.density_unit;
    owner.xDensity_ = cinfo.X_density;
    owner.yDensity_ = cinfo.Y_density;
  }
};

namespace {

// Rows handed to libjpeg per call; it fills as many as it can at once.
constexpr int kRowsPerCall = 16;

// The file is read in large pieces: a photograph of several megabytes then
// takes a few dozen reads instead of thousands.
constexpr std::size_t kInputBufferSize = 256 * 1024;

// A libjpeg source over a C file, as libjpeg's own, with a larger buffer.
struct FileSource {
  jpeg_source_mgr pub;  // first: libjpeg sees only this part
  std::FILE* file;
  bool startOfFile;
  JOCTET* buffer;
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true;
}

// At the end of the file an end-of-picture marker is put in after a warning
// (which our error manager turns into a read error), as libjpeg's own does.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  std::size_t read = std::fread(source->buffer, 1, kInputBufferSize, source->file);
  if (read == 0) {
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    read = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = read;
  source->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* source = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InstallFileSource(jpeg_decompress_struct& cinfo, std::FILE* file) {
  auto pool = [&cinfo](std::size_t bytes) {
    return (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, bytes);
  };
  auto* source = static_cast<FileSource*>(pool(sizeof(FileSource)));
  source->buffer = static_cast<JOCTET*>(pool(kInputBufferSize));
  source->file = file;
  source->startOfFile = true;
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  cinfo.src = &source->pub;
}

bool IsConvertible(J_COLOR_SPACE space, int components) {
  return (space == JCS_GRAYSCALE && components == 1) ||
         ((space == JCS_YCbCr || space == JCS_RGB) && components == 3);
}

void FillHeader(TBitmapInfoHeader& header, const jpeg_decompress_struct& cinfo) {
  std::memset(&header, 0, sizeof header);
  header.biSize = kInfoHeaderSize;
  header.biWidth = static_cast<std::int32_t>(cinfo.output_width);
  header.biHeight = static_cast<std::int32_t>(cinfo.output_height);
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<std::uint32_t>(DibImageSize(header));
}

// Decodes rows straight into the bottom-up block: the row pointers run
// from the last row of the block upward.
void ReadRows(jpeg_decompress_struct& cinfo, DecodeJob& job) {
  const std::int64_t stride = DibImageRowStride(*job.header);
  const JDIMENSION height = cinfo.output_height;
  auto* rows = static_cast<JSAMPARRAY>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                sizeof(JSAMPROW) * kRowsPerCall));
  while (cinfo.output_scanline < height) {
    const JDIMENSION first = cinfo.output_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(kRowsPerCall, height - first);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = job.bits + static_cast<std::int64_t>(height - 1 - (first + i)) * stride;
    const JDIMENSION read = jpeg_read_scanlines(&cinfo, rows, count);
    if (read > 0 && job.owner->OnRows)
      job.owner->OnRows(rows[0], static_cast<int>(read), static_cast<int>(cinfo.output_width), -stride);
  }
}

// Clears the padding at the end of every row, which libjpeg never writes.
void ClearPadding(const DecodeJob& job) {
  const std::int64_t stride = DibImageRowStride(*job.header);
  const std::int64_t used = std::int64_t{job.header->biWidth} * 3;
  if (stride == used) return;
  for (std::int32_t y = 0; y < job.header->biHeight; ++y)
    std::memset(job.bits + y * stride + used, 0, static_cast<std::size_t>(stride - used));
}

// The one frame with setjmp: only plain records live here.
bool RunDecode(DecodeJob& job) {
  jpeg_decompress_struct cinfo;
  jpeg::ErrorManager errors;
  jpeg::ProgressMonitor monitor;
  cinfo.err = jpeg::InstallErrorManager(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    FreeGlobalBlock(job.bits);
    job.bits = nullptr;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg::InstallProgressMonitor(monitor, *job.owner, reinterpret_cast<j_common_ptr>(&cinfo));
  InstallFileSource(cinfo, job.source);
  jpeg_read_header(&cinfo, TRUE);
  DecodeAccess::KeepDensity(*job.owner, cinfo);
  if (!IsConvertible(cinfo.jpeg_color_space, cinfo.num_components)) ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
  if (AcceptedPictureBytes(cinfo.image_width, cinfo.image_height) < 0) ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  cinfo.out_color_space = JCS_EXT_BGR;
  cinfo.mem->max_memory_to_use = static_cast<long>(MaxPictureBytes());
  jpeg_start_decompress(&cinfo);
  FillHeader(*job.header, cinfo);
  job.bits = static_cast<std::uint8_t*>(
      AllocGlobalBlock(static_cast<std::size_t>(DibPixelBytes(*job.header))));
  if (!job.bits) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
  ReadRows(cinfo, job);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  ClearPadding(job);
  return true;
}

}  // namespace

std::int32_t JfifDensityToPelsPerMeter(int unit, std::uint16_t density) {
  const long double d = density;
  const long double perMeter = unit == 1   ? d * 1000.0L / 25.4L
                               : unit == 2 ? d * 100.0L
                                           : d * 72000.0L / 25.4L;
  return static_cast<std::int32_t>(std::nearbyint(perMeter));
}

bool TJPEGFileDecompressor::Decompress(std::FILE* source, TBitmapInfoHeader& header,
                                       std::uint8_t*& bits) {
  BeginRun();
  bits = nullptr;
  if (!source) return false;
  DecodeJob job{source, this, &header, nullptr};
  if (!RunDecode(job)) return false;
  bits = job.bits;
  ReportPercent(100);  // libjpeg's last report comes before the last rows
  return true;
}

}  // namespace velmora
