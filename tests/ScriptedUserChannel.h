#pragma once
// The user channel of the tests.

#include <deque>
#include <string>
#include <vector>

#include "platform/UserChannel.h"

namespace velmora {

// A channel that records every box and answers from a queue of replies
// (the safe answer once the queue is empty).
class ScriptedUserChannel : public UserChannel {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    int answer = 0;
  };

  int MessageBox(const std::string& text, const std::string& caption,
                 unsigned flags) override {
    int answer = DefaultAnswer(flags);
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    boxes_.push_back({text, caption, flags, answer});
    return answer;
  }

  void Beep() override { ++beeps_; }
  int Beeps() const { return beeps_; }

  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<Box>& Boxes() const { return boxes_; }
  void Clear() {
    boxes_.clear();
    answers_.clear();
    beeps_ = 0;
  }

 private:
  std::deque<int> answers_;
  std::vector<Box> boxes_;
  int beeps_ = 0;
};

}  // namespace velmora
