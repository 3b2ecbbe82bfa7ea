#pragma once
// A whole file in memory, for decoders that take their input at once.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora {

enum class TWholeFileRead { Done, Failed, TooLarge, NoMemory };

// Reads `fileName` into `bytes`; a file larger than `maxBytes` is not read.
TWholeFileRead ReadWholeFile(const std::filesystem::path& fileName, std::int64_t maxBytes,
                             std::vector<std::uint8_t>& bytes);

}  // namespace velmora
