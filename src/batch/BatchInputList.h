#pragma once
// Lists of input files (--files-from), far longer than a command line
// allows: one name a line, or names ended by NUL (-0) for names that hold
// line ends.

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// The names in `text`. Lines lose one trailing carriage return (lists
// written on Windows); empty names are left out. False (with `error`) when
// a line list holds a NUL, which only a NUL list can.
bool SplitInputList(const std::string& text, bool nulSeparated,
                    std::vector<std::filesystem::path>& names, std::string& error);

// Reads the list `file` ("-": standard input) and splits it.
bool ReadInputList(const std::filesystem::path& file, bool nulSeparated,
                   std::vector<std::filesystem::path>& names, std::string& error);

}  // namespace velmora
