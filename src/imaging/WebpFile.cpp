/*
 * Reads WebP files into the program's bottom-up blue-green-red pictures and writes them with
 * libwebp. A read loads the whole file and checks its features and size. It then decodes a still
 * picture incrementally with progress, or only the first frame of an animation through the
 * animation decoder. A write encodes into a SafeFileWriter's stream, with progress and cancel, and
 * then commits. AddWebpColorProfile rewrites a finished file with an ICCP chunk added.
 */
#include "imaging/WebpFile.h"

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

#include "imaging/FileMessages.h"
#include "imaging/NewPicture.h"
#include "imaging/PictureLimits.h"
#include "imaging/ReadOutcome.h"
#include "imaging/SampleRows.h"
#include "imaging/WholeFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// Bytes handed to the decoder at a time, between two progress reports.
constexpr std::size_t kBytesPerStep = std::size_t{256} << 10;
// Bytes per pixel of the decoder's colour and alpha rows.
constexpr int kRgbaBytes = 4;

struct IncrementalDecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};
struct AnimationDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Rows of red, green, blue and alpha (top row first) into the picture.
void CompositeRows(const std::uint8_t* rgba, int width, int height, const TDibImage& image) {
  const SampleRowConverter converter({kRgbaBytes, 255, false});
  const std::size_t stride = static_cast<std::size_t>(width) * kRgbaBytes;
  for (int y = 0; y < height; ++y)
    converter.ToBgr(rgba + static_cast<std::size_t>(y) * stride, static_cast<std::uint32_t>(width),
                    DibRow(image, y));
}

// Feeds the file to the decoder a step at a time, reporting the rows done.
TReadOutcome RunIncremental(const std::vector<std::uint8_t>& file, WebPDecoderConfig& config,
                            int height, const TProgressCallback& step) {
  const std::unique_ptr<WebPIDecoder, IncrementalDecoderDeleter> decoder(
      WebPIDecode(nullptr, 0, &config));
  if (!decoder) return TReadOutcome::NoMemory;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  // Each update passes the whole prefix fed so far, not only the new bytes: a 600 KiB file is fed
  // as 256, 512 and 600 KiB. The loop ends as soon as the decoder stops asking for more data.
  for (std::size_t fed = 0; status == VP8_STATUS_SUSPENDED && fed < file.size();) {
    fed = std::min(file.size(), fed + kBytesPerStep);
    status = WebPIUpdate(decoder.get(), file.data(), fed);
    int rowsDone = 0;
    // Only the count of rows decoded is taken, for the progress fraction.
    WebPIDecGetRGB(decoder.get(), &rowsDone, nullptr, nullptr, nullptr);
    if (!ReportProgress(step, static_cast<float>(rowsDone) / static_cast<float>(height)))
      return TReadOutcome::Cancelled;
  }
  if (status == VP8_STATUS_OUT_OF_MEMORY) return TReadOutcome::NoMemory;
  // A file that runs out while the decoder still waits for data is reported as damaged.
  return status == VP8_STATUS_OK ? TReadOutcome::Done : TReadOutcome::Damaged;
}

// A still picture: opaque ones decode straight into the bottom-up rows,
// the others into rows with alpha that are then composited.
TReadOutcome DecodeStill(const std::vector<std::uint8_t>& file,
                         const WebPBitstreamFeatures& features, const TProgressCallback& step,
                         TDibImage& image) {
  const int width = features.width;
  const int height = features.height;
  // The picture is allocated before decoding, because the opaque path decodes straight into it.
  if (!AllocatePicture(width, height, image)) return TReadOutcome::NoMemory;
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return TReadOutcome::Damaged;
  std::vector<std::uint8_t> rgba;
  WebPRGBABuffer& rows = config.output.u.RGBA;
  // External memory makes the decoder write into the buffers given here rather than into its own.
  config.output.is_external_memory = 1;
  if (features.has_alpha) {
    try {
      // A failed allocation becomes NoMemory instead of an escaping exception.
      rgba.resize(static_cast<std::size_t>(width) * height * kRgbaBytes);
    } catch (const std::bad_alloc&) {
      return TReadOutcome::NoMemory;
    }
    config.output.colorspace = MODE_RGBA;
    // `rows` refers to config.output.u.RGBA, so this sets the decoder's output buffer to the
    // vector, with a stride of width * 4 and the vector's whole size.
    rows = {rgba.data(), width * kRgbaBytes, rgba.size()};
  } else {
    // The decoder turns the rows upside down itself, as the picture keeps them.
    config.output.colorspace = MODE_BGR;
    config.options.flip = 1;
    rows = {image.Bits, DibImageRowStride(*image.Header),
            static_cast<std::size_t>(DibImageSize(*image.Header))};
  }
  const TReadOutcome outcome = RunIncremental(file, config, height, step);
  // Alpha rows are composited into the picture only after a complete decode.
  if (outcome == TReadOutcome::Done && features.has_alpha)
    CompositeRows(rgba.data(), width, height, image);
  return outcome;
}

