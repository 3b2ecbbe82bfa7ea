#include "imaging/PictureFiles.h"

#include <system_error>

#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/JpegFile.h"
#include "imaging/JpegMetadata.h"
#include "imaging/MetadataBlocks.h"
#include "imaging/PictureOrientation.h"
#include "imaging/TiffFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

bool ReadByFormat(const std::filesystem::path& fileName, const TFileProgress& progress,
                  int page, TOpenedPicture& picture) {
  switch (PictureFormatForReading(fileName)) {
    case TPictureFormat::Bmp:
      return ReadBmpPicture(fileName, picture.Image);
    case TPictureFormat::Jpeg:
      return ReadJpegPicture(fileName, progress, picture.Image);
    case TPictureFormat::Tiff:
      return ReadTiffPicture(fileName, progress, picture.Image, page, &picture.Pages);
    case TPictureFormat::None:
      ShowError(FormatMessage(kMsgNotAPictureName, fileName.string()));
      break;
  }
  return false;
}

// The picture and the statement of its resolution agree: a TIFF picture's
// pixels per metre are the module's reading of the tags the statement
// comes from; a JPEG picture takes the statement's, which may come from
// its EXIF where JFIF states none.
void AgreeOnResolution(TPictureFormat format, TOpenedPicture& picture) {
  TStatedResolution& stated = picture.Metadata.Resolution;
  TBitmapInfoHeader& header = *picture.Image.Header;
  if (!stated.Known()) return;
  if (format == TPictureFormat::Tiff) {
    stated.XPelsPerMeter = header.biXPelsPerMeter;
    stated.YPelsPerMeter = header.biYPelsPerMeter;
  } else {
    header.biXPelsPerMeter = stated.XPelsPerMeter;
    header.biYPelsPerMeter = stated.YPelsPerMeter;
  }
}

// Metadata and camera orientation of JPEG and TIFF files. False (picture
// freed, message shown) when memory to turn the picture is short.
bool TakeMetadata(const std::filesystem::path& fileName, int page, TOpenedPicture& picture) {
  const TPictureFormat format = PictureFormatForReading(fileName);
  if (format != TPictureFormat::Jpeg && format != TPictureFormat::Tiff) return true;
  const int orientation = ReadPictureMetadata(fileName, picture.Metadata, page);
  AgreeOnResolution(format, picture);
  if (TurnUpright(picture.Image, orientation)) return true;
  FreeDibImage(picture.Image);
  picture.Metadata = TPictureMetadata{};
  ShowError(kMsgOutOfMemory);
  return false;
}

}  // namespace

bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture, int page) {
  picture = TOpenedPicture{};
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    ShowError(FormatMessage(kMsgFileNotFound, fileName.string()));
    return false;
  }
  if (!ReadByFormat(fileName, progress, page, picture)) return false;
  // The JPEG reader shows its rows while decoding; the others all at once.
  const TDibImage& image = picture.Image;
  if (progress.RowsRead && PictureFormatForReading(fileName) != TPictureFormat::Jpeg &&
      image.Header->biBitCount == 24)
    progress.RowsRead(DibRow(image, 0), image.Header->biHeight, image.Header->biWidth,
                      -static_cast<std::int64_t>(DibImageRowStride(*image.Header)));
  return TakeMetadata(fileName, page, picture);
}

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      int jpegQuality, const TFileProgress& progress,
                      const TPictureMetadata* metadata) {
  if (!image.Header || !image.Bits) return false;
  const TPictureMetadata none;
  const TPictureMetadata& carried = metadata ? *metadata : none;
  switch (PictureFormatOf(fileName)) {
    case TPictureFormat::Bmp:
      return WriteBmpPicture(fileName, image);
    case TPictureFormat::Jpeg: {
      const TMetadataBlocks blocks = PrepareMetadataBlocks(carried, image, TMetadataTarget::Jpeg);
      const TJpegFileMetadata file{JfifDensityFor(blocks.Resolution, *image.Header),
                                   JpegMetadataSegments(blocks)};
      return WriteJpegPicture(fileName, image, jpegQuality, progress, &file);
    }
    case TPictureFormat::Tiff: {
      SafeFileWriter::TBeforeRename addMetadata;
      if (!carried.Empty())
        addMetadata = [&carried, &image](const std::filesystem::path& temporary) {
          return WritePictureMetadata(temporary, carried, image);
        };
      return WriteTiffPicture(fileName, image, progress, addMetadata,
                              ResolutionToWrite(carried.Resolution, *image.Header));
    }
    case TPictureFormat::None:
      break;
  }
  return false;
}

}  // namespace velmora
