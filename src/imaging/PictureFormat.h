#pragma once
// Which codec a file name chooses, by its extension compared in lower case.
// Writing knows ".bmp", ".jpg", ".tif", ".png" and ".webp"; reading also
// takes the other common spellings ".jpeg", ".jpe" and ".tiff", and the
// HEIF pictures of phones and cameras (".heic", ".heif", ".hif") and AVIF
// (".avif"), which share one codec.

#include <filesystem>
#include <string>

namespace velmora {

enum class TPictureFormat { None, Bmp, Jpeg, Tiff, Png, Webp, Heif };

// The format a picture is written in: ".bmp", ".jpg", ".tif", ".png" or
// ".webp", else none.
TPictureFormat PictureFormatOf(const std::filesystem::path& fileName);
// The format a picture is read as.
TPictureFormat PictureFormatForReading(const std::filesystem::path& fileName);

// The extension a picture read from `fileName` is written with when it
// keeps its format: its own when the program writes it, the short one of
// its format (".jpeg" gives ".jpg", ".tiff" ".tif"), and ".jpg" for HEIF
// and AVIF, which the program reads only. Empty for no picture name.
std::string WrittenExtensionFor(const std::filesystem::path& fileName);

}  // namespace velmora
