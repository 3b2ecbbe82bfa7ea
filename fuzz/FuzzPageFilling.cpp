#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "FuzzInput.h"
#include "model/PageFilling.h"

// Reads the bytes as the print layout file; what loads must save to the
// same count and records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::ScratchFile file(data, size, ".prn");
  TPageFilling list;
  const bool loaded = list.LoadFromFile(file.Path());
  if (list.Count() > static_cast<int>(size / TPageFilling::kItemSize)) std::abort();
  if (!loaded) return 0;
  std::ostringstream out;
  list.SaveToStream(out);
  const std::size_t written = 4 + static_cast<std::size_t>(list.Count()) * TPageFilling::kItemSize;
  if (out.str().size() != written || out.str().compare(0, written, reinterpret_cast<const char*>(data), written) != 0)
    std::abort();
  return 0;
}
