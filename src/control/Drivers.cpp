/*
 * Implements the operation drivers. Where a body analyses references or builds a mask, it does so
 * before PrepareOutput, so an early failure has no output to free. It then runs a kernel under a
 * TProgressRun and discards a new output when the kernel fails or is cancelled. The public Do
 * functions wrap each body in RunGuarded, which turns std::bad_alloc into the out-of-memory
 * message.
 */
#include "control/Drivers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/Analysis.h"
#include "control/AnalysisMessages.h"
#include "control/DriverSupport.h"
#include "engine/Layers.h"
#include "imaging/FileProgress.h"

namespace velmora {
namespace {

constexpr std::uint16_t kMaxFilterPasses = 10;

// The default branch also covers kOpTransferLayer.
const char* LayerColorCaption(int code) {
  switch (code) {
    case kOpReplaceLayerColor:
      return "Replacing color";
    case kOpFillLayer:
      return "Filling layer";
    default:
      return "Transferring layer";
  }
}

TCorrectionParams CorrectionParams(const TOperationContext& context, bool useMask) {
  TCorrectionParams params;
  // Automatic search needs the picture as it was read.
  params.Auto = context.Document.FromFile && context.Config.AutoCorrection;
  // UseMask is true only for Correct layer, which restricts the correction to the layer mask.
  params.UseMask = useMask;
  return params;
}

// The pixels of the layer: inside the areas and within the colour ranges of
// the colour regions. False when nothing is marked or memory is short.
bool BuildLayerSelection(const TOperationContext& context, TMaskHolder& mask) {
  // The area mask is built first, and BuildLayerMask then works on it with the colour ranges. It
  // runs without a progress callback, so this step cannot be cancelled.
  std::vector<TColorRange> ranges;
  if (!BuildLayerRanges(context, ranges)) return false;
  if (!mask.Allocate(context)) return false;
  BuildAreaMask(context.Document, mask.Mask);
  BuildLayerMask(context.Document.Image.Get(), ranges, mask.Mask, {}, nullptr);
  return true;
}

bool CorrectInto(const TOperationContext& context, TDibImage& output,
                 const TCorrectionParams& params, const char* caption) {
  TProgressRun progress(context);
  // Cancel is enabled only for a new output; TProgressRun ignores a stop request otherwise.
  progress.Begin(caption, context.NewOutput);
  const bool ok = CorrectImage(context.Document.Image.Get(), output, params, progress.Callback());
  progress.End();
  if (!ok) DiscardOutput(context, output);
  return ok;
}

// Every tone curve straight through, no gamma, no background: the pass
// would copy the picture unchanged.
bool ChangesNothing(const TCorrectionParams& params) {
  // One entry off the identity, say level 10 mapped to 12 in any channel, is enough to make the
  // pass change something.
  if (params.GammaOn || params.BackgroundOn) return false;
  for (const auto& lut : params.ResultLuts)
    for (int level = 0; level < 256; ++level)
      if (lut[level] != level) return false;
  return true;
}

// What to mark instead; Auto is named only where ticking it would help.
std::string NothingToCorrectHint(const TOperationContext& context) {
  // Auto is hinted only for a picture read from a file with Auto off; otherwise an empty string
  // fills the message.
  const bool autoHelps = context.Document.FromFile && !context.Config.AutoCorrection;
  return FormatMessage(kMsgNothingToCorrect, autoHelps ? kMsgOrTickAuto : "");
}

bool CorrectImageBody(const TOperationContext& context, TDibImage& output, TPicturePoints& kept) {
  TCorrectionParams params = CorrectionParams(context, false);
  if (!AnalyseReferences(context, params)) return false;
  ComposeResultLuts(params);
  // The user is asked before anything is allocated; declining ends the run as a failure with no
  // output.
  if (ChangesNothing(params) && !context.Host.RunUnchanged(NothingToCorrectHint(context)))
    return false;
  if (!PrepareOutput(context, output)) return false;
  if (!CorrectInto(context, output, params, "Correcting image")) return false;
  // The document's points pass through the same composed curves, so they still describe the
  // corrected picture; they are updated only after the correction succeeded.
  kept.White = ThroughResultLuts(params, kept.White);
  kept.Black = ThroughResultLuts(params, kept.Black);
  return true;
}

bool CorrectLayerBody(const TOperationContext& context, TDibImage& output) {
  TCorrectionParams params = CorrectionParams(context, true);
  if (!AnalyseReferences(context, params)) return false;
  TMaskHolder mask;
  if (!BuildLayerSelection(context, mask)) return false;
  if (!PrepareOutput(context, output)) return false;
  // The holder frees the mask only when the body returns, after CorrectInto has used it.
  params.Mask = mask.Mask;
  return CorrectInto(context, output, params, "Correcting layer");
}

bool LayerColorBody(const TOperationContext& context, TDibImage& output, int code) {
  TMaskHolder mask;
  if (!BuildLayerSelection(context, mask)) return false;
  if (!PrepareOutput(context, output)) return false;
  const TProgramConfiguration& config = context.Config;
  TProgressRun progress(context);
  progress.Begin(LayerColorCaption(code), context.NewOutput);
  const bool ok = ApplyLayerColor(
      context.Document.Image.Get(), output, mask.Mask, code,
      MakeRGB(config.CollectionRed, config.CollectionGreen, config.CollectionBlue),
      progress.Callback());
  progress.End();
  if (!ok) DiscardOutput(context, output);
  return ok;
}

// One filter pass: the specks of the reference colours in `source` become
// gray in `output`. The analysis of the first pass may be cancelled even in
// place, as it does not touch the picture.
bool FilterPass(const TOperationContext& context, const std::vector<TColorRange>& ranges,
                TBitMatrix& mask, const TDibImage& source, TDibImage& output, bool first,
                TProgressRun& progress) {
  // The mask is rebuilt from the areas on every pass, so the previous pass's layer selection does
  // not carry over.
  BuildAreaMask(context.Document, mask);
  progress.Begin("Analysing image", first || context.NewOutput);
  if (!BuildLayerMask(source, ranges, mask, progress.Callback(), nullptr)) return false;
  ClearMaskRuns(mask, nullptr, 2);
  // The writing stage is cancellable only for a new output, since stopping it in place would leave
  // a half-written picture.
  progress.Begin("Correcting image", context.NewOutput);
  return FilterLayer(source, output, mask, progress.Callback());
}

bool FilterBody(const TOperationContext& context, TDibImage& output) {
  std::vector<TColorRange> ranges;
  if (!BuildPixelRanges(context, ranges)) return false;
  TMaskHolder mask;
  if (!mask.Allocate(context)) return false;
  if (!PrepareOutput(context, output)) return false;
  // A pass count of 0 would leave a new output unwritten.
  const int passes = std::clamp<int>(context.Config.FilterPasses, 1, kMaxFilterPasses);
  TProgressRun progress(context);
  bool ok = true;
  for (int pass = 1; ok && pass <= passes; ++pass) {
    // Later passes read the previous pass's result from output and write into output again.
    const TDibImage& source = pass == 1 ? context.Document.Image.Get() : output;
    ok = FilterPass(context, ranges, mask.Mask, source, output, pass == 1, progress);
  }
  progress.End();
  if (!ok) DiscardOutput(context, output);
  return ok;
}

bool ConvertToGrayBody(const TOperationContext& context, TDibImage& output) {
  if (!PrepareOutput(context, output)) return false;
  TProgressRun progress(context);
  progress.Begin("Converting image to gray", context.NewOutput);
  const bool ok =
      ConvertToGray(context.Document.Image.Get(), output, TBitMatrix{}, progress.Callback());
  progress.End();
  if (!ok) DiscardOutput(context, output);
  return ok;
}

}  // namespace

bool DoCorrectImage(const TOperationContext& context, TDibImage& output, TPicturePoints& kept) {
  return RunGuarded(context, output, [&] { return CorrectImageBody(context, output, kept); });
}

bool DoCorrectLayer(const TOperationContext& context, TDibImage& output) {
  return RunGuarded(context, output, [&] { return CorrectLayerBody(context, output); });
}

bool DoLayerColor(const TOperationContext& context, TDibImage& output, int code) {
  return RunGuarded(context, output, [&] { return LayerColorBody(context, output, code); });
}

bool DoFilter(const TOperationContext& context, TDibImage& output) {
  return RunGuarded(context, output, [&] { return FilterBody(context, output); });
}

bool DoConvertToGray(const TOperationContext& context, TDibImage& output) {
  return RunGuarded(context, output, [&] { return ConvertToGrayBody(context, output); });
}

// Each TChannelLut holds its three channels at k*256, and a level runs through every lut in list
// order. If the first maps channel 0's 100 to 120 and the second maps 120 to 130,
// ResultLuts[0][100] is 130. With no luts the value stays the level.
void ComposeResultLuts(TCorrectionParams& params) {
  for (int k = 0; k < 3; ++k)
    for (int level = 0; level < 256; ++level) {
      std::uint8_t value = static_cast<std::uint8_t>(level);
      for (const TChannelLut& lut : params.Luts) value = lut[k * 256 + value];
      params.ResultLuts[k][level] = value;
    }
}

TRGBPixel ThroughResultLuts(const TCorrectionParams& params, TRGBPixel color) {
  // ResultLuts[0] is looked up with Blue, [1] with Green and [2] with Red.
  return TRGBPixel{params.ResultLuts[0][color.Blue], params.ResultLuts[1][color.Green],
                   params.ResultLuts[2][color.Red]};
}

}  // namespace velmora
