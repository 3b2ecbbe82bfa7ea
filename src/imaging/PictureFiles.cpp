#include "imaging/PictureFiles.h"

#include <system_error>

#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/HeifFile.h"
#include "imaging/HeifMetadata.h"
#include "imaging/JpegFile.h"
#include "imaging/PictureOrientation.h"
#include "imaging/PngFile.h"
#include "imaging/TiffFile.h"
#include "imaging/WebpFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

bool ReadByFormat(const std::filesystem::path& fileName, const TFileProgress& progress,
                  TDibImage& image) {
  switch (PictureFormatForReading(fileName)) {
    case TPictureFormat::Bmp:
      return ReadBmpPicture(fileName, image);
    case TPictureFormat::Jpeg:
      return ReadJpegPicture(fileName, progress, image);
    case TPictureFormat::Tiff:
      return ReadTiffPicture(fileName, progress, image);
    case TPictureFormat::Png:
      return ReadPngPicture(fileName, progress, image);
    case TPictureFormat::Webp:
      return ReadWebpPicture(fileName, progress, image);
    case TPictureFormat::Heif:
      return ReadHeifPicture(fileName, progress, image);
    case TPictureFormat::None:
      ShowError(FormatMessage(kMsgNotAPictureName, fileName.string()));
      break;
  }
  return false;
}

// Metadata and camera orientation. HEIF pictures come upright from their
// reader. False (picture freed, message shown) when memory to turn the
// picture is short.
bool TakeMetadata(const std::filesystem::path& fileName, TOpenedPicture& picture) {
  const TPictureFormat format = PictureFormatForReading(fileName);
  if (format == TPictureFormat::Heif) ReadHeifMetadata(fileName, picture.Metadata);
  if (format == TPictureFormat::Bmp || format == TPictureFormat::Heif) return true;
  const int orientation = ReadPictureMetadata(fileName, picture.Metadata);
  if (TurnUpright(picture.Image, orientation)) return true;
  FreeDibImage(picture.Image);
  picture.Metadata = TPictureMetadata{};
  ShowError(kMsgOutOfMemory);
  return false;
}

}  // namespace

bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture) {
  picture = TOpenedPicture{};
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    ShowError(FormatMessage(kMsgFileNotFound, fileName.string()));
    return false;
  }
  if (!ReadByFormat(fileName, progress, picture.Image)) return false;
  // The JPEG reader shows its rows while decoding; the others all at once.
  const TDibImage& image = picture.Image;
  if (progress.RowsRead && PictureFormatForReading(fileName) != TPictureFormat::Jpeg &&
      image.Header->biBitCount == 24)
    progress.RowsRead(DibRow(image, 0), image.Header->biHeight, image.Header->biWidth,
                      -static_cast<std::int64_t>(DibImageRowStride(*image.Header)));
  return TakeMetadata(fileName, picture);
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
      return WritePictureMetadata(temporary, *metadata, *image.Header);
    };
  const auto addProfile = format == TPictureFormat::Webp ? AddWebpColorProfile : AddPngColorProfile;
  return [metadata, &image, addProfile](const std::filesystem::path& temporary) {
    TPictureMetadata withoutProfile = *metadata;
    withoutProfile.Icc.clear();
    return (withoutProfile.Empty() ||
            WritePictureMetadata(temporary, withoutProfile, *image.Header)) &&
           addProfile(temporary, metadata->Icc);
  };
}

}  // namespace

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      const TPictureEncoding& encoding, const TFileProgress& progress,
                      const TPictureMetadata* metadata) {
  if (!image.Header || !image.Bits) return false;
  const TPictureFormat format = PictureFormatOf(fileName);
  const SafeFileWriter::TBeforeRename addMetadata = MetadataStep(format, metadata, image);
  switch (format) {
    case TPictureFormat::Bmp:
      return WriteBmpPicture(fileName, image);
    case TPictureFormat::Jpeg:
      return WriteJpegPicture(fileName, image, encoding.Quality, progress, addMetadata);
    case TPictureFormat::Tiff:
      return WriteTiffPicture(fileName, image, progress, addMetadata);
    case TPictureFormat::Png:
      return WritePngPicture(fileName, image, progress, addMetadata);
    case TPictureFormat::Webp:
      return WriteWebpPicture(fileName, image, {encoding.Quality, encoding.Lossless}, progress,
                              addMetadata);
    case TPictureFormat::Heif:
    case TPictureFormat::None:
      break;
  }
  return false;
}

}  // namespace velmora
