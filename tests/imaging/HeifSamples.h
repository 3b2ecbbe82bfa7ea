#pragma once
// HEIF files (HEVC-coded HEIC and AV1-coded AVIF) written straight through
// libheif's encoders, with a rotation or mirroring in the container and
// EXIF, XMP and a colour profile beside the picture, and what libheif
// itself decodes from a file, made into the 24-bit picture the program must
// show for it.

#include <libheif/heif.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "TestPictures.h"

namespace velmora::testing {

struct HeifVariant {
  heif_compression_format codec = heif_compression_HEVC;
  int bitDepth = 8;  // 8, 10 or 12
  bool alpha = false;
  int quality = 90;
  // The rotation and mirroring the container states (EXIF numbering).
  int orientation = 1;
  std::vector<std::uint8_t> exif;  // a TIFF-structured EXIF block, or none
  std::string xmp;
  std::vector<std::uint8_t> icc;
  // Four flat quarters (red, green / blue, white) instead of hashed samples,
  // for telling where the quarters went.
  bool quarters = false;
  // The pixels of this picture (8 bits, no alpha) instead.
  const TDibImage* content = nullptr;
};

namespace heif_samples {

inline bool Ok(heif_error error) { return error.code == heif_error_Ok; }

inline std::uint32_t QuarterValue(int x, int y, int s, int width, int height, std::uint32_t max) {
  static constexpr std::uint8_t kQuarters[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  if (s == 3) return max;
  return kQuarters[(y >= height / 2) * 2 + (x >= width / 2)][s] * max;
}

// The picture to encode: interleaved samples of the variant's depth.
inline heif_image* MakeImage(int width, int height, const HeifVariant& v, std::uint32_t seed) {
  const bool wide = v.bitDepth > 8;
  const heif_chroma chroma =
      wide ? (v.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
           : (v.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* image = nullptr;
  if (!Ok(heif_image_create(width, height, heif_colorspace_RGB, chroma, &image))) return nullptr;
  if (!Ok(heif_image_add_plane(image, heif_channel_interleaved, width, height, v.bitDepth))) {
    heif_image_release(image);
    return nullptr;
  }
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int channels = v.alpha ? 4 : 3;
  const std::uint32_t max = (1u << v.bitDepth) - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int s = 0; s < channels; ++s) {
        const std::uint32_t value = v.content    ? DibRow(*v.content, y)[3 * x + 2 - s]
                                    : v.quarters ? QuarterValue(x, y, s, width, height, max)
                                                 : SampleValue(x, y, s, seed, max);
        const std::size_t at =
            static_cast<std::size_t>(y) * stride + (x * channels + s) * (wide ? 2 : 1);
        plane[at] = static_cast<std::uint8_t>(value);
        if (wide) plane[at + 1] = static_cast<std::uint8_t>(value >> 8);
      }
  if (!v.icc.empty()) heif_image_set_raw_color_profile(image, "prof", v.icc.data(), v.icc.size());
  return image;
}

inline bool Encode(heif_context* context, heif_image* image, const HeifVariant& v) {
  heif_encoder* encoder = nullptr;
  if (!Ok(heif_context_get_encoder_for_format(context, v.codec, &encoder))) return false;
  heif_encoder_set_lossy_quality(encoder, v.quality);
  // The fastest settings: the files are small and only need to be valid.
  if (v.codec == heif_compression_AV1)
    heif_encoder_set_parameter_integer(encoder, "speed", 9);
  else
    heif_encoder_set_parameter_string(encoder, "preset", "ultrafast");
  // Debian 12's libheif asks libaom for AV1's professional profile for
  // more than 8 bits, which libaom takes only with 4:2:2 chroma (it stops
  // the program on an assertion with the default 4:2:0).
  if (v.codec == heif_compression_AV1 && v.bitDepth > 8)
    heif_encoder_set_parameter_string(encoder, "chroma", "422");
  heif_encoding_options* options = heif_encoding_options_alloc();
  options->image_orientation = static_cast<heif_orientation>(v.orientation);
  heif_image_handle* handle = nullptr;
  bool ok = Ok(heif_context_encode_image(context, image, encoder, options, &handle));
  if (ok && !v.exif.empty())
    ok = Ok(heif_context_add_exif_metadata(context, handle, v.exif.data(),
                                           static_cast<int>(v.exif.size())));
  if (ok && !v.xmp.empty())
    ok = Ok(heif_context_add_XMP_metadata(context, handle, v.xmp.data(),
                                          static_cast<int>(v.xmp.size())));
  heif_image_handle_release(handle);
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  return ok;
}

}  // namespace heif_samples

// Writes a width x height picture of the variant, samples from SampleValue
// (or the four quarters).
inline bool WriteHeifVariant(const std::filesystem::path& path, int width, int height,
                             const HeifVariant& v, std::uint32_t seed = 1) {
  heif_context* context = heif_context_alloc();
  heif_image* image = heif_samples::MakeImage(width, height, v, seed);
  const bool ok = image && heif_samples::Encode(context, image, v) &&
                  heif_samples::Ok(heif_context_write_to_file(context, path.c_str()));
  heif_image_release(image);
  heif_context_free(context);
  return ok;
}

// The picture the program must show for the HEIF file: libheif's decode of
// its primary picture (rotated, mirrored and cropped as the container
// says), composited over white and rounded to 8 bits.
inline DibHolder ExpectedHeifPicture(const std::filesystem::path& path) {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  bool alpha = false;
  if (heif_samples::Ok(heif_context_read_from_file(context, path.c_str(), nullptr)) &&
      heif_samples::Ok(heif_context_get_primary_image_handle(context, &handle))) {
    alpha = heif_image_handle_has_alpha_channel(handle);
    const bool wide = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
    const heif_chroma chroma =
        wide ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_decode_image(handle, &image, heif_colorspace_RGB, chroma, nullptr);
  }
  DibHolder picture;
  if (image) {
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    const std::uint32_t max = (1u << bits) - 1;
    const int channels = alpha ? 4 : 3;
    const int bytes = bits > 8 ? 2 : 1;
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    auto sample = [&](int x, int y, int s) -> std::uint32_t {
      if (s >= channels) return max;
      const std::uint8_t* at =
          plane + static_cast<std::size_t>(y) * stride + (x * channels + s) * bytes;
      return bytes == 2 ? at[0] | std::uint32_t{at[1]} << 8 : at[0];
    };
    auto shown = [&](int x, int y, int s) {
      return OverWhiteExpected(sample(x, y, s), sample(x, y, 3), max);
    };
    picture = MakePicture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        SetPixel(picture.Get(), x, y, MakeRGB(shown(x, y, 0), shown(x, y, 1), shown(x, y, 2)));
  }
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return picture;
}

}  // namespace velmora::testing
