// The metadata path: whatever a JPEG or TIFF file carries (of its first and
// second page) is read part by part, carried into a small JPEG and a small
// TIFF the way a save does (with the resolution it states, turned as a
// quarter turn turns it), and read back from them; the camera orientation
// it states turns a small picture.
//
// Seeds (corpus/fuzz_metadata), all made for this target: a 40 × 20 JPEG
// drawn with ImageMagick and given EXIF (orientation 6), XMP, IPTC and a
// 164-byte ICC profile with exiftool; the TIFF the program saved from it;
// small JPEG structures written by a script with a looping EXIF directory,
// an oversized count, truncated EXIF, a profile claiming 2 GB, unfinished
// XMP and IPTC blocks, extended XMP in two pieces, EXIF entries of unknown
// types and wrong counts, a resolution stated only in EXIF, IPTC spread
// over two segments; a JPEG with an EXIF thumbnail (cjpeg and exiftool);
// and TIFF files written with libtiff: pages with a reduced copy between
// them and XMP and orientation on one, and a BigTIFF with XMP.

#include <cstdint>
#include <vector>

#include "FuzzPictureSupport.h"
#include "imaging/PictureMetadata.h"
#include "imaging/PictureOrientation.h"

namespace {

// A 1 × 1 baseline JPEG with a JFIF header, as the program writes them.
const std::vector<std::uint8_t> kSmallJpeg = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x02, 0x00,
    0x1C, 0x00, 0x1C, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06,
    0x05, 0x08, 0x07, 0x07, 0x07, 0x09, 0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B,
    0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F, 0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20,
    0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29, 0x2C, 0x30, 0x31,
    0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF,
    0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00,
    0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA,
    0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};

// A 1 × 1 RGB TIFF, uncompressed, little-endian: eight tags, then the
// bits per sample and the pixel.
// clang-format off
const std::vector<std::uint8_t> kSmallTiff = {
    'I', 'I', 42, 0, 8, 0, 0, 0,                   // header, directory at 8
    8, 0,                                          // eight tags
    0x00, 0x01, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,      // width 1
    0x01, 0x01, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,      // height 1
    0x02, 0x01, 3, 0, 3, 0, 0, 0, 110, 0, 0, 0,    // bits per sample at 110
    0x06, 0x01, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,      // RGB
    0x11, 0x01, 4, 0, 1, 0, 0, 0, 116, 0, 0, 0,    // strip at 116
    0x15, 0x01, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0,      // 3 samples
    0x16, 0x01, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0,      // one row per strip
    0x17, 0x01, 4, 0, 1, 0, 0, 0, 3, 0, 0, 0,      // 3 bytes
    0, 0, 0, 0,                                    // no next directory
    8, 0, 8, 0, 8, 0,                              // at 110
    10, 20, 30};                                   // at 116
// clang-format on

void WriteAndReadBack(std::vector<std::uint8_t> file, const velmora::TPictureMetadata& metadata,
                      const velmora::TDibImage& picture) {
  velmora::TPictureMetadata again;
  if (velmora::WritePictureMetadata(file, metadata, picture))
    velmora::ReadPictureMetadata(file.data(), file.size(), again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  fuzz::PreparePictureFuzzing();
  TPictureMetadata metadata, second;
  const int orientation = ReadPictureMetadata(data, size, metadata);
  ReadPictureMetadata(data, size, second, 2);
  volatile std::size_t noted = DroppedPartsNote(metadata, "a.jpg").size();
  (void)noted;

  TBitmapInfoHeader header{40, 3, 2, 1, 24, BI_RGB, 0, 2835, 5669, 0, 0};
  if (metadata.Resolution.Known()) {
    header.biXPelsPerMeter = metadata.Resolution.XPelsPerMeter;
    header.biYPelsPerMeter = metadata.Resolution.YPelsPerMeter;
  }
  TDibImage picture;
  picture.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  if (!picture.Header) return 0;
  *picture.Header = header;
  if (AllocateDibSection(picture) && TurnUpright(picture, orientation)) {
    const TStatedResolution toWrite = ResolutionToWrite(metadata.Resolution, *picture.Header);
    volatile int unit = JfifDensityFor(toWrite, *picture.Header).Unit;
    (void)unit;
    if (!metadata.Empty() || metadata.Resolution.Known()) {
      WriteAndReadBack(kSmallJpeg, metadata, picture);
      WriteAndReadBack(kSmallTiff, metadata, picture);
    }
  }
  FreeDibImage(picture);
  return 0;
}
