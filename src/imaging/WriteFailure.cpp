#include "imaging/WriteFailure.h"

#include <cerrno>

#include "imaging/FileMessages.h"
#include "imaging/FileProgress.h"

namespace velmora {
namespace {

// "No such file or directory" for a file about to be made means its folder
// is missing; the user is told which.
std::string ReasonText(const std::filesystem::path& fileName, std::error_code reason) {
  const std::filesystem::path folder = fileName.parent_path();
  std::error_code ec;
  if ((reason.value() == ENOENT || reason.value() == ENOTDIR) && !folder.empty() &&
      !std::filesystem::is_directory(folder, ec))
    return "the folder " + folder.string() + " does not exist";
  return reason.message();
}

}  // namespace

std::string WriteFailureMessage(const std::filesystem::path& fileName, std::error_code reason) {
  const std::string message = FormatMessage(kMsgFileWriteError, ShortFileName(fileName));
  if (!reason) return message;
  return message + ": " + ReasonText(fileName, reason) + ".";
}

}  // namespace velmora
