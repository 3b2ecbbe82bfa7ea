#include "imaging/PictureFiles.h"

#include <system_error>

#include "engine/Analysis.h"
#include "engine/MathProcs.h"
#include "imaging/BmpPicture.h"
#include "imaging/FileMessages.h"
#include "imaging/JpegFile.h"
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
  FindPicturePoints(picture.Image, picture.WhitePoint, picture.BlackPoint);
  return true;
}

bool WritePictureFile(const std::filesystem::path& fileName, const TDibImage& image,
                      int jpegQuality, const TFileProgress& progress) {
  if (!image.Header || !image.Bits) return false;
  switch (PictureFormatOf(fileName)) {
    case TPictureFormat::Bmp:
      return WriteBmpPicture(fileName, image);
    case TPictureFormat::Jpeg:
      return WriteJpegPicture(fileName, image, jpegQuality, progress);
    case TPictureFormat::Tiff:
      return WriteTiffPicture(fileName, image, progress);
    case TPictureFormat::None:
      break;
  }
  return false;
}

}  // namespace velmora
