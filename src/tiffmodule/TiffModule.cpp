// The exports of TIFF.DLL. Nothing may escape them but a result code: the
// caller is a C interface.

#include <cstring>
#include <new>

#include "TiffReader.h"
#include "TiffWriter.h"

namespace velmora::tiffmodule {
namespace {

// Returns the work's own code unchanged; an allocation failure becomes kTiffOutOfMemory and any
// other exception kTiffBadArguments, so nothing is thrown past the C interface.
template <typename Work>
std::int32_t Guarded(Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return kTiffOutOfMemory;
  } catch (...) {
    return kTiffBadArguments;
  }
}

}  // namespace
}  // namespace velmora::tiffmodule

using namespace velmora;

extern "C" __attribute__((visibility("default"))) std::int32_t ReadTIFF(
    const char* fileName, std::uint8_t readPixels, std::int32_t page, std::int32_t* pages,
    TTiffInfo* info, void* header, void* bits, TTiffProgressProc progress) {
  // `pages`, `bits` and `progress` may be null at this point; `bits` is checked only on the pixel
  // pass.
  if (!fileName || !info || !header) return kTiffBadArguments;
  return tiffmodule::Guarded([&]() -> std::int32_t {
    auto* infoHeader = static_cast<TBitmapInfoHeader*>(header);
    // With readPixels zero only `info`, the header and the optional page count are filled.
    if (!readPixels) {
      std::int32_t count = 0;
      const std::int32_t code = tiffmodule::ReadTiffHeader(fileName, page, *info, *infoHeader, count);
      if (pages) *pages = count;
      return code;
    }
    if (!bits) return kTiffBadArguments;
    // The caller's header is copied out of the untyped buffer so that ReadTiffPixels can compare
    // it with the file's page.
    TBitmapInfoHeader expected;
    std::memcpy(&expected, header, sizeof expected);
    return tiffmodule::ReadTiffPixels(fileName, page, expected, static_cast<std::uint8_t*>(bits),
                                      progress);
  });
}

extern "C" __attribute__((visibility("default"))) std::int32_t StoreTIFFResolution(
    const char* fileName, std::uint8_t /*reserved*/, const TTiffStoreOptions* /*options*/,
    const void* header, const void* bits, TTiffProgressProc progress,
    const TTiffResolution* resolution) {
  // The reserved byte and the options are not read; a null resolution falls back to the header's
  // pixels per metre.
  if (!fileName || !header || !bits) return kTiffBadArguments;
  return tiffmodule::Guarded([&]() -> std::int32_t {
    TBitmapInfoHeader infoHeader;
    std::memcpy(&infoHeader, header, sizeof infoHeader);
    return tiffmodule::WriteTiffFile(fileName, infoHeader, static_cast<const std::uint8_t*>(bits),
                                     progress, resolution);
  });
}

extern "C" __attribute__((visibility("default"))) std::int32_t StoreTIFF(
    const char* fileName, std::uint8_t reserved, const TTiffStoreOptions* options,
    const void* header, const void* bits, TTiffProgressProc progress) {
  // The same as StoreTIFFResolution with no resolution given.
  return StoreTIFFResolution(fileName, reserved, options, header, bits, progress, nullptr);
}
