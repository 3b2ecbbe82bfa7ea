/*
 * SafeFileWriter streams into a temporary file beside the target through FileOutBuffer. Commit
 * then flushes, closes, runs an optional hook, fsyncs, copies the target's permissions and renames
 * the temporary over the target. Any failure removes the temporary, leaves the target as it was
 * and keeps the first errno. The constructor first sweeps temporaries of the same target whose
 * owner process is gone, using ParseSafeTemporaryName to read the names TemporaryNameFor builds.
 */
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/StaleTemporaries.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

fs::path TemporaryNameFor(const fs::path& target) {
  // A process-wide atomic counter gives each writer in this process, on any thread, its own name
  // for the same target.
  static std::atomic<unsigned> counter{0};
  fs::path name = target;
  name += std::string(kTemporaryMark) + OwnerTagOfThisProcess() + "-" +
          std::to_string(counter.fetch_add(1));
  return name;
}

// What a killed writer left of `target`, unless its folder was cleared
// when this process started.
void RemoveStaleTemporariesOf(const fs::path& target) {
  const fs::path folder = target.parent_path();
  if (FolderWasCleared(folder)) return;
  const std::string name = target.filename().string();
  RemoveStaleTemporaries(folder, [&name](const std::string& entry) {
    std::optional<TSafeTemporaryName> parsed = ParseSafeTemporaryName(entry);
    return parsed && parsed->TargetName == name ? std::optional(parsed->Owner) : std::nullopt;
  });
}

bool SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Keeps the permissions of the file being replaced.
void CopyModeOfTarget(const fs::path& target, const fs::path& temporary) {
  struct stat info;
  // When the target does not exist yet, the temporary keeps the mode it was created with.
  if (::stat(target.c_str(), &info) == 0)
    ::chmod(temporary.c_str(), info.st_mode & 07777);
}

}  // namespace

std::optional<TSafeTemporaryName> ParseSafeTemporaryName(const std::string& name) {
  const auto mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::string rest = name.substr(mark + kTemporaryMark.size());
  // The counter follows the last dash, since host names may hold dashes: "a.txt.tmp-812@h-x-3"
  // gives target "a.txt" and owner tag "812@h-x".
  const auto dash = rest.rfind('-');
  if (dash == std::string::npos || dash + 1 == rest.size() ||
      rest.find_first_not_of("0123456789", dash + 1) != std::string::npos)
    return std::nullopt;
  std::optional<TTemporaryOwner> owner = ParseOwnerTag(std::string_view(rest).substr(0, dash));
  if (!owner) return std::nullopt;
  return TSafeTemporaryName{name.substr(0, mark), std::move(*owner)};
}

SafeFileWriter::SafeFileWriter(fs::path target)
    : target_(std::move(target)), temporary_(TemporaryNameFor(target_)) {
  RemoveStaleTemporariesOf(target_);
  if (!buffer_.Open(temporary_)) {
    SetError(buffer_.Error());
    // A failed open sets badbit, so writes through Stream are dropped.
    stream_.setstate(std::ios::badbit);
  }
}

SafeFileWriter::~SafeFileWriter() {
  if (committed_) return;
  buffer_.Close();
  std::error_code ec;
  fs::remove(temporary_, ec);
}

std::error_code SafeFileWriter::Error() const {
  if (error_ || buffer_.Error() == 0) return error_;
  return std::error_code(buffer_.Error(), std::generic_category());
}

void SafeFileWriter::SetError(int error) {
  if (!error_ && error != 0) error_ = std::error_code(error, std::generic_category());
}

bool SafeFileWriter::Commit(const TBeforeRename& beforeRename) {
  if (!IsOpen()) return false;
  stream_.flush();
  bool written = stream_.good();
  written = buffer_.Close() && written;
  SetError(buffer_.Error());
  if (written && beforeRename) {
    // errno is reset so a hook that fails without setting it records no stale reason.
    errno = 0;
    written = beforeRename(temporary_);
    if (!written) SetError(errno);
  }
  std::error_code ec;
  // The data reaches the disk before the rename, so the target never names an incomplete file.
  if (written && !SyncFile(temporary_)) {
    SetError(errno);
    written = false;
  }
  if (!written) {
    fs::remove(temporary_, ec);
    return false;
  }
  CopyModeOfTarget(target_, temporary_);
  fs::rename(temporary_, target_, ec);
  if (ec) {
    SetError(ec.value());
    fs::remove(temporary_, ec);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace velmora
