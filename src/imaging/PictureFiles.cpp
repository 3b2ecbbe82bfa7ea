#include "imaging/PictureFiles.h"

#include <system_error>

#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/HeifFile.h"
#include "imaging/HeifMetadata.h"
#include "imaging/JpegFile.h"
#include "imaging/JpegMetadata.h"
#include "imaging/MetadataBlocks.h"
#include "imaging/PictureOrientation.h"
#include "imaging/PngFile.h"
#include "imaging/TiffFile.h"
#include "imaging/WebpFile.h"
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
    case TPictureFormat::Png:
      return ReadPngPicture(fileName, progress, picture.Image);
    case TPictureFormat::Webp:
      return ReadWebpPicture(fileName, progress, picture.Image);
    case TPictureFormat::Heif:
      return ReadHeifPicture(fileName, progress, picture.Image);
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

// Metadata and camera orientation. HEIF pictures come upright from their
// reader; the resolution of files other than JPEG and TIFF is what their
// reader took from the container. False (picture freed, message shown)
// when memory to turn the picture is short.
bool TakeMetadata(const std::filesystem::path& fileName, int page, TOpenedPicture& picture) {
  const TPictureFormat format = PictureFormatForReading(fileName);
  if (format == TPictureFormat::Bmp) return true;
  if (format == TPictureFormat::Heif) {
    ReadHeifMetadata(fileName, picture.Metadata);
    picture.Metadata.Resolution = {};
    return true;
  }
  const int orientation = ReadPictureMetadata(fileName, picture.Metadata, page);
  if (format == TPictureFormat::Jpeg || format == TPictureFormat::Tiff)
    AgreeOnResolution(format, picture);
  else
    picture.Metadata.Resolution = {};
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

namespace {

// What puts the metadata into the complete temporary file. Exiv2 0.27
// writes the colour profile of a WebP file under a wrong chunk name and that
// of a PNG file without the name PNG requires, which other programs then
// refuse: for these two the profile goes in on its own.
SafeFileWriter::TBeforeRename MetadataStep(TPictureFormat format, const TPictureMetadata* metadata,
                                           const TDibImage& image) {
  if (!metadata || metadata->Empty()) return {};
  if (format != TPictureFormat::Webp && format != TPictureFormat::Png)
    return [metadata, &image](const std::filesystem::path& temporary) {
      return WritePictureMetadata(temporary, *metadata, image);
    };
  const auto addProfile = format == TPictureFormat::Webp ? AddWebpColorProfile : AddPngColorProfile;
  return [metadata, &image, addProfile](const std::filesystem::path& temporary) {
    TPictureMetadata withoutProfile = *metadata;
    withoutProfile.Icc.clear();
    return (withoutProfile.Empty() ||
            WritePictureMetadata(temporary, withoutProfile, image)) &&
           addProfile(temporary, metadata->Icc);
  };
}

}  // namespace

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      const TPictureEncoding& encoding, const TFileProgress& progress,
                      const TPictureMetadata* metadata) {
  if (!image.Header || !image.Bits) return false;
  const TPictureMetadata none;
  const TPictureMetadata& carried = metadata ? *metadata : none;
  const TPictureFormat format = PictureFormatOf(fileName);
  switch (format) {
    case TPictureFormat::Bmp:
      return WriteBmpPicture(fileName, image);
    case TPictureFormat::Jpeg: {
      const TMetadataBlocks blocks = PrepareMetadataBlocks(carried, image, TMetadataTarget::Jpeg);
      const TJpegFileMetadata file{JfifDensityFor(blocks.Resolution, *image.Header),
                                   JpegMetadataSegments(blocks)};
      return WriteJpegPicture(fileName, image, encoding.Quality, progress, &file);
    }
    case TPictureFormat::Tiff:
      return WriteTiffPicture(fileName, image, progress, MetadataStep(format, metadata, image),
                              ResolutionToWrite(carried.Resolution, *image.Header));
    case TPictureFormat::Png:
      return WritePngPicture(fileName, image, progress, MetadataStep(format, metadata, image));
    case TPictureFormat::Webp:
      return WriteWebpPicture(fileName, image, {encoding.Quality, encoding.Lossless}, progress,
                              MetadataStep(format, metadata, image));
    case TPictureFormat::Heif:
    case TPictureFormat::None:
      break;
  }
  return false;
}

}  // namespace velmora
