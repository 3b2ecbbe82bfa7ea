#pragma once
// Which codec a file name chooses, by its extension compared in lower case.
// Writing knows ".bmp", ".jpg" and ".tif"; reading also takes the other
// common spellings ".jpeg", ".jpe" and ".tiff".

#include <filesystem>

namespace velmora {

enum class TPictureFormat { None, Bmp, Jpeg, Tiff };

// The format a picture is written in: ".bmp", ".jpg" or ".tif", else none.
TPictureFormat PictureFormatOf(const std::filesystem::path& fileName);
// The format a picture is read as.
TPictureFormat PictureFormatForReading(const std::filesystem::path& fileName);

}  // namespace velmora
