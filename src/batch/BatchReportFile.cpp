#include "batch/BatchReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {
namespace {

// The length of the valid UTF-8 sequence at `text[at]`, or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned long min = 0, code = 0;
  // The lead byte fixes the length, the smallest code point that length may encode, and its
  // payload bits; bytes outside these ranges never start a sequence. Example: E2 82 AC gives code
  // 0x20AC with length 3, above the minimum 0x800, so it is kept.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, min = 0x80, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, min = 0x800, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, min = 0x10000, code = lead & 0x07;
  else
    return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogate halves are rejected, so JsonString escapes
  // the lead byte and then meets each following byte on its own.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendEscape(std::string& json, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  json += escape;
}

bool WriteAll(int fd, const std::string& text) {
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // A write interrupted by a signal before writing anything is retried; a short write continues
    // where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Holds a lock of the whole file (across machines where the file system
// offers one); where locks are not offered, appending alone still keeps
// lines whole on a local disk.
class TFileLock {
 public:
  explicit TFileLock(int fd) : fd_(fd) { locked_ = Set(F_WRLCK); }
  ~TFileLock() {
    if (locked_) Set(F_UNLCK);
  }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  bool Set(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    // F_SETLKW waits until the lock is granted; the zero start and length cover the whole file,
    // including bytes appended later.
    while (::fcntl(fd_, F_SETLKW, &lock) != 0)
      if (errno != EINTR) return false;
    return true;
  }
  int fd_;
  bool locked_ = false;
};

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0)
        AppendEscape(json, "\\udc%02x", c);
      else
        json.append(text.substr(i, length));
      i += length == 0 ? 1 : length;
      continue;
    }
    switch (c) {
      case '"': json += "\\\""; break;
      case '\\': json += "\\\\"; break;
      case '\n': json += "\\n"; break;
      case '\r': json += "\\r"; break;
      case '\t': json += "\\t"; break;
      default:
        if (c < 0x20)
          AppendEscape(json, "\\u%04x", c);
        else
          json += static_cast<char>(c);
    }
    ++i;
  }
  return json + "\"";
}

std::string JsonLine(const TReportLine& line) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", line.Seconds);
  return "{\"input\":" + JsonString(line.Input) + ",\"output\":" + JsonString(line.Output) +
         ",\"status\":" + JsonString(line.Status) + ",\"message\":" + JsonString(line.Message) +
         ",\"seconds\":" + seconds + "}";
}

TReportFile::~TReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TReportFile::Open(const std::filesystem::path& file, std::string& error) {
  constexpr int kFlags = O_APPEND | O_CREAT | O_CLOEXEC;
  // Read access is tried first because StartsOnNewLine reads the last byte; a write-only
  // descriptor still appends, with that check skipped.
  fd_ = ::open(file.c_str(), O_RDWR | kFlags, 0666);
  readable_ = fd_ >= 0;
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_WRONLY | kFlags, 0666);
  if (fd_ < 0) {
    error = "cannot open the report " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  path_ = file;
  return true;
}

// False when the file ends in the middle of a line, as a task killed while
// writing leaves it.
bool TReportFile::StartsOnNewLine() const {
  struct stat info;
  if (!readable_ || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
    return true;
  char last = '\n';
  // A failed read counts as a line start, so no extra line end is added.
  return ::pread(fd_, &last, 1, info.st_size - 1) != 1 || last == '\n';
}

bool TReportFile::Append(const std::string& line) {
  if (fd_ < 0) return false;
  TFileLock lock(fd_);
  // The check and the write happen under one lock, so no other task can append between them.
  return WriteAll(fd_, (StartsOnNewLine() ? "" : "\n") + line + "\n");
}

}  // namespace velmora
