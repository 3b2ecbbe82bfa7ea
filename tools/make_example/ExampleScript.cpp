/*
 * Turns an example script into steps, one per line. ReadExampleScript trims each line, skips blank
 * lines and lines starting with '#', and passes the rest to ReadStep. ReadStep looks up the first
 * word in the verb table, then reads, in fixed order, name words, whole-number words, any further
 * names, and then the rest of the line as text or nothing. The first bad line ends reading.
 */
#include "ExampleScript.h"

#include <charconv>
#include <map>
#include <sstream>

namespace velmora {
namespace {

// The fields follow the order ReadStep reads them. For example, note has one number and then text,
// so "note 2000 Hello there" gives Numbers {2000} and Text "Hello there".
struct TVerbForm {
  TScriptVerb Verb;
  int Names;    // leading name words
  int Numbers;  // then number words
  bool Text;    // then the rest of the line (required)
  bool MoreNames = false;  // any count of names, at least one
};

const std::map<std::string, TVerbForm>& VerbForms() {
  static const std::map<std::string, TVerbForm> forms = {
      {"title", {TScriptVerb::Title, 0, 0, true}},
      {"set", {TScriptVerb::Set, 1, 0, true}},
      {"open", {TScriptVerb::Open, 1, 0, false}},
      {"note", {TScriptVerb::Note, 0, 1, true}},
      {"delay", {TScriptVerb::Delay, 0, 1, false}},
      {"click", {TScriptVerb::Click, 1, 0, false}},
      {"menu", {TScriptVerb::Menu, 0, 0, false, true}},
      {"choose", {TScriptVerb::Choose, 1, 0, true}},
      {"palette", {TScriptVerb::Palette, 0, 0, true}},
      {"drag", {TScriptVerb::Drag, 0, 5, false}},
      {"click-image", {TScriptVerb::ClickImage, 0, 3, false}},
      {"answer", {TScriptVerb::Answer, 0, 0, true}},
      {"drag-in", {TScriptVerb::DragIn, 1, 4, false}},
      {"panorama-item", {TScriptVerb::PanoramaItem, 0, 1, false}},
      {"panorama-drag", {TScriptVerb::PanoramaDrag, 0, 4, false}},
  };
  return forms;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // Spaces, tabs and carriage returns are stripped from both ends, so CRLF files read the same; an
  // all-blank string becomes empty.
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Takes the next word off the front of `rest`.
std::optional<std::string> NextWord(std::string& rest) {
  rest = Trim(rest);
  if (rest.empty()) return std::nullopt;
  const auto end = rest.find_first_of(" \t");
  std::string word = rest.substr(0, end);
  rest = end == std::string::npos ? std::string() : rest.substr(end);
  return word;
}

std::optional<int> ToNumber(const std::string& word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a base-ten int: "12px" stops at p, "+5" and out-of-range values are
  // refused, while "-3" passes.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// One line into `step`; an error text, or empty.
std::string ReadStep(const std::string& line, TScriptStep& step) {
  std::string rest = line;
  // The caller passes a trimmed, non-empty line, so a first word is always there.
  const std::string verb = *NextWord(rest);
  const auto form = VerbForms().find(verb);
  if (form == VerbForms().end()) return "unknown step \"" + verb + "\"";
  const TVerbForm& f = form->second;
  step.Verb = f.Verb;
  for (int i = 0; i < f.Names; ++i) {
    auto word = NextWord(rest);
    if (!word) return verb + ": a name is missing";
    step.Names.push_back(*word);
  }
  for (int i = 0; i < f.Numbers; ++i) {
    auto word = NextWord(rest);
    const auto number = word ? ToNumber(*word) : std::nullopt;
    if (!number) return verb + ": a whole number is missing";
    step.Numbers.push_back(*number);
  }
  // Only menu sets this, with no fixed names, so every remaining word becomes a name and the
  // line-end check below sees nothing left.
  if (f.MoreNames) {
    while (auto word = NextWord(rest)) step.Names.push_back(*word);
    if (step.Names.empty()) return verb + ": a name is missing";
  }
  rest = Trim(rest);
  if (f.Text) {
    if (rest.empty()) return verb + ": the text is missing";
    step.Text = rest;
  } else if (!rest.empty()) {
    return verb + ": unexpected \"" + rest + "\"";
  }
  return {};
}

}  // namespace

TExampleScript ReadExampleScript(std::istream& in) {
  TExampleScript script;
  std::string line;
  // number counts every line read, blank and comment lines too, so Line matches the file's own
  // line numbers.
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    TScriptStep step;
    step.Line = number;
    if (std::string error = ReadStep(line, step); !error.empty()) {
      script.Error = "line " + std::to_string(number) + ": " + error;
      return script;
    }
    script.Steps.push_back(std::move(step));
  }
  return script;
}

std::string UnescapeNote(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\nb" becomes a, line break, b; a backslash before any other character, or at the end, is
    // copied unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace velmora
