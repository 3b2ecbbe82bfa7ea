/*
 * Checks the message box helpers through a ScriptedUserChannel that ScopedUserChannel installs.
 * Each helper records a box with its caption, flags and text. Questions take answers queued on the
 * channel. Nested scopes hand the channel back to the enclosing one when they end.
 */
#include "platform/UserChannel.h"

#include <gtest/gtest.h>

#include "ScriptedUserChannel.h"

namespace velmora {
namespace {

TEST(UserChannel, StandardBoxesCarryTheirCaptionsAndFlags) {
  ScriptedUserChannel channel;
  ScopedUserChannel scope(channel);
  ShowError("e");
  ShowInformation("i");
  ShowWarning("w");
  channel.QueueAnswer(IDYES);
  EXPECT_EQ(AskConfirmation("q"), IDYES);
  // With the queue now empty, the question gets the channel's default answer, IDNO.
  EXPECT_EQ(AskConfirmation("q2"), IDNO) << "an empty script gives the safe answer";

  const auto& boxes = channel.Boxes();
  // Five boxes: three notices and two questions; the raw flag values are compared so any change to
  // a helper's box style shows.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].flags, 16u);
  EXPECT_EQ(boxes[1].caption, "Information");
  EXPECT_EQ(boxes[1].flags, 64u);
  EXPECT_EQ(boxes[2].caption, "Warning");
  EXPECT_EQ(boxes[2].flags, 48u);
  EXPECT_EQ(boxes[3].caption, "Velmora");
  EXPECT_EQ(boxes[3].flags, 36u);
  EXPECT_EQ(boxes[3].text, "q");
}

TEST(UserChannel, ScopeRestoresThePreviousChannel) {
  ScriptedUserChannel outer, inner;
  ScopedUserChannel a(outer);
  {
    // While this scope lives, boxes go to `inner`; when it ends, `outer` is current again.
    ScopedUserChannel b(inner);
    ShowError("inner");
  }
  ShowError("outer");
  EXPECT_EQ(inner.Boxes().size(), 1u);
  EXPECT_EQ(outer.Boxes().size(), 1u);
}

TEST(UserChannel, DefaultAnswersAreTheSafeButtons) {
  EXPECT_EQ(DefaultAnswer(MB_OK), IDOK);
  // The icon bits do not change the answer; a yes/no box without cancel falls back to IDNO.
  EXPECT_EQ(DefaultAnswer(MB_YESNO | MB_ICONWARNING), IDNO);
  EXPECT_EQ(DefaultAnswer(MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(DefaultAnswer(MB_OKCANCEL), IDCANCEL);
}

}  // namespace
}  // namespace velmora
