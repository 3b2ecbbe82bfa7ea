#pragma once
// The user channel of the fuzz targets: it swallows every message and gives
// the safe answer.

#include <string>

#include "platform/UserChannel.h"

namespace velmora::fuzz {

class SilentChannel : public UserChannel {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned flags) override {
    return DefaultAnswer(flags);
  }
};

}  // namespace velmora::fuzz
