/*
 * Reads and writes TIFF pictures through the module. A read makes two calls: the first returns
 * only the header and the page count, PreparePicture checks that header and allocates the bitmap
 * section, and the second call fills the rows. A write hands the module the temporary path of a
 * SafeFileWriter and commits it only on success. Every failure is shown here, so callers only test
 * the returned flag.
 */
#include "imaging/TiffFile.h"

#include <cerrno>
#include <cstring>

#include "imaging/FileMessages.h"
#include "imaging/PictureLimits.h"
#include "imaging/TiffBinding.h"
#include "imaging/WriteFailure.h"
#include "platform/SafeFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// A header for a palette larger than this is not one a 24-bit picture has.
constexpr std::uint32_t kMaxColorsUsed = 256;

// Checks the header of the first call and makes the picture it describes.
// False after showing why there is none.
bool PreparePicture(std::int32_t code, const TTiffInfo& info, const TBitmapInfoHeader& found,
                    TDibImage& image) {
  if (code != kTiffOk) {
    ShowTiffError(code);
    return false;
  }
  if (info.IsCmyk) {
    ShowError(kMsgCmykNotSupported);
    return false;
  }
  if (found.biBitCount != 24) {
    ShowError(kMsgUnsupportedBitDepth);
    return false;
  }
  if (found.biClrUsed > kMaxColorsUsed) {
    ShowTiffError(kTiffTagError);
    return false;
  }
  // The 4-byte palette entries follow the header. biClrUsed is capped above, so 256 colours give
  // kInfoHeaderSize plus 1024 bytes and the sum cannot overflow.
  const std::size_t headerSize = kInfoHeaderSize + 4 * std::size_t{found.biClrUsed};
  // A picture over the size limit gets no header, so it ends in the out-of-memory message below.
  if (AcceptedPictureBytes(found.biWidth, found.biHeight) >= 0)
    image.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(headerSize));
  if (image.Header) {
    // Zeroing first leaves the palette part empty, since only the header record found in the file
    // is copied over it.
    std::memset(image.Header, 0, headerSize);
    std::memcpy(image.Header, &found, sizeof found);
    if (AllocateDibSection(image)) return true;
  }
  // Frees whatever part was allocated, so `image` is left empty.
  FreeDibImage(image);
  ShowError(kMsgOutOfMemory);
  return false;
}

bool ReadWithModule(TReadTiffProc readTiff, const std::filesystem::path& fileName,
                    const TFileProgress& progress, TDibImage& image, int page, int* pages) {
  TTiffInfo info{};
  TBitmapInfoHeader found{};
  std::int32_t count = 0;
  const std::int32_t first =
      readTiff(fileName.c_str(), 0, page, &count, &info, &found, nullptr, nullptr);
  // The page count is given even when the header is rejected. A module that reports no pages
  // counts as one page.
  if (pages) *pages = count > 0 ? count : 1;
  if (!PreparePicture(first, info, found, image)) return false;

  std::int32_t code;
  {
    // The braces end both scopes, and with them the progress display and the thread's progress
    // slot, before any error message is shown.
    ScopedFileProgress scope(progress, kCaptionReading, fileName);
    ScopedTiffProgress forward(progress.Step);
    // The module checks image.Header against the file before it writes into image.Bits. A cancel
    // returns kTiffCancelled, whose message is empty, so the read ends silently.
    code = readTiff(fileName.c_str(), 1, page, &count, &info, image.Header, image.Bits,
                    forward.Proc());
  }
  if (code != kTiffOk) {
    FreeDibImage(image);
    ShowTiffError(code);
    return false;
  }
  // The module can hand over rows that are still horizontally differenced; they are summed back
  // here.
  if (info.Predictor == 2) UndoHorizontalPredictor(image);
  return true;
}

}  // namespace

bool ReadTiffPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image, int page, int* pages) {
  // Reset first, so that every failure returns an empty image.
  image = TDibImage{};
  TiffModule module;
  const TReadTiffProc readTiff = module.ReadTiff();
  if (!readTiff) {
    ShowError(kTiffLoadError);
    return false;
  }
  return ReadWithModule(readTiff, fileName, progress, image, page, pages);
}

