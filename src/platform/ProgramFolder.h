#pragma once
// The program folder: where the program's own files live.
//
// Read-only data (help file, starter collection, examples, the TIFF module)
// is always found beside the executable. Files the program writes
// (configuration, print layout, user collections) go there too while that
// folder is writable; an installed program whose folder is read-only writes
// them to a per-user folder under $XDG_DATA_HOME (default
// ~/.local/share/velmora) instead.

#include <filesystem>
#include <string>

namespace velmora {

// Installing puts this file into the program folder: it is then never
// written, whoever runs the program.
inline constexpr const char* kInstalledMarkerName = "INSTALLED";

// Folder of the running executable.
std::filesystem::path ProgramFolder();

// Folder for files the program writes; created on first use.
std::filesystem::path WritableDataFolder();

// Where a file the program both reads and writes lives: beside the program
// when that folder is writable, else in the per-user folder.
std::filesystem::path WritableDataFile(const std::string& name);

// Where to read a file the program ships: the per-user copy when one
// exists, else the one beside the program.
std::filesystem::path DataFileForReading(const std::string& name);

// Tests and tools point the program at another folder; an empty path
// restores the executable's folder.
void OverrideProgramFolder(const std::filesystem::path& folder);

}  // namespace velmora
