// The stand-ins below must not meet the C library's checking wrappers.
#undef _FORTIFY_SOURCE

#include "FileFaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

using velmora::testing::FileFaults;

// Process-wide: a second FileFaults overwrites folder and kind, and destroying either one sets
// active to false.
std::atomic<bool> active{false};
FileFaults::Kind kind = FileFaults::Kind::FullDisk;
// The trailing slash keeps a sibling such as "/tmp/ab2" from matching the folder "/tmp/ab".
std::string folder;  // with a trailing slash

bool Below(const char* path) {
  return path && std::strncmp(path, folder.c_str(), folder.size()) == 0;
}

bool RefusesCreation(const char* path, int flags) {
  // Opens that only read are passed on; any open that writes or creates below the folder fails.
  return active && kind == FileFaults::Kind::ReadOnlyFolder &&
         (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 && Below(path);
}

// The descriptor is turned back into a path through /proc/self/fd; descriptors whose link cannot
// be read write normally.
bool DiskIsFull(int fd) {
  if (!active || kind != FileFaults::Kind::FullDisk) return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  return Below(path);
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT looks the name up in the objects after this one, so the call reaches the C library's
  // own function.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list& arguments) {
  // The mode argument exists only with O_CREAT or O_TMPFILE; it is read as int because variadic
  // arguments are promoted.
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int OpenUnlessRefused(const char* symbol, const char* path, int flags, mode_t mode) {
  if (RefusesCreation(path, flags)) {
    errno = EACCES;
    return -1;
  }
  // The mode is always passed; open ignores it when nothing is created.
  return Next<int (*)(const char*, int, ...)>(symbol)(path, flags, mode);
}

}  // namespace

namespace velmora::testing {

FileFaults::FileFaults(const std::filesystem::path& path, Kind faultKind) {
  folder = std::filesystem::absolute(path).string() + "/";
  kind = faultKind;
  active = true;
}

FileFaults::~FileFaults() { active = false; }

}  // namespace velmora::testing

// The C library's functions, failing as asked and otherwise passed on.
extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenUnlessRefused("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenUnlessRefused("open64", path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t count) {
  if (DiskIsFull(fd)) {
    errno = ENOSPC;
    return -1;
  }
  // Looked up once, on the first call.
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, data, count);
}

}  // extern "C"
