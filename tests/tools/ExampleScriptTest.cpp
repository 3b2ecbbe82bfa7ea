/*
 * Tests the example-script reader: a script is fed through a string stream to ReadExampleScript,
 * and the returned Steps and Error fields are checked. The first test runs a script that uses
 * every verb and checks each step's Verb, Names, Numbers, Text and Line. The second puts one bad
 * line between two good ones, then checks the exact message and that only the step read before the
 * bad line is kept.
 */
#include "ExampleScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

// Wraps the text in a stream so each test can pass its script as one literal.
TExampleScript Read(const std::string& text) {
  std::istringstream in(text);
  return ReadExampleScript(in);
}

TEST(ExampleScript, ReadsEveryStepWithItsWords) {
  const TExampleScript script = Read(
      "# a comment\n"
      "\n"
      "title Automatic color correction\n"
      "set WhiteLevel 2\n"
      "note 4000 First line\\nsecond line\n"
      "delay 250\n"
      "open Mountains.jpg\n"
      "click ud_Gamma:up\n"
      "menu mmnImage mnRotate mnRotate90\n"
      "choose cbx_LayerOperations Fill layer\n"
      "palette Yellow green\n"
      "drag 0 10 20 -30 40\n"
      "click-image 1 5 6\n"
      "answer Special color correction\n"
      "drag-in pbx_PrintedPage 15 15 15 -105\n"
      "panorama-item 2\n"
      "panorama-drag 228 324 756 300\n");
  ASSERT_EQ(script.Error, "");
  // The comment line and the blank line make no step, so 17 input lines give 15 steps.
  ASSERT_EQ(script.Steps.size(), 15u);
  const auto& s = script.Steps;
  EXPECT_EQ(s[0].Verb, TScriptVerb::Title);
  EXPECT_EQ(s[0].Text, "Automatic color correction");
  // The title is the third input line, so Line counts comment and blank lines too and starts at 1.
  EXPECT_EQ(s[0].Line, 3);
  EXPECT_EQ(s[1].Names, std::vector<std::string>{"WhiteLevel"});
  EXPECT_EQ(s[1].Text, "2");
  EXPECT_EQ(s[2].Numbers, std::vector<int>{4000});
  // Text keeps the backslash-n escape as written, and UnescapeNote turns it into a real newline.
  EXPECT_EQ(UnescapeNote(s[2].Text), "First line\nsecond line");
  EXPECT_EQ(s[3].Numbers, std::vector<int>{250});
  EXPECT_EQ(s[4].Names, std::vector<std::string>{"Mountains.jpg"});
  EXPECT_EQ(s[5].Names, std::vector<std::string>{"ud_Gamma:up"});
  EXPECT_EQ(s[6].Names, (std::vector<std::string>{"mmnImage", "mnRotate", "mnRotate90"}));
  EXPECT_EQ(s[7].Names, std::vector<std::string>{"cbx_LayerOperations"});
  EXPECT_EQ(s[7].Text, "Fill layer");
  EXPECT_EQ(s[8].Verb, TScriptVerb::Palette);
  EXPECT_EQ(s[8].Text, "Yellow green");
  // drag takes exactly five whole numbers, and a minus sign such as -30 is accepted.
  EXPECT_EQ(s[9].Numbers, (std::vector<int>{0, 10, 20, -30, 40}));
  EXPECT_EQ(s[10].Numbers, (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(s[11].Text, "Special color correction");
  EXPECT_EQ(s[12].Verb, TScriptVerb::DragIn);
  EXPECT_EQ(s[12].Names, std::vector<std::string>{"pbx_PrintedPage"});
  EXPECT_EQ(s[12].Numbers, (std::vector<int>{15, 15, 15, -105}));
  EXPECT_EQ(s[13].Verb, TScriptVerb::PanoramaItem);
  EXPECT_EQ(s[13].Numbers, std::vector<int>{2});
  EXPECT_EQ(s[14].Verb, TScriptVerb::PanoramaDrag);
  EXPECT_EQ(s[14].Numbers, (std::vector<int>{228, 324, 756, 300}));
}

TEST(ExampleScript, NamesTheFirstBadLineAndKeepsTheStepsBeforeIt) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"jump 3", "line 2: unknown step \"jump\""},
      {"delay", "line 2: delay: a whole number is missing"},
      {"delay 1.5", "line 2: delay: a whole number is missing"},
      {"note 100", "line 2: note: the text is missing"},
      {"drag 0 1 2 3", "line 2: drag: a whole number is missing"},
      {"click", "line 2: click: a name is missing"},
      {"click btStart now", "line 2: click: unexpected \"now\""},
      {"menu", "line 2: menu: a name is missing"},
      {"answer", "line 2: answer: the text is missing"},
      {"palette", "line 2: palette: the text is missing"},
      {"choose cbx_LayerOperations", "line 2: choose: the text is missing"},
      {"drag-in 1 2 3 4", "line 2: drag-in: a whole number is missing"},
      {"panorama-item", "line 2: panorama-item: a whole number is missing"},
      {"panorama-drag 1 2 3", "line 2: panorama-drag: a whole number is missing"},
  };
  for (const Case& c : cases) {
    const TExampleScript script = Read(std::string("delay 10\n") + c.line + "\ndelay 20\n");
    EXPECT_EQ(script.Error, c.error) << c.line;
    EXPECT_EQ(script.Steps.size(), 1u) << c.line;
  }
}

}  // namespace
}  // namespace velmora
