#pragma once
// The part of a result file that its pixels decide, without the metadata
// that travels with it: a BMP file whole; of a JPEG file every segment but
// the application blocks and comments (the JFIF header stays: the encoder
// writes the density into it), the scan included; of a TIFF file its size
// and the raw bytes of its strips. Two results with the same image data
// show the same pixels, encoded the same way.

#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace velmora::testing {

inline bool IsJfifHeader(const std::vector<unsigned char>& file, std::size_t payload,
                         std::size_t length) {
  static const char kJfif[] = "JFIF";
  if (length < 5 || payload + 5 > file.size()) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (file[payload + i] != static_cast<unsigned char>(kJfif[i])) return false;
  return true;
}

// Empty when the file is not a JPEG stream as our encoder writes it.
inline std::vector<unsigned char> JpegImageData(const std::vector<unsigned char>& file) {
  std::vector<unsigned char> data;
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return {};
  std::size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const unsigned char marker = file[at + 1];
    const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
    if (marker == 0xDA) {  // start of scan: the rest is the coded picture
      data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
      return data;
    }
    const std::size_t end = at + 2 + length;
    if (length < 2 || end > file.size()) return {};
    const bool metadata = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
    if (!metadata || (marker == 0xE0 && IsJfifHeader(file, at + 4, length - 2)))
      data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
  }
  return {};
}

inline void AppendNumber(std::vector<unsigned char>& data, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<unsigned char>(value >> shift));
}

// Empty when libtiff cannot read the file.
inline std::vector<unsigned char> TiffImageData(const std::filesystem::path& path) {
  TIFFSetWarningHandler(nullptr);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return {};
  std::vector<unsigned char> data;
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  AppendNumber(data, width);
  AppendNumber(data, height);
  for (tstrip_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
    const tmsize_t size = TIFFRawStripSize(tiff, strip);
    if (size <= 0) continue;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (TIFFReadRawStrip(tiff, strip, bytes.data(), size) != size) {
      TIFFClose(tiff);
      return {};
    }
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  TIFFClose(tiff);
  return data;
}

inline std::vector<unsigned char> ResultImageData(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  if (extension == ".tif") return TiffImageData(path);
  const std::vector<unsigned char> file = ReadAllBytes(path);
  return extension == ".jpg" ? JpegImageData(file) : file;
}

// 64-bit FNV-1a: enough to tell a changed byte, and short to record.
inline std::string Fingerprint(const std::vector<unsigned char>& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return text;
}

}  // namespace velmora::testing
