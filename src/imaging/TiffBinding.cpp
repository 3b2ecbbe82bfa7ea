/*
 * Loads the TIFF module at run time and turns its result codes into the program's messages. A
 * TiffModule opens the library on construction and closes it on destruction, so the function
 * pointers its accessors return are valid only while that object lives. ScopedTiffProgress puts a
 * callback in a thread-local slot that ForwardProgress reads, because the module takes only a bare
 * function pointer.
 */
#include "imaging/TiffBinding.h"

#include <dlfcn.h>

#include "platform/ProgramFolder.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// The callback that the module's progress calls reach on this thread. It is null outside any
// ScopedTiffProgress.
thread_local const TProgressCallback* currentProgress = nullptr;

#ifdef VELMORA_KEEP_TIFF_MODULE_MAPPED
// Fuzzing builds instrument the module for coverage; libFuzzer keeps
// reading its counters, so the module must stay mapped after dlclose.
constexpr int kExtraOpenFlags = RTLD_NODELETE;
#else
constexpr int kExtraOpenFlags = 0;
#endif

bool ForwardProgress(float fraction) {
  // With no callback published, the module is told to go on.
  return !currentProgress || ReportProgress(*currentProgress, fraction);
}

}  // namespace

TiffModule::TiffModule() {
  const std::string path = (ProgramFolder() / kTiffModuleName).string();
  // RTLD_NOW resolves every symbol at load, so a module with unresolved imports fails here.
  // handle_ then stays null and every accessor returns nullptr.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kExtraOpenFlags);
}

TiffModule::~TiffModule() {
  if (handle_) ::dlclose(handle_);
}

TReadTiffProc TiffModule::ReadTiff() const {
  // dlsym runs on each call; nothing is cached between calls.
  return handle_ ? reinterpret_cast<TReadTiffProc>(::dlsym(handle_, kReadTiffExport)) : nullptr;
}

TStoreTiffProc TiffModule::StoreTiff() const {
  return handle_ ? reinterpret_cast<TStoreTiffProc>(::dlsym(handle_, kStoreTiffExport))
                 : nullptr;
}

TStoreTiffResolutionProc TiffModule::StoreTiffResolution() const {
  return handle_ ? reinterpret_cast<TStoreTiffResolutionProc>(
                       ::dlsym(handle_, kStoreTiffResolutionExport))
                 : nullptr;
}

ScopedTiffProgress::ScopedTiffProgress(const TProgressCallback& callback)
    : previous_(currentProgress), proc_(callback ? ForwardProgress : nullptr) {
  // The previous slot value is kept so that a nested scope restores the outer callback when it
  // ends.
  currentProgress = &callback;
}

ScopedTiffProgress::~ScopedTiffProgress() { currentProgress = previous_; }

std::string TiffErrorMessage(int code) {
  switch (code) {
    case 1:
      return "Error in TIFF tags.";
    case 2:
    case 10:
      return "File access denied.";
    case 3:
      return "Out of memory.";
    case 4:
    case 5:
      return "Unsupported TIFF format.";
    case 6:
      return "Error of partitioning data strips in TIFF file.";
    case 7:
      return "LZW code error in TIFF file.";
    case 17:
      return "CCITT T.4 (Group III) compression is not supported.";
    case 18:
      return "CCITT T.6 (Group IV) compression is not supported.";
    case 19:
      return "Unsupported type of LZW-compression.";
    case 20:
      return "LZW-compression is not supported.";
    default:
      if (code >= 11 && code <= 16)
        return "Program error. Code 10. Please, inform us about this error by our e-mail.";
      return {};
  }
}

void ShowTiffError(int code) {
  const std::string message = TiffErrorMessage(code);
  // Codes whose message is empty, such as kTiffCancelled, show nothing.
  if (!message.empty()) ShowError(message);
}

}  // namespace velmora
