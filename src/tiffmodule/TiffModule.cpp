// The exports of TIFF.DLL. Nothing may escape them but a result code: the
// caller is a C interface.

#include <cstring>
#include <new>

#include "TiffReader.h"
#include "TiffWriter.h"

namespace velmora::tiffmodule {
namespace {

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
    const char* fileName, std::uint8_t readPixels, std::int32_t /*reserved*/,
    std::int32_t* /*unused*/, TTiffInfo* info, void* header, void* bits,
    TTiffProgressProc progress) {
  if (!fileName || !info || !header) return kTiffBadArguments;
  return tiffmodule::Guarded([&]() -> std::int32_t {
    auto* infoHeader = static_cast<TBitmapInfoHeader*>(header);
    if (!readPixels) return tiffmodule::ReadTiffHeader(fileName, *info, *infoHeader);
    if (!bits) return kTiffBadArguments;
    TBitmapInfoHeader expected;
    std::memcpy(&expected, header, sizeof expected);
    return tiffmodule::ReadTiffPixels(fileName, expected, static_cast<std::uint8_t*>(bits),
                                      progress);
  });
}

extern "C" __attribute__((visibility("default"))) std::int32_t StoreTIFF(
    const char* fileName, std::uint8_t /*reserved*/, const TTiffStoreOptions* /*options*/,
    const void* header, const void* bits, TTiffProgressProc progress) {
  if (!fileName || !header || !bits) return kTiffBadArguments;
  return tiffmodule::Guarded([&]() -> std::int32_t {
    TBitmapInfoHeader infoHeader;
    std::memcpy(&infoHeader, header, sizeof infoHeader);
    return tiffmodule::WriteTiffFile(fileName, infoHeader, static_cast<const std::uint8_t*>(bits),
                                     progress);
  });
}
