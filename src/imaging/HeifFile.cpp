/*
 * Reads the primary picture of a HEIF file into a 24-bit picture. ReadHeifPicture clears the
 * record, then runs Decode inside a ScopedFileProgress and passes the outcome to FinishRead.
 * Decode opens the container and refuses a picture too large to hold before anything is decoded.
 * DecodeToRgb then has libheif decode into interleaved RGB or RGBA, and reports the tiles it
 * finishes over the first 80 % of the progress. TakeRows allocates the picture and converts each
 * row with SampleRowConverter over the remaining 20 %.
 */
#include "imaging/HeifFile.h"

#include <bit>
#include <memory>

#include "imaging/FileMessages.h"
#include "imaging/HeifContainer.h"
#include "imaging/NewPicture.h"
#include "imaging/PictureLimits.h"
#include "imaging/ReadOutcome.h"
#include "imaging/SampleRows.h"

namespace velmora {
namespace {

// Decoding takes this share of the progress, making rows the rest.
constexpr float kDecodingShare = 0.8f;

struct OptionsDeleter {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct ImageDeleter {
  void operator()(heif_image* image) const { heif_image_release(image); }
};

// libheif reports the tiles of a grid as it decodes them; it cannot be
// stopped, so a cancel takes effect when it returns.
struct DecodingProgress {
  // The caller's step callback. It belongs to Decode's parameter, which lives for the whole
  // decode.
  const TProgressCallback* step;
  int total = 0;
  bool cancelled = false;

  static DecodingProgress& Of(void* data) { return *static_cast<DecodingProgress*>(data); }
  static void Start(heif_progress_step, int total, void* data) { Of(data).total = total; }
  // Nothing is reported before Start has given a positive total, or after a cancel. For example, 3
  // of 4 tiles done reports 0.75 × 0.8 = 0.6.
  static void Step(heif_progress_step, int done, void* data) {
    DecodingProgress& progress = Of(data);
    if (progress.total <= 0 || progress.cancelled) return;
    const float fraction = static_cast<float>(done) / static_cast<float>(progress.total);
    progress.cancelled = !ReportProgress(*progress.step, fraction * kDecodingShare);
  }
  static void End(heif_progress_step, void*) {}
};

// More than 8 luma bits selects 16-bit samples in the machine's own byte order. Alpha is requested
// only when the handle has an alpha channel.
heif_chroma InterleavedChroma(bool wide, bool alpha) {
  constexpr bool little = std::endian::native == std::endian::little;
  if (!wide) return alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
  if (alpha)
    return little ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBBAA_BE;
  return little ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RRGGBB_BE;
}

TReadOutcome DecodeToRgb(const heif_image_handle* handle, DecodingProgress& progress,
                         std::unique_ptr<heif_image, ImageDeleter>& decoded) {
  const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  const bool wide = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
  const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(
      heif_decoding_options_alloc());
  if (!options) return TReadOutcome::NoMemory;
  options->start_progress = DecodingProgress::Start;
  options->on_progress = DecodingProgress::Step;
  options->end_progress = DecodingProgress::End;
  options->progress_user_data = &progress;
  heif_image* image = nullptr;
  const heif_error error = heif_decode_image(handle, &image, heif_colorspace_RGB,
                                             InterleavedChroma(wide, alpha), options.get());
  // The image is kept even when there is an error, so whatever libheif returned is released.
  decoded.reset(image);
  // The cancel is checked first, so a cancelled decode reports Cancelled whatever error libheif
  // gives.
  if (progress.cancelled) return TReadOutcome::Cancelled;
  if (error.code == heif_error_Memory_allocation_error) return TReadOutcome::NoMemory;
  if (error.code != heif_error_Ok || !image) return TReadOutcome::Damaged;
  return TReadOutcome::Done;
}

// The decoded samples into the picture's rows.
TReadOutcome TakeRows(const heif_image* decoded, const TProgressCallback& step, TDibImage& image) {
  const heif_chroma chroma = heif_image_get_chroma_format(decoded);
  // Alpha is read from the chroma that was delivered, not from the one requested.
  const bool alpha = chroma == heif_chroma_interleaved_RGBA ||
                     chroma == heif_chroma_interleaved_RRGGBBAA_LE ||
                     chroma == heif_chroma_interleaved_RRGGBBAA_BE;
  const int bits = heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved);
  int stride = 0;
  const std::uint8_t* samples =
      heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(decoded, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded, heif_channel_interleaved);
  // bits is the sample range, for example 10 for a 10-bit picture, which gives the converter a
  // maximum of 1023. Only 8 to 16 bits are accepted.
  if (!samples || bits < 8 || bits > 16 || stride <= 0) return TReadOutcome::Damaged;
  // Checked again with the decoded size, which need not equal the handle's size that Decode
  // checked.
  if (AcceptedPictureBytes(width, height) < 0) return TReadOutcome::TooLarge;
  if (!AllocatePicture(width, height, image)) return TReadOutcome::NoMemory;
  const bool premultiplied =
      heif_image_is_premultiplied_alpha(const_cast<heif_image*>(decoded)) != 0;
  const SampleRowConverter converter({alpha ? 4 : 3, (1u << bits) - 1, premultiplied});
  for (int y = 0; y < height; ++y) {
    // The cast to ptrdiff_t keeps y * stride from overflowing an int. Decoded row y goes to image
    // row y, the top row first.
    converter.ToBgr(samples + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::uint32_t>(width), DibRow(image, y));
    const float fraction = static_cast<float>(y + 1) / static_cast<float>(height);
    // Reports 0.8 + 0.2 × (y+1)/height, so the last row reports 1.0.
    if (!ReportProgress(step, kDecodingShare + (1 - kDecodingShare) * fraction))
      return TReadOutcome::Cancelled;
  }
  return TReadOutcome::Done;
}

TReadOutcome Decode(const std::filesystem::path& fileName, const TProgressCallback& step,
                    TDibImage& image) {
  const HeifContainer container(fileName);
  const heif_image_handle* primary = container.Primary();
  if (!primary) return TReadOutcome::Damaged;
  // Nothing is decoded for a picture the program would not hold.
  if (AcceptedPictureBytes(heif_image_handle_get_width(primary),
                           heif_image_handle_get_height(primary)) < 0)
    return TReadOutcome::TooLarge;
  DecodingProgress progress{&step};
  std::unique_ptr<heif_image, ImageDeleter> decoded;
  const TReadOutcome outcome = DecodeToRgb(primary, progress, decoded);
  return outcome == TReadOutcome::Done ? TakeRows(decoded.get(), step, image) : outcome;
}

}  // namespace

bool ReadHeifPicture(const std::filesystem::path& fileName, const TFileProgress& progress,
                     TDibImage& image) {
  // Cleared first, so a failure before allocation leaves an empty record.
  image = TDibImage{};
  TReadOutcome outcome;
  {
    // The braces end the progress window before FinishRead runs.
    ScopedFileProgress scope(progress, kCaptionReading, fileName);
    outcome = Decode(fileName, progress.Step, image);
  }
  return FinishRead(outcome, fileName, image);
}

}  // namespace velmora
