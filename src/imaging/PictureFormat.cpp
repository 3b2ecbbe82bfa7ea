#include "imaging/PictureFormat.h"

#include <algorithm>
#include <string>

namespace velmora {
namespace {

std::string LowerExtension(const std::filesystem::path& fileName) {
  std::string extension = fileName.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return extension;
}

}  // namespace

TPictureFormat PictureFormatOf(const std::filesystem::path& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".bmp") return TPictureFormat::Bmp;
  if (extension == ".jpg") return TPictureFormat::Jpeg;
  if (extension == ".tif") return TPictureFormat::Tiff;
  return TPictureFormat::None;
}

TPictureFormat PictureFormatForReading(const std::filesystem::path& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".jpeg" || extension == ".jpe") return TPictureFormat::Jpeg;
  if (extension == ".tiff") return TPictureFormat::Tiff;
  return PictureFormatOf(fileName);
}

}  // namespace velmora
