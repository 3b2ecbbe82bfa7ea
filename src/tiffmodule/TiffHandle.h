#pragma once
// An open libtiff handle that keeps libtiff's messages to itself (the
// program shows its own texts for the result codes) and caps libtiff's
// single allocations so that a hostile file cannot ask for gigabytes.

#include <tiffio.h>

namespace velmora::tiffmodule {

class TiffHandle {
 public:
  TiffHandle(const char* fileName, const char* mode);
  ~TiffHandle();
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;

  TIFF* Get() const { return tiff_; }
  explicit operator bool() const { return tiff_ != nullptr; }
  // Closes now; false when flushing the file failed.
  bool Close();

 private:
  TIFF* tiff_ = nullptr;
};

}  // namespace velmora::tiffmodule
