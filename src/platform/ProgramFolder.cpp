/*
 * Finds the executable's folder once through /proc/self/exe unless an override is set, and picks
 * where written files go: that folder while it accepts writes and holds no installed marker, else
 * a per-user folder created on demand. Reading prefers a copy in the writable folder over the
 * shipped one.
 */
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;

namespace {

fs::path& OverriddenFolder() {
  static fs::path folder;
  return folder;
}

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link falls back to the current folder, or to an empty path if that fails too.
  if (ec || exe.empty()) return fs::current_path(ec);
  return exe.parent_path();
}

// An installed program's folder belongs to the package manager: whoever
// may write there (root) still keeps the program's files per user, so
// nothing is left behind when the package is removed.
bool IsInstalledFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder / kInstalledMarkerName, ec);
}

bool IsWritableFolder(const fs::path& folder) {
  // Creating files needs both write and search permission on the folder.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 && !IsInstalledFolder(folder);
}

fs::path PerUserFolder() {
  // Only an absolute XDG_DATA_HOME is used; otherwise HOME, then the temporary folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return fs::path(xdg) / "velmora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "velmora";
  return fs::temp_directory_path() / "velmora";
}

}  // namespace

fs::path ProgramFolder() {
  if (!OverriddenFolder().empty()) return OverriddenFolder();
  static const fs::path folder = ExecutableFolder();
  return folder;
}

fs::path WritableDataFolder() {
  fs::path program = ProgramFolder();
  if (IsWritableFolder(program)) return program;
  fs::path user = PerUserFolder();
  std::error_code ec;
  // Creation errors are ignored; the path is returned even when the folder could not be made.
  fs::create_directories(user, ec);
  return user;
}

fs::path WritableDataFile(const std::string& name) {
  return WritableDataFolder() / name;
}

fs::path DataFileForReading(const std::string& name) {
  fs::path writable = WritableDataFile(name);
  std::error_code ec;
  if (fs::exists(writable, ec)) return writable;
  return ProgramFolder() / name;
}

void OverrideProgramFolder(const fs::path& folder) {
  OverriddenFolder() = folder;
}

}  // namespace velmora
