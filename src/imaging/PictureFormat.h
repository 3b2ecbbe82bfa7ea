#pragma once
// Which codec a file name chooses: its extension, lower-cased, is ".bmp",
// ".jpg" or ".tif"; anything else (".jpeg" and ".tiff" too) chooses none.

#include <filesystem>

namespace velmora {

enum class TPictureFormat { None, Bmp, Jpeg, Tiff };

TPictureFormat PictureFormatOf(const std::filesystem::path& fileName);

}  // namespace velmora
