/*
 * Uses bare libjpeg and libtiff to read and write the same kinds of files as the program, as a
 * baseline for its file code. The JPEG functions decode to one RGB buffer and encode 90-quality
 * baseline files from a picture's rows. The TIFF functions read every strip, and write LZW strips
 * with horizontal differencing. Each returns false when the file cannot be opened. The TIFF
 * functions also return false when a strip or scanline fails.
 */
#include "BenchRawCodecs.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace velmora::bench {

// Returns false only when the file cannot be opened. Decoding problems go to libjpeg's standard
// error manager.
bool RawJpegDecode(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // As a program that wants the whole picture decodes it: into memory that
  // nothing clears first, as many rows per call as libjpeg will take.
  const std::size_t stride = std::size_t{cinfo.output_width} * 3;
  // Each output row takes width * 3 bytes, because JCS_RGB gives three components per pixel.
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * cinfo.output_height]);
  std::vector<JSAMPROW> rows(cinfo.output_height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.get() + stride * y;
  // jpeg_read_scanlines may return fewer rows than asked for. The loop therefore asks again from
  // output_scanline for the rows still missing.
  while (cinfo.output_scanline < cinfo.output_height)
    jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                        cinfo.output_height - cinfo.output_scanline);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return true;
}

bool RawJpegEncode(const std::filesystem::path& path, const TDibImage& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(picture.Header->biWidth);
  cinfo.image_height = static_cast<JDIMENSION>(picture.Header->biHeight);
  cinfo.input_components = 3;
  // Must be set before jpeg_set_defaults, which chooses its settings from in_color_space. The
  // picture's bytes go in as blue, green, red.
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&cinfo, TRUE);
  const int stride = DibImageRowStride(*picture.Header);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are written in memory order, each found at stride * row index. The stride can include
    // padding past width * 3.
    JSAMPROW row = picture.Bits + static_cast<std::size_t>(stride) * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Reports a failed close, so a write that fails on the final flush returns false.
  return std::fclose(file) == 0;
}

bool RawTiffRead(const std::filesystem::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return false;
  const tmsize_t stripSize = TIFFStripSize(tiff);
  const std::uint32_t strips = TIFFNumberOfStrips(tiff);
  // One buffer holds all the strips, each read to its own offset of s * stripSize.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stripSize) * strips);
  bool ok = true;
  for (std::uint32_t s = 0; s < strips && ok; ++s)
    ok = TIFFReadEncodedStrip(tiff, s, pixels.data() + s * stripSize, -1) >= 0;
  TIFFClose(tiff);
  return ok;
}

bool RawTiffWrite(const std::filesystem::path& path, const TDibImage& picture) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  const auto width = static_cast<std::uint32_t>(picture.Header->biWidth);
  const auto height = static_cast<std::uint32_t>(picture.Header->biHeight);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  // Aims at about 256 KiB per strip. At width 6000 a row is 18,000 bytes, so 262,144 / 18,000
  // gives 14 rows per strip.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 256 * 1024 / (width * 3));
  const int stride = DibImageRowStride(*picture.Header);
  // Holds only width * 3 bytes, which leaves out the picture's row padding.
  std::vector<unsigned char> row(std::size_t{width} * 3);
  bool ok = true;
  for (std::uint32_t y = 0; y < height && ok; ++y) {
    // The encoder differences the row in place, so it gets a copy.
    const unsigned char* from = picture.Bits + static_cast<std::size_t>(stride) * y;
    std::copy(from, from + row.size(), row.begin());
    // TIFFWriteScanline returns 1 on success. Any other result ends the loop.
    ok = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

}  // namespace velmora::bench
