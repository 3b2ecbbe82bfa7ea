#pragma once
// PNG files written straight through libpng in every variant a reader
// meets (bit depths, gray, palette, colour, alpha, a transparent colour,
// interlacing), and what libpng itself decodes from a file, made into the
// 24-bit picture the program must show for it.

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "SampleContent.h"
#include "TestPictures.h"

namespace velmora::testing {

struct PngVariant {
  int colorType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlaced = false;
  // A tRNS chunk: a transparent gray or colour, or alpha for palette entries.
  bool transparentColor = false;
  std::uint32_t pelsPerMeter = 0;  // a pHYs chunk when non-zero
};

namespace png_samples {

inline int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// The stored samples of pixel (x, y): palette indices, gray (+ alpha) or
// colour (+ alpha), each within the variant's depth.
inline std::uint32_t Stored(const PngVariant& v, std::uint32_t x, std::uint32_t y, int s,
                            std::uint32_t seed) {
  const std::uint32_t max = (1u << v.depth) - 1;
  const int channels = Channels(v.colorType);
  const bool alphaSample = (channels == 2 && s == 1) || (channels == 4 && s == 3);
  return SampleValue(x, y, alphaSample ? 3 : s, seed, max);
}

// Packs a row of samples of `depth` bits, big-endian and most significant
// bits first, as PNG stores them.
inline std::vector<png_byte> PackRow(const std::vector<std::uint32_t>& samples, int depth) {
  std::vector<png_byte> row((samples.size() * depth + 7) / 8, 0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (depth == 16) {
      row[2 * i] = static_cast<png_byte>(samples[i] >> 8);
      row[2 * i + 1] = static_cast<png_byte>(samples[i]);
    } else {
      const std::size_t bit = i * depth;
      row[bit / 8] |= static_cast<png_byte>(samples[i] << (8 - depth - bit % 8));
    }
  }
  return row;
}

inline void SetPalette(png_structp png, png_infop info, const PngVariant& v, std::uint32_t seed) {
  const int entries = std::min(256, 1 << v.depth);
  std::vector<png_color> palette(entries);
  std::vector<png_byte> alpha(entries);
  for (int i = 0; i < entries; ++i) {
    palette[i] = {static_cast<png_byte>(SampleValue(i, 999, 0, seed, 255)),
                  static_cast<png_byte>(SampleValue(i, 999, 1, seed, 255)),
                  static_cast<png_byte>(SampleValue(i, 999, 2, seed, 255))};
    alpha[i] = static_cast<png_byte>(SampleValue(i, 999, 3, seed, 255));
  }
  png_set_PLTE(png, info, palette.data(), entries);
  if (v.transparentColor) png_set_tRNS(png, info, alpha.data(), entries, nullptr);
}

// The colour of pixel (0, 0) is the transparent one, so that it occurs.
inline void SetTransparentColor(png_structp png, png_infop info, const PngVariant& v,
                                std::uint32_t seed) {
  png_color_16 color{};
  color.gray = static_cast<png_uint_16>(Stored(v, 0, 0, 0, seed));
  color.red = color.gray;
  color.green = static_cast<png_uint_16>(Stored(v, 0, 0, 1, seed));
  color.blue = static_cast<png_uint_16>(Stored(v, 0, 0, 2, seed));
  png_set_tRNS(png, info, nullptr, 0, &color);
}

struct WriteState {
  std::FILE* file;
  const PngVariant* variant;
  std::uint32_t width, height, seed;
  std::vector<png_bytep>* rows;  // filled before the frame with setjmp
};

inline bool RunWrite(WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const PngVariant& v = *state.variant;
  png_init_io(png, state.file);
  png_set_IHDR(png, info, state.width, state.height, v.depth, v.colorType,
               v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (v.colorType == PNG_COLOR_TYPE_PALETTE)
    SetPalette(png, info, v, state.seed);
  else if (v.transparentColor)
    SetTransparentColor(png, info, v, state.seed);
  if (v.pelsPerMeter) png_set_pHYs(png, info, v.pelsPerMeter, v.pelsPerMeter, PNG_RESOLUTION_METER);
  png_set_rows(png, info, state.rows->data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace png_samples

// Writes a width x height picture of the variant, samples from SampleValue.
inline bool WritePngVariant(const std::filesystem::path& path, std::uint32_t width,
                            std::uint32_t height, const PngVariant& v, std::uint32_t seed = 1) {
  std::vector<std::vector<png_byte>> rows;
  const int channels = png_samples::Channels(v.colorType);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::vector<std::uint32_t> samples;
    for (std::uint32_t x = 0; x < width; ++x)
      for (int s = 0; s < channels; ++s) samples.push_back(png_samples::Stored(v, x, y, s, seed));
    rows.push_back(png_samples::PackRow(samples, v.depth));
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_samples::WriteState state{file, &v, width, height, seed, &pointers};
  const bool written = png_samples::RunWrite(state);
  std::fclose(file);
  return written;
}

namespace png_samples {

struct ReadState {
  std::FILE* file;
  std::uint32_t width = 0, height = 0;
  std::vector<png_uint_16>* rgba;
  std::vector<png_bytep>* rows;
};

// libpng's own decode of everything into 16-bit red, green, blue, alpha.
inline bool RunRead(ReadState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, state.file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_expand_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  if (std::endian::native == std::endian::little) png_set_swap(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  state.width = png_get_image_width(png, info);
  state.height = png_get_image_height(png, info);
  state.rgba->resize(std::size_t{state.width} * state.height * 4);
  state.rows->resize(state.height);
  for (std::uint32_t y = 0; y < state.height; ++y)
    (*state.rows)[y] =
        reinterpret_cast<png_bytep>(state.rgba->data() + std::size_t{y} * state.width * 4);
  png_read_image(png, state.rows->data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace png_samples

// The picture the program must show for the PNG file: libpng's decode,
// composited over white and rounded to 8 bits. Empty when libpng fails.
inline DibHolder ExpectedPngPicture(const std::filesystem::path& path) {
  std::vector<png_uint_16> rgba;
  std::vector<png_bytep> rows;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  png_samples::ReadState state{file, 0, 0, &rgba, &rows};
  const bool read = png_samples::RunRead(state);
  std::fclose(file);
  if (!read) return {};
  DibHolder picture = MakePicture(static_cast<int>(state.width), static_cast<int>(state.height));
  for (std::uint32_t y = 0; y < state.height; ++y)
    for (std::uint32_t x = 0; x < state.width; ++x) {
      const png_uint_16* p = &rgba[(std::size_t{y} * state.width + x) * 4];
      SetPixel(picture.Get(), static_cast<int>(x), static_cast<int>(y),
               MakeRGB(OverWhiteExpected(p[0], p[3], 65535), OverWhiteExpected(p[1], p[3], 65535),
                       OverWhiteExpected(p[2], p[3], 65535)));
    }
  return picture;
}

// The colour profile of a PNG file as libpng reads it (its iCCP chunk,
// whose name PNG requires), or none.
inline std::vector<std::uint8_t> PngColorProfile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> profile;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return profile;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_charp name = nullptr;
  png_bytep data = nullptr;
  png_uint_32 size = 0;
  int compression = 0;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_iCCP(png, info, &name, &compression, &data, &size) && name && *name)
      profile.assign(data, data + size);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return profile;
}

}  // namespace velmora::testing
