#pragma once
// The drivers of the operations: each chains the analysis, the masks and a
// kernel, writes into `output` (prepared by PrepareOutput) and frees a new
// output again when it fails or is cancelled. Running out of memory is
// reported as "Out of memory." and counts as failure.

#include "control/OperationContext.h"
#include "engine/Correction.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

struct TPicturePoints {
  TRGBPixel White;
  TRGBPixel Black;
};

// "Correct image". On success `kept` has followed the correction's tone
// curves.
bool DoCorrectImage(const TOperationContext& context, TDibImage& output, TPicturePoints& kept);
// "Correct layer": the correction restricted to the pixels of the layer.
bool DoCorrectLayer(const TOperationContext& context, TDibImage& output);
// "Replace layer color", "Fill layer", "Transfer layer" (codes 2, 3, 4)
// with the current collection colour.
bool DoLayerColor(const TOperationContext& context, TDibImage& output, int code);
// "Filter": FilterPasses passes, each reading the previous one's result.
bool DoFilter(const TOperationContext& context, TDibImage& output);
bool DoConvertToGray(const TOperationContext& context, TDibImage& output);

// ResultLuts := the tone curves of Luts composed in list order (the
// identity when there are none).
void ComposeResultLuts(TCorrectionParams& params);
// A colour through ResultLuts.
TRGBPixel ThroughResultLuts(const TCorrectionParams& params, TRGBPixel color);

}  // namespace velmora
