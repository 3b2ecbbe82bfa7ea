/*
 * Opens and saves pictures by passing the file name's extension to the BMP, JPEG or TIFF reader or
 * writer. Reading checks that the file exists and decodes into the record's image. For readers
 * other than JPEG it then reports the whole decoded picture to the progress callback. Last, it
 * reads JPEG and TIFF metadata and turns the picture upright by the camera orientation. Writing
 * gives the JPEG and TIFF writers a hook that puts the metadata into the temporary file before it
 * replaces the target.
 */
#include "imaging/PictureFiles.h"

#include <system_error>

#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/JpegFile.h"
#include "imaging/PictureOrientation.h"
#include "imaging/TiffFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// Chooses the reader through PictureFormatForReading, so the reading spellings such as .jpeg and
// .tiff count too; a name that chooses no format shows a message and yields false.
bool ReadByFormat(const std::filesystem::path& fileName, const TFileProgress& progress,
                  TDibImage& image) {
  switch (PictureFormatForReading(fileName)) {
    case TPictureFormat::Bmp:
      return ReadBmpPicture(fileName, image);
    case TPictureFormat::Jpeg:
      return ReadJpegPicture(fileName, progress, image);
    case TPictureFormat::Tiff:
      return ReadTiffPicture(fileName, progress, image);
    case TPictureFormat::None:
      ShowError(FormatMessage(kMsgNotAPictureName, fileName.string()));
      break;
  }
  return false;
}

// Metadata and camera orientation of JPEG and TIFF files. False (picture
// freed, message shown) when memory to turn the picture is short.
bool TakeMetadata(const std::filesystem::path& fileName, TOpenedPicture& picture) {
  const TPictureFormat format = PictureFormatForReading(fileName);
  // Other formats return true here, keeping the empty metadata that ReadPictureFile's reset left.
  if (format != TPictureFormat::Jpeg && format != TPictureFormat::Tiff) return true;
  const int orientation = ReadPictureMetadata(fileName, picture.Metadata);
  // TurnUpright returns true and leaves the picture alone for orientation 1 or a value outside
  // 2..8, so false here means only that memory for the turned copy ran short.
  if (TurnUpright(picture.Image, orientation)) return true;
  FreeDibImage(picture.Image);
  // The metadata is cleared as well, so a failed open leaves an empty record.
  picture.Metadata = TPictureMetadata{};
  ShowError(kMsgOutOfMemory);
  return false;
}

}  // namespace

bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture) {
  // Reset first so that an early false return leaves the caller an empty record.
  picture = TOpenedPicture{};
  std::error_code error;
  // The error_code overload does not throw; a path whose state cannot be read counts as not found.
  if (!std::filesystem::exists(fileName, error)) {
    ShowError(FormatMessage(kMsgFileNotFound, fileName.string()));
    return false;
  }
  if (!ReadByFormat(fileName, progress, picture.Image)) return false;
  // The JPEG reader shows its rows while decoding; the others all at once.
  const TDibImage& image = picture.Image;
  // Non-JPEG readers deliver the whole picture at once, so it is reported in one call after
  // decoding: height rows of width pixels, starting at DibRow(image, 0) and stepping by minus the
  // row stride, as in a bottom-up buffer. Pictures other than 24-bit are not reported.
  if (progress.RowsRead && PictureFormatForReading(fileName) != TPictureFormat::Jpeg &&
      image.Header->biBitCount == 24)
    progress.RowsRead(DibRow(image, 0), image.Header->biHeight, image.Header->biWidth,
                      -static_cast<std::int64_t>(DibImageRowStride(*image.Header)));
  // Runs after decoding because turning needs the pixels; its failure has already freed the
  // picture.
  return TakeMetadata(fileName, picture);
}

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      int jpegQuality, const TFileProgress& progress,
                      const TPictureMetadata* metadata) {
  // An image without a header or pixels is refused before the file is touched.
  if (!image.Header || !image.Bits) return false;
  // An empty hook means no metadata step. The lambda keeps the metadata pointer and a reference to
  // `image`, so it is valid only during this call.
  SafeFileWriter::TBeforeRename addMetadata;
  if (metadata && !metadata->Empty())
    addMetadata = [metadata, &image](const std::filesystem::path& temporary) {
      return WritePictureMetadata(temporary, *metadata, *image.Header);
    };
  // Writing uses PictureFormatOf, the written extensions only, so names such as .jpeg, .tiff or
  // .heic end in false without a message.
  switch (PictureFormatOf(fileName)) {
    case TPictureFormat::Bmp:
      return WriteBmpPicture(fileName, image);
    case TPictureFormat::Jpeg:
      return WriteJpegPicture(fileName, image, jpegQuality, progress, addMetadata);
    case TPictureFormat::Tiff:
      return WriteTiffPicture(fileName, image, progress, addMetadata);
    case TPictureFormat::None:
      break;
  }
  return false;
}

}  // namespace velmora
