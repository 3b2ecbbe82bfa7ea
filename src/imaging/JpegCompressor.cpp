/*
 * Turns a 24-bit picture into a JPEG stream written to a std::ostream. Compress checks the picture
 * and allocates the output buffer, then RunEncode drives libjpeg: error manager, progress monitor,
 * the stream destination callbacks, settings, the caller's segments and then the rows. Every
 * libjpeg error, a failed stream write and an abort raised from a progress step jump back to the
 * setjmp in RunEncode, which destroys the compressor and returns false. The progress monitor and
 * the abort flag come from TJPEGComponent.
 */
#include "imaging/JpegCompressor.h"

#include <algorithm>
#include <memory>

#include "imaging/JpegSupport.h"

namespace velmora {
namespace {

// Compressed output reaches the stream in writes of this size. The buffer sits inside
// StreamDestination, which Compress puts on the heap rather than the stack.
constexpr std::size_t kOutputBufferSize = 64 * 1024;

// A libjpeg destination that writes through a std::ostream.
struct StreamDestination {
  jpeg_destination_mgr pub;  // first: libjpeg sees only this part
  std::ostream* target;
  JOCTET buffer[kOutputBufferSize];
};

// A failed write calls ERREXIT, which jumps to RunEncode's setjmp, so Compress returns false.
void WriteOut(j_compress_ptr cinfo, std::size_t bytes) {
  auto* dest = reinterpret_cast<StreamDestination*>(cinfo->dest);
  // The stream writes without throwing (no exceptions mask is set), so
  // nothing unwinds through libjpeg.
  if (!dest->target->write(reinterpret_cast<const char*>(dest->buffer),
                           static_cast<std::streamsize>(bytes)))
    ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Runs at jpeg_start_compress and again after each flush, handing libjpeg the whole buffer as free
// space.
void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<StreamDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kOutputBufferSize;
}

// libjpeg calls this only when the buffer is full, so the full size is written. Returning TRUE
// means the buffer was emptied and libjpeg does not suspend.
boolean EmptyBuffer(j_compress_ptr cinfo) {
  WriteOut(cinfo, kOutputBufferSize);
  InitDestination(cinfo);
  return TRUE;
}

// Run by jpeg_finish_compress. It writes only the filled part: with 1000 bytes still free, 64536
// bytes go out.
void TermDestination(j_compress_ptr cinfo) {
  WriteOut(cinfo, kOutputBufferSize - cinfo->dest->free_in_buffer);
}

// Size and colour space are set before jpeg_set_defaults, which reads in_color_space to choose its
// defaults. The lines after it override those defaults. JCS_EXT_BGR lets the rows be passed as
// stored, blue first. Quality is clamped, so 0 becomes 1 and 150 becomes 100. The TRUE forces
// baseline-compatible quantisation tables.
void Configure(jpeg_compress_struct& cinfo, const TJPEGFileCompressor& settings,
               const TBitmapInfoHeader& header) {
  cinfo.image_width = static_cast<JDIMENSION>(header.biWidth);
  cinfo.image_height = static_cast<JDIMENSION>(header.biHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(settings.Quality, 1, 100), TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = static_cast<UINT8>(settings.DensityUnit);
  cinfo.X_density = settings.XDensity;
  cinfo.Y_density = settings.YDensity;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = FALSE;
  cinfo.smoothing_factor = 0;
  cinfo.restart_interval = 0;
  cinfo.restart_in_rows = 0;
  cinfo.input_gamma = 1.0;
}

// Holds only pointers, so nothing in it is lost when a longjmp unwinds through RunEncode.
struct EncodeJob {
  std::ostream* target;
  TJPEGFileCompressor* owner;
  const TBitmapInfoHeader* header;
  const std::uint8_t* bits;
};

// Feeds the bottom-up rows top row first.
void WriteRows(jpeg_compress_struct& cinfo, const EncodeJob& job) {
  // Scanline n is stored row height-1-n. With height 3, scanline 0 reads stored row 2; the stride
  // includes the row padding.
  const std::int64_t stride = DibImageRowStride(*job.header);
  const JDIMENSION height = cinfo.image_height;
  while (cinfo.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        job.bits + static_cast<std::int64_t>(height - 1 - cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
}

// The one frame with setjmp: only plain records live here.
bool RunEncode(const EncodeJob& job, StreamDestination& dest) {
  // err is installed before jpeg_create_compress, because that call can already report errors.
  jpeg_compress_struct cinfo;
  jpeg::ErrorManager errors;
  jpeg::ProgressMonitor monitor;
  cinfo.err = jpeg::InstallErrorManager(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // The monitor and the destination are set after jpeg_create_compress, which clears the struct
  // apart from err and client_data.
  jpeg::InstallProgressMonitor(monitor, *job.owner, reinterpret_cast<j_common_ptr>(&cinfo));
  dest.pub.init_destination = InitDestination;
  dest.pub.empty_output_buffer = EmptyBuffer;
  dest.pub.term_destination = TermDestination;
  dest.target = job.target;
  cinfo.dest = &dest.pub;
  Configure(cinfo, *job.owner, *job.header);
  jpeg_start_compress(&cinfo, TRUE);
  // These markers follow the SOI and the JFIF header that jpeg_start_compress has just written.
  // libjpeg accepts them only before the first scanline.
  for (const TJpegSegment& segment : job.owner->Segments)
    jpeg_write_marker(&cinfo, segment.Marker, segment.Payload.data(),
                      static_cast<unsigned int>(segment.Payload.size()));
  WriteRows(cinfo, job);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// Rejects a null pointer, depths other than 24 bits, top-down pictures (negative height), zero
// sizes and sizes beyond libjpeg's limit.
bool IsCompressible(const TBitmapInfoHeader& header, const std::uint8_t* bits) {
  return bits && header.biBitCount == 24 && header.biWidth > 0 && header.biHeight > 0 &&
         header.biWidth <= JPEG_MAX_DIMENSION && header.biHeight <= JPEG_MAX_DIMENSION;
}

}  // namespace

bool TJPEGFileCompressor::Compress(std::ostream& target, const TBitmapInfoHeader& header,
                                   const std::uint8_t* bits) {
  // Clears an earlier abort, so a compressor can be reused.
  BeginRun();
  if (!IsCompressible(header, bits)) return false;
  auto dest = std::make_unique<StreamDestination>();
  if (!RunEncode(EncodeJob{&target, this, &header, bits}, *dest)) return false;
  ReportPercent(100);  // libjpeg's last report comes before the last rows
  return true;
}

}  // namespace velmora