// The first frame of an animation, as the animation shows it on its
// canvas. The decoder keeps two canvases of red, green, blue and alpha:
// they count against the picture limit.
TReadOutcome DecodeFirstFrame(const std::vector<std::uint8_t>& file,
                              const WebPBitstreamFeatures& features, TDibImage& image) {
  // For example, a 1000 by 1000 canvas counts 8,000,000 bytes. The check comes before the decoder
  // allocates anything.
  const std::int64_t canvasBytes = std::int64_t{features.width} * features.height * 2 * kRgbaBytes;
  if (canvasBytes > MaxPictureBytes()) return TReadOutcome::TooLarge;
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return TReadOutcome::Damaged;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  // A canvas that differs from the features read earlier is treated as damaged, because the limit
  // above was checked against those features.
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
      info.canvas_width != static_cast<std::uint32_t>(features.width) ||
      info.canvas_height != static_cast<std::uint32_t>(features.height))
    return TReadOutcome::Damaged;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  // The canvas belongs to the decoder and stays valid only until the decoder is deleted at the end
  // of this function, so it is copied before returning.
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
    return TReadOutcome::Damaged;
  // No progress is reported for an animation.
  if (!AllocatePicture(features.width, features.height, image)) return TReadOutcome::NoMemory;
  CompositeRows(canvas, features.width, features.height, image);
  return TReadOutcome::Done;
}

TReadOutcome Decode(const std::vector<std::uint8_t>& file, const TProgressCallback& step,
                    TDibImage& image, bool& animation) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK)
    return TReadOutcome::Damaged;
  // A negative result means the picture is over the limit.
  if (AcceptedPictureBytes(features.width, features.height) < 0) return TReadOutcome::TooLarge;
  // Set before decoding so that the caller can tell the user that only the first frame was read.
  animation = features.has_animation != 0;
  return animation ? DecodeFirstFrame(file, features, image)
                   : DecodeStill(file, features, step, image);
}

// Encoder output goes to the writer's stream.
int WriteToStream(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  auto* stream = static_cast<std::ostream*>(picture->custom_ptr);
  // Returning 0 makes the encoder stop with an error.
  return stream->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size)) ? 1
                                                                                                : 0;
}

int ReportEncoding(int percent, const WebPPicture* picture) {
  const auto* step = static_cast<const TProgressCallback*>(picture->user_data);
  // The percent maps to a fraction, so 50 becomes 0.5. A refusal returns 0, which the encoder
  // reports as a user abort.
  return ReportProgress(*step, static_cast<float>(percent) * 0.01f) ? 1 : 0;
}

