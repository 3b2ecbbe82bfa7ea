/*
 * Moves a whole file between disk and a byte vector. Reading opens at the end to learn the size,
 * turns it away if it exceeds the limit, allocates, then reads from the start. Writing truncates
 * and succeeds only if the flush does.
 */
#include "imaging/WholeFile.h"

#include <fstream>
#include <new>

namespace velmora {

TReadOutcome ReadWholeFile(const std::filesystem::path& fileName, std::int64_t maxBytes,
                           std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) return TReadOutcome::Damaged;
  const std::streamoff size = in.tellg();
  if (size < 0) return TReadOutcome::Damaged;
  // A negative limit refuses every file, and a limit of zero lets only empty files through.
  if (size > maxBytes) return TReadOutcome::TooLarge;
  try {
    // A failed allocation returns NoMemory instead of throwing, and `bytes` stays cleared.
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return TReadOutcome::NoMemory;
  }
  in.seekg(0);
  // A short read also leaves `bytes` empty, so every failure returns an empty vector.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    bytes.clear();
    return TReadOutcome::Damaged;
  }
  return TReadOutcome::Done;
}

bool WriteWholeFile(const std::filesystem::path& fileName, const std::uint8_t* bytes,
                    std::size_t size) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

}  // namespace velmora
