#pragma once
// The operation host of the tests: scripted answers to boxes and to the
// background question, and a record of what an operation asked, showed and
// reported, with the busy flag at each question.

#include <string>
#include <vector>

#include "ScriptedUserChannel.h"
#include "control/OperationHost.h"
#include "platform/UserChannel.h"

namespace velmora {

class ScriptedHost : public TOperationHost {
 public:
  using Box = ScriptedUserChannel::Box;

  struct Stage {
    std::string Caption;
    bool CancelEnabled = false;
    friend bool operator==(const Stage&, const Stage&) = default;
  };

  ScriptedHost() {
    SubscribeBusy([this](bool busy) { BusyChanges.push_back(busy); });
  }

  // Boxes answer from a queue of replies, the safe answer once it is empty.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    BusyWhileAsked.push_back(Busy());
    return script_.MessageBox(text, caption, flags);
  }
  void QueueAnswer(int answer) { script_.QueueAnswer(answer); }
  const std::vector<Box>& Boxes() const { return script_.Boxes(); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const Box& box : Boxes()) texts.push_back(box.text);
    return texts;
  }
  // Forgets the boxes and the queued replies.
  void Clear() {
    script_.Clear();
    BusyWhileAsked.clear();
  }

  void BeginProgress(const std::string& caption, bool cancelEnabled) override {
    Stages.push_back({caption, cancelEnabled});
  }
  void EndProgress() override { ++Ends; }
  // Asks to stop at report number CancelAtReport (1-based), if set.
  bool Progress(float) override {
    ++Reports;
    return CancelAtReport == 0 || Reports < CancelAtReport;
  }
  void SetWaitCursor(bool waiting) override { Waiting = waiting; }
  // Forgets the stages, the reports and the busy changes.
  void ClearProgress() {
    Stages.clear();
    Ends = Reports = CancelAtReport = 0;
    Waiting = false;
    BusyChanges.clear();
  }

  // The background question: answered with BackgroundAnswer.
  int BackgroundAnswer = IDCANCEL;
  int BackgroundAsked = 0;
  bool BusyWhileBackground = true;

  std::vector<bool> BusyWhileAsked;
  std::vector<Stage> Stages;
  int Ends = 0;
  int Reports = 0;
  int CancelAtReport = 0;
  bool Waiting = false;
  std::vector<bool> BusyChanges;

 protected:
  int BackgroundDialog(TProgramConfiguration&) override {
    ++BackgroundAsked;
    BusyWhileBackground = Busy();
    return BackgroundAnswer;
  }

 private:
  ScriptedUserChannel script_;
};

}  // namespace velmora
