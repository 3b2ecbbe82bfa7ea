#pragma once
// How a picture reader or writer shows its progress: the caller's progress
// window is begun with a caption ("Reading %s", "Writing %s"), stepped with
// the fraction done, and ended on every path. Every part may be empty.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "imaging/Procs.h"

namespace velmora {

struct TFileProgress {
  std::function<void(const std::string& caption)> Begin;
  TProgressCallback Step;
  std::function<void()> End;
  // Optional, none unless given: sees the rows of a picture being read as they are filled in (`rows`
  // rows of `width` 24-bit pixels, the first at `first`, the next ones
  // `stride` bytes apart), each row once: what is measured here is
  // measured while the rows are still in the processor's cache.
  std::function<void(const std::uint8_t* first, int rows, int width, std::int64_t stride)> RowsRead =
      {};
};

// Begins the progress with `format` ("Reading %s") filled with the file
// name without its folder, and ends it when destroyed.
class ScopedFileProgress {
 public:
  ScopedFileProgress(const TFileProgress& progress, const char* format,
                     const std::filesystem::path& fileName);
  ~ScopedFileProgress();
  ScopedFileProgress(const ScopedFileProgress&) = delete;
  ScopedFileProgress& operator=(const ScopedFileProgress&) = delete;

 private:
  const TFileProgress& progress_;
};

// `format` with its one %s replaced by `text`.
std::string FormatMessage(const char* format, const std::string& text);
// The file name without its folder, as messages show it.
std::string ShortFileName(const std::filesystem::path& fileName);

}  // namespace velmora