int TiffPageCount(const std::filesystem::path& fileName) {
  TiffModule module;
  const TReadTiffProc readTiff = module.ReadTiff();
  if (!readTiff) return 0;
  TTiffInfo info{};
  TBitmapInfoHeader header{};
  std::int32_t pages = 0;
  // The result code is ignored: pages stays 0 when the module fills nothing in.
  readTiff(fileName.c_str(), 0, 1, &pages, &info, &header, nullptr, nullptr);
  return pages;
}

bool WriteTiffPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename,
                      const TStatedResolution& resolution) {
  TiffModule module;
  const TStoreTiffProc storeTiff = module.StoreTiff();
  const TStoreTiffResolutionProc storeWithResolution = module.StoreTiffResolution();
  if (!storeTiff) {
    ShowError(kTiffLoadError);
    return false;
  }
  const TTiffResolution stated{static_cast<std::uint16_t>(resolution.Unit), 0,
                               resolution.X.Numerator, resolution.X.Denominator,
                               resolution.Y.Numerator, resolution.Y.Denominator};
  TBitmapInfoHeader header;
  std::memcpy(&header, image.Header, sizeof header);
  header.biSizeImage = 0;
  // Flags 0, unused 0, reserved 0 and maximum value 255, as the interface fixes them.
  const TTiffStoreOptions options{0, 0, 0, 255};
  // The module writes the temporary file by name; the writer's own stream
  // stays empty and only brings the fsync and the rename over the target.
  SafeFileWriter writer(fileName);
  if (!writer.IsOpen()) {
    ShowError(WriteFailureMessage(fileName, writer.Error()));
    return false;
  }
  std::int32_t code;
  {
    ScopedFileProgress scope(progress, kCaptionWriting, fileName);
    ScopedTiffProgress forward(progress.Step);
    // Cleared so that a failed write reads only an errno set during the module's call.
    errno = 0;
    // The resolution export is used only when a resolution is known and the module provides it.
    // Otherwise the module states the header's resolution in pixels per centimetre.
    code = resolution.Known() && storeWithResolution
               ? storeWithResolution(writer.TemporaryPath().c_str(), 0, &options, &header,
                                     image.Bits, forward.Proc(), &stated)
               : storeTiff(writer.TemporaryPath().c_str(), 0, &options, &header, image.Bits,
                           forward.Proc());
    // The module answers with a code only; the reason of its failed write
    // is the system's last word, read before anything else runs.
    if (code == kTiffWriteError || code == kTiffAccessDenied) writer.SetError(errno);
  }
  // A failed commit is reported like a failed write, using the writer's error.
  if (code == kTiffOk && !writer.Commit(beforeRename)) code = kTiffWriteError;
  if (code == kTiffWriteError || code == kTiffAccessDenied)
    ShowError(WriteFailureMessage(fileName, writer.Error()));
  else
    ShowTiffError(code);
  return code == kTiffOk;
}

void UndoHorizontalPredictor(TDibImage& image) {
  const TBitmapInfoHeader& header = *image.Header;
  // Pictures of other depths are left untouched.
  if (header.biBitCount != 24 && header.biBitCount != 32) return;
  const int bytes = header.biBitCount / 8;
  const std::int64_t rowBytes = static_cast<std::int64_t>(header.biWidth) * bytes;
  for (std::int32_t i = 0; i < header.biHeight; ++i) {
    std::uint8_t* row = image.Bits + static_cast<std::int64_t>(i) * DibImageRowStride(header);
    // k starts at the second pixel, and each byte adds the same channel of the pixel to its left,
    // which is already restored. For example, row bytes 10,20,30,5,5,5 become 10,20,30,15,25,35.
    // Padding past rowBytes is not touched, and the offsets are 64-bit so that large pictures
    // cannot overflow them.
    for (std::int64_t k = bytes; k < rowBytes; ++k)
      row[k] = static_cast<std::uint8_t>(row[k] + row[k - bytes]);
  }
}

}  // namespace velmora
