#include "imaging/WholeFile.h"

#include <fstream>
#include <new>

namespace velmora {

TWholeFileRead ReadWholeFile(const std::filesystem::path& fileName, std::int64_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) return TWholeFileRead::Failed;
  const std::streamoff size = in.tellg();
  if (size < 0) return TWholeFileRead::Failed;
  if (size > maxBytes) return TWholeFileRead::TooLarge;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return TWholeFileRead::NoMemory;
  }
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    bytes.clear();
    return TWholeFileRead::Failed;
  }
  return TWholeFileRead::Done;
}

}  // namespace velmora
