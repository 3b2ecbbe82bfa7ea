#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/RefColorList.h"

// Reads the bytes as a collection stream; a list that loads must save and
// load again to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TRefColorList list;
  const bool loaded = list.LoadFromStream(in);
  for (int i = 0; i < list.Count(); ++i)
    if (!list.Items(i) || list.Items(i)->Selected) std::abort();
  if (!loaded) return 0;
  std::ostringstream first;
  list.SaveToStream(first);
  std::istringstream again(first.str());
  TRefColorList reread;
  if (!reread.LoadFromStream(again) || reread.Count() != list.Count()) std::abort();
  std::ostringstream second;
  reread.SaveToStream(second);
  if (second.str() != first.str()) std::abort();
  return 0;
}