struct MuxDeleter {
  void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

struct PictureDeleter {
  void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

bool Encode(const TDibImage& image, const TWebpEncoding& encoding, const TProgressCallback& step,
            std::ostream& stream, bool& cancelled) {
  const TBitmapInfoHeader& header = *image.Header;
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  config.lossless = encoding.Lossless ? 1 : 0;
  // Lossless files take the encoder's usual effort; lossy ones the quality.
  config.quality =
      encoding.Lossless ? 75.0f : static_cast<float>(std::clamp(encoding.Quality, 1, 100));
  // Lossless encoding works on ARGB samples, while lossy encoding works on YUV.
  picture.use_argb = config.lossless;
  picture.width = header.biWidth;
  picture.height = header.biHeight;
  // Frees the picture's pixel buffers on every return; the struct itself lives on the stack.
  const std::unique_ptr<WebPPicture, PictureDeleter> holder(&picture);
  // The top row is the last one in memory: import runs up the rows.
  const int stride = DibImageRowStride(header);
  // A negative stride from the top row's address walks up through memory, so the encoder gets the
  // rows top first.
  if (!WebPPictureImportBGR(&picture, DibRow(image, 0), -stride)) return false;
  picture.writer = WriteToStream;
  picture.custom_ptr = &stream;
  picture.progress_hook = ReportEncoding;
  picture.user_data = const_cast<TProgressCallback*>(&step);
  if (WebPEncode(&config, &picture)) return true;
  // Only a user abort counts as a cancel. Any other encoder error is shown as a write error by the
  // caller.
  cancelled = picture.error_code == VP8_ENC_ERROR_USER_ABORT;
  return false;
}

}  // namespace

bool ReadWebpPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image) {
  image = TDibImage{};
  std::vector<std::uint8_t> file;
  bool animation = false;
  // Nothing compresses to more than twice the pixels it holds.
  TReadOutcome outcome = ReadWholeFile(fileName, 2 * MaxPictureBytes(), file);
  if (outcome == TReadOutcome::Done) {
    ScopedFileProgress scope(progress, kCaptionReading, fileName);
    // The progress scope covers decoding only, not loading the file.
    outcome = Decode(file, progress.Step, image, animation);
  }
  if (outcome == TReadOutcome::Done && animation)
    ShowInformation(FormatMessage(kMsgFirstFrameOnly, ShortFileName(fileName)));
  // FinishRead gets the outcome of both loading and decoding, together with the image as it
  // stands.
  return FinishRead(outcome, fileName, image);
}

bool AddWebpColorProfile(const std::filesystem::path& fileName,
                         const std::vector<std::uint8_t>& icc) {
  // With no profile, the file is left as it is and the call counts as done.
  if (icc.empty()) return true;
  std::vector<std::uint8_t> file;
  if (ReadWholeFile(fileName, 2 * MaxPictureBytes(), file) != TReadOutcome::Done) return false;
  const WebPData input{file.data(), file.size()};
  // copy_data 0 makes the mux refer to the bytes of `file`, so `file` must live until assembling
  // ends.
  const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxCreate(&input, 0));
  const WebPData profile{icc.data(), icc.size()};
  WebPData output;
  WebPDataInit(&output);
  if (!mux || WebPMuxSetChunk(mux.get(), "ICCP", &profile, 0) != WEBP_MUX_OK ||
      WebPMuxAssemble(mux.get(), &output) != WEBP_MUX_OK)
    return false;
  const bool written = WriteWholeFile(fileName, output.bytes, output.size);
  // The assembled bytes are owned by `output` and are freed once written.
  WebPDataClear(&output);
  return written;
}

bool WriteWebpPicture(const std::filesystem::path& fileName, const TDibImage& image,
                      const TWebpEncoding& encoding, const TFileProgress& progress,
                      const SafeFileWriter::TBeforeRename& beforeRename) {
  SafeFileWriter writer(fileName);
  bool cancelled = false;
  bool written = false;
  // Pictures over libwebp's dimension limit are not encoded, and end as a write error.
  if (writer.IsOpen() && image.Header->biWidth <= WEBP_MAX_DIMENSION &&
      image.Header->biHeight <= WEBP_MAX_DIMENSION) {
    ScopedFileProgress scope(progress, kCaptionWriting, fileName);
    written = Encode(image, encoding, progress.Step, writer.Stream(), cancelled);
  }
  // Commit runs only after a complete encode.
  written = written && writer.Commit(beforeRename);
  // A cancel ends without a message.
  if (!written && !cancelled) ShowError(FormatMessage(kMsgFileWriteError, ShortFileName(fileName)));
  return written;
}

}  // namespace velmora
