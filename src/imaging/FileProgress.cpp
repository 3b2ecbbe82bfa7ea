/*
 * Runs the caller's progress window for one file. The constructor begins it with a filled caption
 * and the destructor ends it, each only when the caller gave that function.
 */
#include "imaging/FileProgress.h"

namespace velmora {

ScopedFileProgress::ScopedFileProgress(const TFileProgress& progress, const char* format,
                                       const std::filesystem::path& fileName)
    : progress_(progress) {
  if (progress_.Begin) progress_.Begin(FormatMessage(format, ShortFileName(fileName)));
}

ScopedFileProgress::~ScopedFileProgress() {
  if (progress_.End) progress_.End();
}

std::string FormatMessage(const char* format, const std::string& text) {
  std::string result = format;
  // Only the first %s is replaced. A format without one comes back unchanged, and text that
  // contains %s is not scanned again.
  if (const auto at = result.find("%s"); at != std::string::npos) result.replace(at, 2, text);
  return result;
}

std::string ShortFileName(const std::filesystem::path& fileName) {
  return fileName.filename().string();
}

}  // namespace velmora
