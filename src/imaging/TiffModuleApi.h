#pragma once
// The binary interface between the program and its TIFF module (TIFF.DLL),
// a shared library loaded from the program folder for each single read or
// write. Both sides include this header; the records are plain bytes with
// fixed offsets so that either side can be rebuilt alone.

#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr const char* kTiffModuleName = "TIFF.DLL";
inline constexpr const char* kReadTiffExport = "ReadTIFF";
inline constexpr const char* kStoreTiffExport = "StoreTIFF";
inline constexpr const char* kStoreTiffResolutionExport = "StoreTIFFResolution";

// Result codes of both exports.
enum TiffResult : std::int32_t {
  kTiffOk = 0,
  kTiffTagError = 1,          // missing or contradictory tags
  kTiffAccessDenied = 2,      // cannot open the file
  kTiffOutOfMemory = 3,
  kTiffUnsupported = 4,       // photometric, sample layout or codec not read
  kTiffUnsupportedLayout = 5, // sample sizes the module does not read
  kTiffStripError = 6,        // strip or tile data cannot be decoded
  kTiffLzwError = 7,          // LZW data cannot be decoded
  kTiffWriteError = 10,       // cannot create or complete the file
  kTiffBadArguments = 11,     // the caller broke the interface
  kTiffCcittT4 = 17,
  kTiffCcittT6 = 18,
  kTiffCancelled = 30,
};

// Filled by ReadTIFF. Offsets are part of the interface.
struct TTiffInfo {
  std::uint8_t IsCmyk;       // byte 0: non-zero for separated (CMYK) pictures
  std::uint8_t Reserved[17];
  // Byte 18: 2 when the pixels handed over are still horizontally
  // differenced and the program must undo that; 1 otherwise.
  std::uint16_t Predictor;
};
static_assert(sizeof(TTiffInfo) == 20);
static_assert(offsetof(TTiffInfo, Predictor) == 18);

// The options record passed to StoreTIFF (kept for the interface; the
// module writes LZW with horizontal differencing whatever it holds).
struct TTiffStoreOptions {
  std::uint8_t Flags;       // always 0
  std::uint8_t Unused;
  std::uint16_t Reserved;   // always 0
  std::uint16_t MaxValue;   // always 255
};
static_assert(sizeof(TTiffStoreOptions) == 6);

// The resolution a written file states, as TIFF states it: unit 1 (none:
// an aspect ratio), 2 (inch) or 3 (centimetre), and each axis as numerator
// and denominator.
struct TTiffResolution {
  std::uint16_t Unit;
  std::uint16_t Reserved;
  std::uint32_t XNumerator;
  std::uint32_t XDenominator;
  std::uint32_t YNumerator;
  std::uint32_t YDenominator;
};
static_assert(sizeof(TTiffResolution) == 20);

// Progress: the fraction done (0..1) once per row; false cancels.
using TTiffProgressProc = bool (*)(float fraction);

extern "C" {
// readPixels 0: fill the 40-byte information header only (header must hold
// 40 bytes). readPixels 1: `header` holds the header returned by the first
// call, which the module checks against the file before it fills `bits`
// with bottom-up, blue-green-red rows padded to 4 bytes.
// `page` chooses the picture of a file of several, counted from 1 (reduced
// copies and masks are not pages); `pages` gets how many the file holds.
using TReadTiffProc = std::int32_t (*)(const char* fileName, std::uint8_t readPixels,
                                       std::int32_t page, std::int32_t* pages,
                                       TTiffInfo* info, void* header, void* bits,
                                       TTiffProgressProc progress);
// Writes a 24-bit picture given by its header block and rows, stating the
// header's resolution in pixels per centimetre.
using TStoreTiffProc = std::int32_t (*)(const char* fileName, std::uint8_t reserved,
                                        const TTiffStoreOptions* options,
                                        const void* header, const void* bits,
                                        TTiffProgressProc progress);
// The same, stating `resolution` instead.
using TStoreTiffResolutionProc = std::int32_t (*)(const char* fileName, std::uint8_t reserved,
                                                  const TTiffStoreOptions* options,
                                                  const void* header, const void* bits,
                                                  TTiffProgressProc progress,
                                                  const TTiffResolution* resolution);
}

}  // namespace velmora
