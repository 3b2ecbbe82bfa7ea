#include "imaging/PictureFormat.h"

#include <algorithm>
#include <string>

namespace velmora {

TPictureFormat PictureFormatOf(const std::filesystem::path& fileName) {
  std::string extension = fileName.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  if (extension == ".bmp") return TPictureFormat::Bmp;
  if (extension == ".jpg") return TPictureFormat::Jpeg;
  if (extension == ".tif") return TPictureFormat::Tiff;
  return TPictureFormat::None;
}

}  // namespace velmora
