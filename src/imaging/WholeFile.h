#pragma once
// A whole file in memory, for decoders that take their input at once.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/ReadOutcome.h"

namespace velmora {

// Reads `fileName` into `bytes`; a file larger than `maxBytes` is not read
// (too large), one that cannot be read counts as damaged.
TReadOutcome ReadWholeFile(const std::filesystem::path& fileName, std::int64_t maxBytes,
                           std::vector<std::uint8_t>& bytes);

// Replaces the contents of `fileName` by `bytes`; false when not all were
// written.
bool WriteWholeFile(const std::filesystem::path& fileName, const std::uint8_t* bytes,
                    std::size_t size);

}  // namespace velmora
