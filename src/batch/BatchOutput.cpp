/*
 * Writes each result under a temporary name beside the target and then moves it onto the target,
 * so the target name only ever holds a complete picture. Without overwriting, the early existence
 * check gives the usual refusal, and the move itself refuses an existing target, which covers a
 * file that appears between the check and the move. Stale temporaries of the target are removed
 * first, and the temporary is deleted again when the move fails.
 */
#include "batch/BatchOutput.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "imaging/FileProgress.h"
#include "imaging/PictureFiles.h"

namespace velmora {
namespace {

// Moves `from` onto `to` unless `to` exists, atomically where the file
// system allows it (a hard link refuses an existing name just as well).
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          int& error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  error = errno;
  // Only an unsupported flag or call falls back to the hard link; any other error, EEXIST
  // included, is final.
  if (error != EINVAL && error != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                   bool overwrite, std::string& reason) {
  int error = 0;
  const bool moved = overwrite ? ::rename(from.c_str(), to.c_str()) == 0
                               : MoveWithoutReplacing(from, to, error);
  if (moved) return true;
  // rename leaves its reason in errno, while MoveWithoutReplacing has already stored its own in
  // error.
  if (overwrite) error = errno;
  reason = error == EEXIST ? FormatMessage(kMsgOutputExists, to.string())
                           : to.string() + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool WriteResultFile(const std::filesystem::path& target, const TDibImage& image, int jpegQuality,
                     bool overwrite, const TFileProgress& progress, std::string& reason,
                     const TPictureMetadata* metadata) {
  std::error_code ec;
  if (!overwrite && std::filesystem::exists(target, ec)) {
    reason = FormatMessage(kMsgOutputExists, target.string());
    return false;
  }
  RemoveStaleResultsOf(target);
  const std::filesystem::path temporary = TemporaryResultPath(target);
  if (!WritePictureFile(temporary, image, jpegQuality, progress, metadata)) return false;
  if (MoveIntoPlace(temporary, target, overwrite, reason)) return true;
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace velmora
