/*
 * Reads a list of input names from a file or from standard input and splits it into paths.
 * ReadInputList reads the whole descriptor through ReadAll, then hands the text to SplitInputList,
 * and puts the name of the list in front of any error.
 */
#include "batch/BatchInputList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

bool ReadAll(int fd, std::string& text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read of 0 bytes is end of file. A read interrupted by a signal (EINTR) is retried, not
    // counted as a failure.
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

bool SplitInputList(const std::string& text, bool nulSeparated,
                    std::vector<std::filesystem::path>& names, std::string& error) {
  const char end = nulSeparated ? '\0' : '\n';
  if (!nulSeparated && text.find('\0') != std::string::npos) {
    error = "holds NUL characters (use -0 for a list of names ended by NUL)";
    return false;
  }
  std::string::size_type start = 0;
  while (start < text.size()) {
    auto stop = text.find(end, start);
    // A text without a final separator still yields its last name, because stop falls back to the
    // text's size.
    if (stop == std::string::npos) stop = text.size();
    std::string name = text.substr(start, stop - start);
    // Example: in "a.jpg\r\nb.jpg" the first name ends at the \n, giving "a.jpg\r", and the
    // carriage return is dropped to leave "a.jpg".
    if (!nulSeparated && !name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) names.emplace_back(std::move(name));
    start = stop + 1;
  }
  return true;
}

bool ReadInputList(const std::filesystem::path& file, bool nulSeparated,
                   std::vector<std::filesystem::path>& names, std::string& error) {
  const bool standardInput = file == "-";
  const int fd = standardInput ? 0 : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  const bool read = fd >= 0 && ReadAll(fd, text);
  // errno, set by open or by read, is saved before close can change it.
  const int readError = errno;
  if (fd >= 0 && !standardInput) ::close(fd);
  const std::string name =
      standardInput ? "the list on standard input" : "the list " + file.string();
  if (!read) {
    error = "cannot read " + name + ": " + std::strerror(readError);
    return false;
  }
  if (!SplitInputList(text, nulSeparated, names, error)) {
    error = name + " " + error;
    return false;
  }
  return true;
}

}  // namespace velmora
