#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "FuzzInput.h"
#include "SilentChannel.h"
#include "examples/ShowList.h"
#include "platform/UserChannel.h"

// Reads the bytes as an example file, header only and whole; an example
// that loads must save and load again to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static fuzz::SilentChannel channel;
  static ScopedUserChannel scoped(channel);
  fuzz::ScratchFile file(data, size, ".shw");
  TShowList header;
  header.LoadHeaderFromFile(file.Path());
  TShowList show;
  if (!show.LoadFromFile(file.Path())) {
    if (show.Count() != 0 || !show.Snapshot.empty()) std::abort();
    return 0;
  }
  std::ostringstream first;
  if (!show.SaveToStream(first)) std::abort();
  std::istringstream again(first.str());
  TShowList reread;
  if (!reread.LoadFromStream(again) || reread.Count() != show.Count()) std::abort();
  std::ostringstream second;
  reread.SaveToStream(second);
  if (second.str() != first.str()) std::abort();
  return 0;
}
