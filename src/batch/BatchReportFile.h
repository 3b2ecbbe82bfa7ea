#pragma once
// The report a scheduler gathers (--report FILE): one JSON line per input,
// {"input", "output", "status", "message", "seconds"}, appended to a file
// that several tasks, also on several machines, append to at once. Each
// line is written in one piece under a lock of the file, and starts on a
// line of its own even when a task killed midway left half a line.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// A JSON string of `text`. File names are bytes, not always UTF-8: a byte
// that is not part of valid UTF-8 is written as the lone surrogate \udcXX
// (as Python's "surrogateescape" reads it), so that the exact name can be
// recovered.
std::string JsonString(std::string_view text);

struct TReportLine {
  std::string Input;
  std::string Output;
  std::string Status;  // "ok", "skipped", "failed", "interrupted"
  std::string Message;
  double Seconds = 0;
};

std::string JsonLine(const TReportLine& line);

class TReportFile {
 public:
  TReportFile() = default;
  ~TReportFile();
  TReportFile(const TReportFile&) = delete;
  TReportFile& operator=(const TReportFile&) = delete;

  // Opens `file` for appending, creating it when missing; false with the
  // system's reason in `error`.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends `line` and a line end; false when it could not be written.
  bool Append(const std::string& line);
  const std::filesystem::path& Path() const { return path_; }

 private:
  bool StartsOnNewLine() const;

  int fd_ = -1;
  bool readable_ = false;
  std::filesystem::path path_;
};

}  // namespace velmora
