#pragma once
// Photographs with camera metadata, made in the test: EXIF (camera, lens,
// exposure, orientation and a thumbnail), XMP (rating and keyword), IPTC
// (keyword) and a small ICC profile, written into a picture file with
// Exiv2. What a saved file carries is then read back with exiftool, a
// reader that shares nothing with the program.

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

inline std::string ShellOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    ::pclose(pipe);
  }
  return text;
}

inline std::string Quoted(const std::vector<std::filesystem::path>& paths) {
  std::string text;
  for (const auto& path : paths) text += " '" + path.string() + "'";
  return text;
}

// exiftool's view of files (one run for all, as it starts slowly): for
// each, one "Group:Tag": value line per field, with numbers as numbers
// (-n).
inline std::vector<std::string> ExifToolFieldsOf(const std::vector<std::filesystem::path>& paths) {
  const std::string text = ShellOutput("exiftool -j -n -G1 -a" + Quoted(paths));
  std::vector<std::string> fields;
  for (std::size_t at = text.find("\"SourceFile\""); at != std::string::npos;) {
    const std::size_t next = text.find("\"SourceFile\"", at + 1);
    fields.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  fields.resize(paths.size());
  return fields;
}

inline std::string ExifToolFields(const std::filesystem::path& path) {
  return ExifToolFieldsOf({path}).front();
}

// What `exiftool -validate` warns about in each file, one warning a line.
inline std::vector<std::vector<std::string>> ExifToolWarningsOf(
    const std::vector<std::filesystem::path>& paths) {
  const std::string text = ShellOutput("exiftool -validate -warning -a -s3" + Quoted(paths));
  // "======== FILE" heads the lines of each file when there are several.
  std::vector<std::vector<std::string>> warnings(paths.size() == 1 ? 1 : 0);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("========", 0) == 0) {
      warnings.emplace_back();
      continue;
    }
    // The summary ("OK", "3 Warnings (1 minor)") and the count of files.
    const bool summary = line.empty() || line == "OK" || std::isdigit(static_cast<unsigned char>(line[0])) ||
                         line.find("image files read") != std::string::npos;
    if (!summary && !warnings.empty()) warnings.back().push_back(line);
  }
  warnings.resize(paths.size());
  return warnings;
}

inline std::vector<std::string> ExifToolWarnings(const std::filesystem::path& path) {
  return ExifToolWarningsOf({path}).front();
}

// For each saved file, the warnings about it that `source` did not already
// have (a tag a JPEG file requires counts as the same tag a TIFF file
// requires).
inline std::vector<std::vector<std::string>> NewWarningsOf(
    const std::filesystem::path& source, const std::vector<std::filesystem::path>& saved) {
  std::vector<std::filesystem::path> all = {source};
  all.insert(all.end(), saved.begin(), saved.end());
  std::vector<std::vector<std::string>> warnings = ExifToolWarningsOf(all);
  for (auto& list : warnings)
    for (std::string& warning : list)
      for (const char* type : {"required JPEG ", "required TIFF "})
        if (const auto at = warning.find(type); at != std::string::npos)
          warning.replace(at, std::string(type).size(), "required ");
  std::vector<std::vector<std::string>> added(saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
    for (const std::string& warning : warnings[i + 1])
      if (std::find(warnings[0].begin(), warnings[0].end(), warning) == warnings[0].end())
        added[i].push_back(warning);
  return added;
}

inline std::vector<std::string> NewWarnings(const std::filesystem::path& source,
                                            const std::filesystem::path& saved) {
  return NewWarningsOf(source, {saved}).front();
}

inline bool HasField(const std::string& fields, const std::string& key, const std::string& value) {
  return fields.find("\"" + key + "\": " + value) != std::string::npos;
}
inline bool HasKey(const std::string& fields, const std::string& key) {
  return fields.find("\"" + key + "\":") != std::string::npos;
}

// A number exiftool gives for `key`, or -1.
inline long NumberField(const std::string& fields, const std::string& key) {
  const auto at = fields.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtol(fields.c_str() + at + key.size() + 4, nullptr, 10);
}

// The metadata of the camera, checked in a saved file: every field there,
// upright, the dimensions of the saved pixels, the editor's mark, and in a
// JPEG file saved from a picture whose source had a thumbnail a thumbnail
// of its own (the camera's was 4 bytes), in a TIFF file none.
inline std::vector<std::string> MissingCameraFields(const std::string& fields, int width,
                                                    int height, bool thumbnail = true) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"IFD0:Make", "\"Velmora Test Camera\""},
      {"IFD0:Model", "\"Model 7\""},
      {"IFD0:Orientation", "1"},
      {"ExifIFD:ExposureTime", "0.004"},
      {"ExifIFD:FNumber", "2.8"},
      {"ExifIFD:DateTimeOriginal", "\"2024:05:06 07:08:09\""},
      {"ExifIFD:LensModel", "\"Test Lens 35mm\""},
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
  if (!HasField(fields, "IFD0:Software", "\"Velmora 3.72\"")) missing.push_back("Software");
  if (!HasKey(fields, "IFD0:ModifyDate")) missing.push_back("ModifyDate");
  const bool jpeg = HasField(fields, "File:FileType", "\"JPEG\"");
  // EXIF states the pixel dimensions in JPEG, PNG and WebP files; a TIFF
  // file's own tags do, and its EXIF must not.
  const bool tiff = HasField(fields, "File:FileType", "\"TIFF\"");
  for (const auto& [key, value] : {std::pair{"ExifIFD:ExifImageWidth", width},
                                   std::pair{"ExifIFD:ExifImageHeight", height}})
    if (!tiff ? !HasField(fields, key, std::to_string(value)) : HasKey(fields, key))
      missing.push_back(std::string(key) + (!tiff ? " = " + std::to_string(value) : " absent"));
  if (jpeg && thumbnail && NumberField(fields, "IFD1:ThumbnailLength") <= 4)
    missing.push_back("a new thumbnail");
  if ((!jpeg || !thumbnail) && HasKey(fields, "IFD1:ThumbnailOffset")) missing.push_back("no thumbnail");
  return missing;
}

}  // namespace velmora::testing
