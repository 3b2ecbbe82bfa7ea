#pragma once
// What a picture writer says when the file could not be written: which
// file, and why in the system's own words (no permission, no space left,
// no such folder).

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora {

// "File %s write error" with the file's name (without folder), followed by
// the reason when one is known.
std::string WriteFailureMessage(const std::filesystem::path& fileName, std::error_code reason);

}  // namespace velmora
