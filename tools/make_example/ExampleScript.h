#pragma once
// The script of one example: a small text file, one step a line, that
// velmora_make_example plays on the real main window while it writes the
// commands a recording of the same actions would hold. The format is
// described in resources/examples/README.md.

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class TScriptVerb {
  Title,      // title TEXT
  Set,        // set SETTING VALUE
  Open,       // open FILE
  Note,       // note MS TEXT
  Delay,      // delay MS
  Click,      // click NAME
  Menu,       // menu NAME NAME...
  Choose,     // choose NAME ITEM
  Palette,    // palette COLOUR
  Drag,       // drag WINDOW LEFT TOP RIGHT BOTTOM
  ClickImage, // click-image WINDOW X Y
  Answer,     // answer TEXT
  DragIn,     // drag-in NAME X1 Y1 X2 Y2
  PanoramaItem,  // panorama-item INDEX
  PanoramaDrag,  // panorama-drag X1 Y1 X2 Y2
};

struct TScriptStep {
  TScriptVerb Verb = TScriptVerb::Delay;
  int Line = 0;                    // for messages
  std::vector<std::string> Names;  // objectNames, a setting name, a file
  std::vector<int> Numbers;        // milliseconds, indices, coordinates
  std::string Text;                // title, note, button text, setting value,
                                   // item of a list, colour name
};

struct TExampleScript {
  std::vector<TScriptStep> Steps;
  std::string Error;  // empty when the whole script was read
};

// Reads a script; on the first bad line Error names the line and the fault
// and Steps holds the lines before it.
TExampleScript ReadExampleScript(std::istream& in);

// "\n" in a note becomes a line break.
std::string UnescapeNote(const std::string& text);

}  // namespace velmora
