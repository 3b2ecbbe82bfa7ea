/*
 * Loads and saves JPEG picture files and reports failures to the user. ReadJpegPicture allocates
 * the header block and opens the file. DecompressFile then links the progress to the decompressor
 * and decodes, and the JFIF density becomes the picture's pixels per metre. WriteJpegPicture fills
 * a compressor with the quality and a density from the resolution, compresses into a
 * SafeFileWriter stream and commits it. Both paths skip the error message when the component was
 * aborted, which is how a cancel through the progress shows.
 */
#include "imaging/JpegFile.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "imaging/FileMessages.h"
#include "imaging/JpegCompressor.h"
#include "imaging/JpegDecompressor.h"
#include "platform/SafeFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen is never closed.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Forwards the component's percentage to the progress and aborts the
// component when the progress answers false. The event is enabled only
// while this object lives.
class ProgressLink {
 public:
  ProgressLink(TJPEGComponent& component, const TProgressCallback& step)
      : component_(component) {
    // The lambda holds `this` and a reference to `step`, so both must outlive every progress event
    // raised while the link is enabled.
    component_.OnProgress = [this, &step](int percent) {
      // The percentage becomes a fraction, so 50 becomes 0.5. A false answer aborts the run, and
      // Aborted() later suppresses the error message.
      if (!ReportProgress(step, static_cast<float>(percent) * 0.01f)) component_.Abort();
    };
    component_.ProgressEnabled = true;
  }
  ~ProgressLink() { component_.ProgressEnabled = false; }
  ProgressLink(const ProgressLink&) = delete;
  ProgressLink& operator=(const ProgressLink&) = delete;

 private:
  TJPEGComponent& component_;
};

bool DecompressFile(std::FILE* file, const std::filesystem::path& fileName,
                    const TFileProgress& progress, TJPEGFileDecompressor& decompressor,
                    TBitmapInfoHeader& header, std::uint8_t*& bits) {
  ScopedFileProgress scope(progress, kCaptionReading, fileName);
  ProgressLink link(decompressor, progress.Step);
  decompressor.OnRows = progress.RowsRead;
  return decompressor.Decompress(file, header, bits);
}

bool CompressFile(std::ostream& stream, const std::filesystem::path& fileName,
                  const TFileProgress& progress, TJPEGFileCompressor& compressor,
                  const TDibImage& image) {
  ScopedFileProgress scope(progress, kCaptionWriting, fileName);
  ProgressLink link(compressor, progress.Step);
  return compressor.Compress(stream, *image.Header, image.Bits);
}

}  // namespace

// Dots per centimetre are pixels per metre divided by 100. 3780 gives 37.8, which rounds to 38;
// 250 gives 2.5, which rounds to 2 (half to even). Negative values give 0 and very large ones
// 65535.
std::uint16_t PelsPerMeterToJfifDensity(std::int32_t pelsPerMeter) {
  const long double density = std::nearbyint(static_cast<long double>(pelsPerMeter) * 0.01L);
  if (density <= 0) return 0;
  if (density >= 65535) return 65535;
  return static_cast<std::uint16_t>(density);
}

bool ReadJpegPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image) {
  // The image is reset first, so every failure path leaves it empty.
  image = TDibImage{};
  auto* header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  if (!header) {
    ShowError(kMsgOutOfMemory);
    return false;
  }
  TJPEGFileDecompressor decompressor;
  std::uint8_t* bits = nullptr;
  bool read = false;
  // A file that cannot be opened leaves `read` false and takes the same read-error path as a
  // failed decode.
  if (FilePtr file{std::fopen(fileName.c_str(), "rb")})
    read = DecompressFile(file.get(), fileName, progress, decompressor, *header, bits);
  if (!read) {
    FreeGlobalBlock(header);
    // An aborted run is a cancel from the progress, so no message is shown.
    if (!decompressor.Aborted()) ShowError(FormatMessage(kMsgFileReadError, ShortFileName(fileName)));
    return false;
  }
  // The header gets its resolution only after a successful decode. For example, unit 1 with 72 dpi
  // gives 72*1000/25.4 = 2834.6, stored as 2835.
  header->biXPelsPerMeter =
      JfifDensityToPelsPerMeter(decompressor.DensityUnit(), decompressor.XDensity());
  header->biYPelsPerMeter =
      JfifDensityToPelsPerMeter(decompressor.DensityUnit(), decompressor.YDensity());
  image.Header = header;
  image.Bits = bits;
  return true;
}

bool WriteJpegPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      int quality, const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename) {
  SafeFileWriter writer(fileName);
  // A writer that did not open reports the out-of-memory message, not the write error.
  if (!writer.IsOpen()) {
    ShowError(kMsgOutOfMemory);
    return false;
  }
  TJPEGFileCompressor compressor;
  compressor.Quality = quality;
  // Unit 2 means dots per centimetre, which is what PelsPerMeterToJfifDensity returns. A
  // resolution of 3780 pixels per metre is written as 38.
  compressor.DensityUnit = 2;
  compressor.XDensity = PelsPerMeterToJfifDensity(image.Header->biXPelsPerMeter);
  compressor.YDensity = PelsPerMeterToJfifDensity(image.Header->biYPelsPerMeter);
  // The && makes Commit run only after Compress succeeded, so a failed or cancelled compression is
  // never committed.
  const bool written = CompressFile(writer.Stream(), fileName, progress, compressor, image) &&
                       writer.Commit(beforeRename);
  if (!written && !compressor.Aborted())
    ShowError(FormatMessage(kMsgFileWriteError, ShortFileName(fileName)));
  return written;
}

}  // namespace velmora
