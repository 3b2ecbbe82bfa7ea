#pragma once
// What the tests of the picture readers share: a scratch folder, the
// messages the user would see, and the picture last opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

class OpenedPictureTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeDibImage(opened_.Image); }

  // Opens `path` as the program does into opened_.
  bool Read(const std::filesystem::path& path, const TFileProgress& progress = {}) {
    FreeDibImage(opened_.Image);
    return ReadPictureFile(path, progress, opened_);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : channel_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  TempDir dir_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scope_{channel_};
  TOpenedPicture opened_;
};

}  // namespace velmora::testing
