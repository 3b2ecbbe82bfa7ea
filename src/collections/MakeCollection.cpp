// Builds a collection file from a readable list: one colour a line as
// "red green blue name", "\n" in a name for a line break, '#' comments.
// Used at build time for the starter collection shipped with the program.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "collections/CollectionFile.h"

namespace {

std::string UnescapedName(std::string name) {
  for (std::size_t at = name.find("\\n"); at != std::string::npos; at = name.find("\\n", at))
    name.replace(at, 2, "\r\n");
  return name;
}

bool ParseLine(const std::string& line, velmora::TRefColor& color) {
  std::istringstream in(line);
  int rgb[3];
  if (!(in >> rgb[0] >> rgb[1] >> rgb[2])) return false;
  for (int value : rgb)
    if (value < 0 || value > 255) return false;
  std::string name;
  std::getline(in >> std::ws, name);
  color.Red = static_cast<std::uint8_t>(rgb[0]);
  color.Green = static_cast<std::uint8_t>(rgb[1]);
  color.Blue = static_cast<std::uint8_t>(rgb[2]);
  color.Name = UnescapedName(name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_collection LIST.txt OUTPUT.col\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::cerr << "cannot read " << argv[1] << '\n';
    return 1;
  }
  velmora::TRefColorList colors;
  std::string line;
  for (int number = 1; std::getline(list, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    auto color = std::make_unique<velmora::TRefColor>();
    if (!ParseLine(line, *color)) {
      std::cerr << argv[1] << ':' << number << ": expected red green blue name\n";
      return 1;
    }
    colors.Add(std::move(color));
  }
  if (velmora::WriteCollectionFile(argv[2], colors) != velmora::TCollectionWrite::Saved) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
