/*
 * Opens a TIFF through libtiff with a per-handle allocation cap and silent message handlers, and
 * closes it on demand or at destruction.
 */
#include "TiffHandle.h"

#include <fcntl.h>

namespace velmora::tiffmodule {
namespace {

// Larger than any strip or tile of a picture the program can hold.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{512} << 20;

int Silence(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffHandle::TiffHandle(const char* fileName, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
  tiff_ = TIFFOpenExt(fileName, mode, options);
  TIFFOpenOptionsFree(options);
}

TiffHandle::~TiffHandle() { Close(); }

bool TiffHandle::Close() {
  if (!tiff_) return true;
  // Read-only handles have nothing to flush. Because tiff_ is cleared, a second Close, or the
  // destructor after it, returns true.
  const bool flushed = TIFFGetMode(tiff_) == O_RDONLY || TIFFFlush(tiff_) == 1;
  TIFFClose(tiff_);
  tiff_ = nullptr;
  return flushed;
}

}  // namespace velmora::tiffmodule
