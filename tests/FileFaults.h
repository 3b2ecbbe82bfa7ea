#pragma once
// Failures of the file system on demand, for the tests of what a writer
// says when it fails: while a FileFaults lives, files below its folder
// cannot be created (as in a folder the user may not write) or take no
// more bytes (as on a full disk). The test program that uses it links
// FileFaults.cpp, which stands in for the C library's open and write.

#include <filesystem>

namespace velmora::testing {

class FileFaults {
 public:
  enum class Kind { ReadOnlyFolder, FullDisk };
  FileFaults(const std::filesystem::path& folder, Kind kind);
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;
};

}  // namespace velmora::testing
