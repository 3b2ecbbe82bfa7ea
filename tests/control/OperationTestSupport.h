#pragma once
// A small document, settings, and a scripted host that records progress
// and the busy flag and answers the questions and the background dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "TestPictures.h"
#include "control/Configuration.h"
#include "control/OperationContext.h"
#include "model/ImageDocument.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

class OperationTest : public ::testing::Test {
 protected:
  OperationTest() {
    SetDefaultConfiguration(config_);
    config_.AutoCorrection = false;
  }

  // A picture of one colour.
  void NewPicture(int width, int height, TRGBPixel fill) {
    document_.Image = MakePicture(width, height);
    Paint({0, 0, width, height}, fill);
  }
  void Paint(TRect rect, TRGBPixel color) {
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) SetPixel(document_.Image.Get(), x, y, color);
  }
  TRefRegion& Mark(TRegionKind kind, TRect rect, std::uint32_t collectionColor = 0) {
    return *AddMark(document_, kind, rect, collectionColor);
  }
  void MarkPainted(TRegionKind kind, TRect rect, TRGBPixel color) {
    Paint(rect, color);
    Mark(kind, rect);
  }
  // Nothing of an operation may reach the user channel of the lower layers.
  void TearDown() override { EXPECT_TRUE(channel_.Boxes().empty()); }

  TOperationContext Context() { return MakeOperationContext(document_, config_, host_); }
  void AnswerAll(int answer, int times = 8) {
    for (int i = 0; i < times; ++i) host_.QueueAnswer(answer);
  }
  std::vector<std::string> AskedTexts() const { return host_.BoxTexts(); }

  TProgramConfiguration config_;
  TImageDocument document_;
  ScriptedHost host_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scope_{channel_};
};

}  // namespace velmora::testing
