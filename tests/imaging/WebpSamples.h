#pragma once
// WebP files written straight through libwebp (lossy or lossless, with or
// without alpha, still or animated), and what libwebp itself decodes from a
// file, made into the 24-bit picture the program must show for it.

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SampleContent.h"
#include "TempDir.h"
#include "TestPictures.h"

namespace velmora::testing {

struct WebpVariant {
  bool lossless = false;
  bool alpha = false;
  int frames = 1;  // more: an animation, each frame with other content
  float quality = 80;
};

namespace webp_samples {

inline std::vector<std::uint8_t> Rgba(int width, int height, bool alpha, std::uint32_t seed) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int s = 0; s < 4; ++s)
        rgba.push_back(
            static_cast<std::uint8_t>(s == 3 && !alpha ? 255 : SampleValue(x, y, s, seed, 255)));
  return rgba;
}

inline bool Import(WebPPicture& picture, int width, int height, const WebpVariant& v,
                   std::uint32_t seed) {
  picture.width = width;
  picture.height = height;
  picture.use_argb = 1;
  const std::vector<std::uint8_t> rgba = Rgba(width, height, v.alpha, seed);
  return WebPPictureImportRGBA(&picture, rgba.data(), width * 4) != 0;
}

inline bool WriteBytes(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

inline bool WriteStill(const std::filesystem::path& path, int width, int height,
                       const WebpVariant& v, std::uint32_t seed) {
  WebPConfig config;
  WebPPicture picture;
  WebPMemoryWriter memory;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  config.lossless = v.lossless;
  config.quality = v.quality;
  WebPMemoryWriterInit(&memory);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &memory;
  const bool encoded = Import(picture, width, height, v, seed) && WebPEncode(&config, &picture);
  const bool written = encoded && WriteBytes(path, memory.mem, memory.size);
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&memory);
  return written;
}

inline bool WriteAnimation(const std::filesystem::path& path, int width, int height,
                           const WebpVariant& v, std::uint32_t seed) {
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) return false;
  config.lossless = v.lossless;
  config.quality = v.quality;
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  bool ok = encoder != nullptr;
  for (int frame = 0; ok && frame < v.frames; ++frame) {
    WebPPicture picture;
    ok = WebPPictureInit(&picture) && Import(picture, width, height, v, seed + frame) &&
         WebPAnimEncoderAdd(encoder, &picture, frame * 100, &config);
    WebPPictureFree(&picture);
  }
  WebPData data;
  WebPDataInit(&data);
  ok = ok && WebPAnimEncoderAdd(encoder, nullptr, v.frames * 100, nullptr) &&
       WebPAnimEncoderAssemble(encoder, &data) && WriteBytes(path, data.bytes, data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return ok;
}

}  // namespace webp_samples

// Writes a width x height picture of the variant, samples from SampleValue.
inline bool WriteWebpVariant(const std::filesystem::path& path, int width, int height,
                             const WebpVariant& v, std::uint32_t seed = 1) {
  return v.frames > 1 ? webp_samples::WriteAnimation(path, width, height, v, seed)
                      : webp_samples::WriteStill(path, width, height, v, seed);
}

// The picture the program must show for the WebP file: libwebp's decode
// (of an animation, the first frame on its canvas) composited over white.
inline DibHolder ExpectedWebpPicture(const std::filesystem::path& path) {
  const std::vector<unsigned char> file = ReadAllBytes(path);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) return {};
  const int width = features.width, height = features.height;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  if (features.has_animation) {
    const WebPData data{file.data(), file.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, nullptr);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (decoder && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp))
      std::copy(canvas, canvas + rgba.size(), rgba.begin());
    WebPAnimDecoderDelete(decoder);
    if (!canvas) return {};
  } else if (!WebPDecodeRGBAInto(file.data(), file.size(), rgba.data(), rgba.size(), width * 4)) {
    return {};
  }
  DibHolder picture = MakePicture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      SetPixel(picture.Get(), x, y,
               MakeRGB(OverWhiteExpected(p[0], p[3], 255), OverWhiteExpected(p[1], p[3], 255),
                       OverWhiteExpected(p[2], p[3], 255)));
    }
  return picture;
}

// The colour profile of a WebP file as libwebp's demuxer reads it, which
// also checks the file's chunks; none when there is none or the file is not
// valid.
inline std::vector<std::uint8_t> WebpColorProfile(const std::filesystem::path& path) {
  const std::vector<unsigned char> file = ReadAllBytes(path);
  const WebPData data{file.data(), file.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  std::vector<std::uint8_t> profile;
  WebPChunkIterator chunk;
  if (demux && (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) &&
      WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
    profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  WebPDemuxDelete(demux);
  return profile;
}

}  // namespace velmora::testing
