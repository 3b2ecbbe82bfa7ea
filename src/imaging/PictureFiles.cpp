#include "imaging/PictureFiles.h"

#include <system_error>

#include "engine/Analysis.h"
#include "engine/MathProcs.h"
#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/JpegFile.h"
#include "imaging/PictureOrientation.h"
#include "imaging/TiffFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

constexpr std::uint16_t kPointPixelCount = 50;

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
  if (format != TPictureFormat::Jpeg && format != TPictureFormat::Tiff) return true;
  const int orientation = ReadPictureMetadata(fileName, picture.Metadata);
  if (TurnUpright(picture.Image, orientation)) return true;
  FreeDibImage(picture.Image);
  picture.Metadata = TPictureMetadata{};
  ShowError(kMsgOutOfMemory);
  return false;
}

}  // namespace

void FindPicturePoints(const TDibImage& image, TRGBPixel& whitePoint, TRGBPixel& blackPoint) {
  THistogram red{}, green{}, blue{};
  BuildChannelHistograms(image, nullptr, false, true, red, green, blue);
  blackPoint = MakeRGB(HistogramPercentile(red, kPointPixelCount, kFromDark),
                       HistogramPercentile(green, kPointPixelCount, kFromDark),
                       HistogramPercentile(blue, kPointPixelCount, kFromDark));
  whitePoint = MakeRGB(HistogramPercentile(red, kPointPixelCount, kFromLight),
                       HistogramPercentile(green, kPointPixelCount, kFromLight),
                       HistogramPercentile(blue, kPointPixelCount, kFromLight));
}

bool ReadPictureFile(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TOpenedPicture& picture) {
  picture = TOpenedPicture{};
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    ShowError(FormatMessage(kMsgFileNotFound, fileName.string()));
    return false;
  }
  if (!ReadByFormat(fileName, progress, picture.Image)) return false;
  if (!TakeMetadata(fileName, picture)) return false;
  FindPicturePoints(picture.Image, picture.WhitePoint, picture.BlackPoint);
  return true;
}

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      int jpegQuality, const TFileProgress& progress,
                      const TPictureMetadata* metadata) {
  if (!image.Header || !image.Bits) return false;
  SafeFileWriter::TBeforeRename addMetadata;
  if (metadata && !metadata->Empty())
    addMetadata = [metadata, &image](const std::filesystem::path& temporary) {
      return WritePictureMetadata(temporary, *metadata, *image.Header);
    };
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
