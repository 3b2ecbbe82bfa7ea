#pragma once
// A small document, settings, a recording progress sink, a user channel
// that notes the busy flag when asked, and a scripted background question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedUserChannel.h"
#include "control/BackgroundQuestion.h"
#include "control/Configuration.h"
#include "control/OperationContext.h"
#include "control/ProgressSink.h"
#include "engine/TestPictures.h"
#include "model/ImageDocument.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

class RecordingSink : public TProgressSink {
 public:
  struct Stage {
    std::string Caption;
    bool CancelEnabled = false;
    friend bool operator==(const Stage&, const Stage&) = default;
  };

  void BeginProgress(const std::string& caption, bool cancelEnabled) override {
    Stages.push_back({caption, cancelEnabled});
  }
  void EndProgress() override { ++Ends; }
  // Asks to stop at report number CancelAtReport (1-based), if set.
  bool Progress(float) override {
    ++Reports;
    return CancelAtReport == 0 || Reports < CancelAtReport;
  }
  void SetBusy(bool busy) override {
    Busy = busy;
    BusyChanges.push_back(busy);
  }
  void SetWaitCursor(bool waiting) override { Waiting = waiting; }

  std::vector<Stage> Stages;
  int Ends = 0;
  int Reports = 0;
  int CancelAtReport = 0;
  bool Busy = false;
  bool Waiting = false;
  std::vector<bool> BusyChanges;
};

// Records whether the busy flag was off while each box was open.
class ObservingChannel : public ScriptedUserChannel {
 public:
  explicit ObservingChannel(const RecordingSink& sink) : sink_(sink) {}
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    BusyWhileAsked.push_back(sink_.Busy);
    return ScriptedUserChannel::MessageBox(text, caption, flags);
  }
  std::vector<bool> BusyWhileAsked;

 private:
  const RecordingSink& sink_;
};

class OperationTest : public ::testing::Test {
 protected:
  OperationTest() : channel_(sink_), scope_(channel_) {
    SetDefaultConfiguration(config_);
    config_.AutoCorrection = false;
    previousQuestion_ = SetBackgroundQuestion([this](TProgramConfiguration&) {
      ++backgroundAsked_;
      busyWhileBackground_ = sink_.Busy;
      return backgroundAnswer_;
    });
  }
  ~OperationTest() override { SetBackgroundQuestion(previousQuestion_); }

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
  TOperationContext Context() { return MakeOperationContext(document_, config_, &sink_); }
  void AnswerAll(int answer, int times = 8) {
    for (int i = 0; i < times; ++i) channel_.QueueAnswer(answer);
  }
  std::vector<std::string> AskedTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : channel_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  TProgramConfiguration config_;
  TImageDocument document_;
  RecordingSink sink_;
  ObservingChannel channel_;
  ScopedUserChannel scope_;
  int backgroundAnswer_ = IDCANCEL;
  int backgroundAsked_ = 0;
  bool busyWhileBackground_ = true;

 private:
  TBackgroundQuestion previousQuestion_;
};

}  // namespace velmora::testing
