#pragma once
// Whether the tests run under CI (CI=true), where what a developer's machine
// may lack (shared test data, a CUPS queue) must be there.

#include <cstdlib>
#include <string_view>

namespace velmora::testing {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace velmora::testing
