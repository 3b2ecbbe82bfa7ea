/*
 * Maps a file name to a codec by its extension alone. The writing table is the base. The reading
 * table checks the other spellings and the HEIF family first, then falls back to the writing
 * table.
 */
#include "imaging/PictureFormat.h"

#include <algorithm>
#include <string>

namespace velmora {
namespace {

std::string LowerExtension(const std::filesystem::path& fileName) {
  std::string extension = fileName.extension().string();
  // Only ASCII A to Z are lowered, byte by byte, so the result does not depend on the locale:
  // ".JPG" becomes ".jpg".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return extension;
}

}  // namespace

TPictureFormat PictureFormatOf(const std::filesystem::path& fileName) {
  // extension() keeps the dot and takes only the last one: "a.tar.jpg" gives ".jpg", and a name
  // without an extension gives an empty string and so None.
  const std::string extension = LowerExtension(fileName);
  if (extension == ".bmp") return TPictureFormat::Bmp;
  if (extension == ".jpg") return TPictureFormat::Jpeg;
  if (extension == ".tif") return TPictureFormat::Tiff;
  if (extension == ".png") return TPictureFormat::Png;
  if (extension == ".webp") return TPictureFormat::Webp;
  return TPictureFormat::None;
}

TPictureFormat PictureFormatForReading(const std::filesystem::path& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".jpeg" || extension == ".jpe") return TPictureFormat::Jpeg;
  if (extension == ".tiff") return TPictureFormat::Tiff;
  if (extension == ".heic" || extension == ".heif" || extension == ".hif" ||
      extension == ".avif")
    return TPictureFormat::Heif;
  return PictureFormatOf(fileName);
}

std::string WrittenExtensionFor(const std::filesystem::path& fileName) {
  // A written extension comes back as the file spelled it, case kept: "IMG.JPG" gives ".JPG".
  if (PictureFormatOf(fileName) != TPictureFormat::None) return fileName.extension().string();
  // Only names that the program reads but does not write reach here: ".jpeg" and ".jpe" give
  // ".jpg", ".tiff" gives ".tif", HEIF and AVIF give ".jpg". Anything else, including no
  // extension, gives an empty string.
  switch (PictureFormatForReading(fileName)) {
    case TPictureFormat::Jpeg:
    case TPictureFormat::Heif:
      return ".jpg";
    case TPictureFormat::Tiff:
      return ".tif";
    default:
      return {};
  }
}

}  // namespace velmora
