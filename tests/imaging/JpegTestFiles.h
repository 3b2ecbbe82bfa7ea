/*
 * Builds small JPEG streams in memory with libjpeg from a RawJpeg description, filling every row
 * with a fixed ramp so that decoded pixels can be predicted. MakeRawJpeg sets the input colour
 * space, chooses the file's colour space and writes a JFIF header with the given density,
 * progressive if asked. It then copies libjpeg's output buffer into a vector and frees the buffer.
 */
#pragma once
// JPEG streams made straight with libjpeg, for colour spaces and markers
// the program's compressor never writes.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace velmora::testing {

struct RawJpeg {
  int width = 16;
  int height = 8;
  J_COLOR_SPACE space = JCS_RGB;  // of the samples given and of the file
  int components = 3;
  int densityUnit = 0;
  int xDensity = 1;
  int yDensity = 1;
  bool progressive = false;
};

// Samples of pixel (x, y), component c: a smooth ramp.
inline unsigned char RampSample(int x, int y, int c) {
  // Wraps at 256: for example, x=1, y=2, c=1 gives 8+8+40 = 56.
  return static_cast<unsigned char>((x * 8 + y * 4 + c * 40) & 0xFF);
}

inline std::vector<unsigned char> MakeRawJpeg(const RawJpeg& spec) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(spec.width);
  cinfo.image_height = static_cast<JDIMENSION>(spec.height);
  cinfo.input_components = spec.components;
  cinfo.in_color_space = spec.space;
  jpeg_set_defaults(&cinfo);
  // RGB samples are stored as YCbCr; any other space is written unchanged.
  jpeg_set_colorspace(&cinfo, spec.space == JCS_RGB ? JCS_YCbCr : spec.space);
  // Set after jpeg_set_colorspace, which chooses its own value for this flag.
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = static_cast<UINT8>(spec.densityUnit);
  cinfo.X_density = static_cast<UINT16>(spec.xDensity);
  cinfo.Y_density = static_cast<UINT16>(spec.yDensity);
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // One scanline of interleaved samples, width × components bytes.
  std::vector<unsigned char> row(static_cast<std::size_t>(spec.width * spec.components));
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < spec.width; ++x)
      for (int c = 0; c < spec.components; ++c)
        row[static_cast<std::size_t>(x * spec.components + c)] = RampSample(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Only valid after jpeg_finish_compress, which sets buffer and size; the buffer is then released
  // with free.
  std::vector<unsigned char> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return bytes;
}

}  // namespace velmora::testing
