#pragma once
// Photographs with camera metadata, made in the test: EXIF (camera, lens,
// exposure, orientation and a thumbnail), XMP (rating and keyword), IPTC
// (keyword) and a small ICC profile, written into a picture file with
// Exiv2. What a saved file carries is then read back with exiftool, a
// reader that shares nothing with the program.

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// A display profile with one tag (the media white point), as a colour
// management system accepts it.
inline std::vector<std::uint8_t> SmallIccProfile() {
  std::vector<std::uint8_t> p(164, 0);
  auto put32 = [&p](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  auto put4 = [&p](std::size_t at, const char* text) {
    for (int i = 0; i < 4; ++i) p[at + i] = static_cast<std::uint8_t>(text[i]);
  };
  put32(0, 164);
  put4(4, "none");
  put32(8, 0x02100000);
  put4(12, "mntr");
  put4(16, "RGB ");
  put4(20, "XYZ ");
  put4(36, "acsp");
  put32(128, 1);
  put4(132, "wtpt");
  put32(136, 144);
  put32(140, 20);
  put4(144, "XYZ ");
  put32(152, 63190);
  put32(156, 65536);
  put32(160, 54061);
  return p;
}

// Adds the camera's metadata to the picture file `path` (JPEG or TIFF).
inline void AddCameraMetadata(const std::filesystem::path& path, int orientation) {
  auto image = Exiv2::ImageFactory::open(path.string());
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  exif["Exif.Image.Make"] = "Velmora Test Camera";
  exif["Exif.Image.Model"] = "Model 7";
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
  exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
  exif["Exif.Photo.LensModel"] = "Test Lens 35mm";
  exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(4000);  // stale on purpose
  exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(3000);
  const std::vector<std::uint8_t> thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
  Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()));
  Exiv2::XmpData& xmp = image->xmpData();
  xmp["Xmp.xmp.Rating"] = 4;
  xmp["Xmp.dc.subject"] = "harbour";
  xmp["Xmp.tiff.Orientation"] = orientation;
  image->iptcData()["Iptc.Application2.Keywords"] = "boats";
  std::vector<std::uint8_t> icc = SmallIccProfile();
  Exiv2::DataBuf profile(icc.data(), static_cast<long>(icc.size()));
  image->setIccProfile(profile, true);
  image->writeMetadata();
}

// exiftool's view of a file: one "Group:Tag": value line per field, with
// numbers as numbers (-n).
inline std::string ExifToolFields(const std::filesystem::path& path) {
  const std::string command = "exiftool -j -n -G1 -a '" + path.string() + "' 2>&1";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    ::pclose(pipe);
  }
  return text;
}

inline bool HasField(const std::string& fields, const std::string& key, const std::string& value) {
  return fields.find("\"" + key + "\": " + value) != std::string::npos;
}
inline bool HasKey(const std::string& fields, const std::string& key) {
  return fields.find("\"" + key + "\":") != std::string::npos;
}

// The metadata of the camera, checked in a saved file: every field there,
// upright, the dimensions of the saved pixels, no thumbnail.
inline std::vector<std::string> MissingCameraFields(const std::string& fields, int width,
                                                    int height) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"IFD0:Make", "\"Velmora Test Camera\""},
      {"IFD0:Model", "\"Model 7\""},
      {"IFD0:Orientation", "1"},
      {"ExifIFD:ExposureTime", "0.004"},
      {"ExifIFD:FNumber", "2.8"},
      {"ExifIFD:DateTimeOriginal", "\"2024:05:06 07:08:09\""},
      {"ExifIFD:LensModel", "\"Test Lens 35mm\""},
      {"ExifIFD:ExifImageWidth", std::to_string(width)},
      {"ExifIFD:ExifImageHeight", std::to_string(height)},
      {"XMP-xmp:Rating", "4"},
      {"XMP-dc:Subject", "\"harbour\""},
      {"IPTC:Keywords", "\"boats\""},
      {"ICC-header:ProfileFileSignature", "\"acsp\""},
      {"ICC-header:ProfileClass", "\"mntr\""}};
  std::vector<std::string> missing;
  for (const auto& [key, value] : expected)
    if (!HasField(fields, key, value)) missing.push_back(key + " = " + value);
  if (!HasKey(fields, "ICC_Profile:MediaWhitePoint")) missing.push_back("ICC white point");
  if (HasKey(fields, "XMP-tiff:Orientation") && !HasField(fields, "XMP-tiff:Orientation", "1"))
    missing.push_back("XMP orientation 1");
  if (HasKey(fields, "IFD1:ThumbnailOffset") || HasKey(fields, "IFD1:ThumbnailImage"))
    missing.push_back("no thumbnail");
  return missing;
}

}  // namespace velmora::testing
