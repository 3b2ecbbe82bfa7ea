#pragma once
// The analysis of what the user marked on a picture: reference white,
// black and gray, colour regions and areas become one set of correction
// parameters (tone curves, background correction, gamma), or lists of
// colour ranges that select the pixels of a layer. Warnings and questions
// go to the operation's host; the busy flag is off while a question is
// open.

#include <vector>

#include "control/ColorLevels.h"
#include "control/OperationContext.h"
#include "engine/Correction.h"
#include "engine/Layers.h"
#include "engine/Matrix.h"
#include "imaging/Procs.h"

namespace velmora {

// Fills `params` for "Correct image" or "Correct layer". The caller sets
// Auto and UseMask (UseMask also means the areas are a layer mask, not an
// analysis region) and leaves Luts empty; tone curves are appended. False
// when the user stopped at a question or the working mask could not be
// allocated (nothing is shown for that).
bool AnalyseReferences(const TOperationContext& context, TCorrectionParams& params);

// Compares the channel spreads between white and black. With a strong cast
// the background question decides: special correction (BackgroundOn, its
// table, and the weakest channel of `measuredBlack` lowered), usual
// correction, or stop (false). BackgroundChannel is set in every case.
bool CheckBackground(const TOperationContext& context, TRGBPixel measuredWhite,
                     TRGBPixel& measuredBlack, TCorrectionParams& params);

// Ends of the straight tone curves of the three channels: where the
// picture's levels come from and where they go.
struct TEndPoints {
  TLevels Source{};
  TLevels Target{};
};

// One curve triple per group of colour regions, pulling each group's mean
// colour toward the current collection colour; each group works on the
// output of the previous one. False when the colours are far apart and the
// user chose to stop.
bool MatchCollectionColor(const TOperationContext& context, TCorrectionParams& params,
                          TEndPoints black, TEndPoints white);

// A cleared mask of the document's picture size; false when the picture
// has no rows or memory is short.
bool AllocPictureMask(const TImageDocument& document, TBitMatrix& mask);

// Sets the bits inside the internal areas (everywhere when there is none)
// and clears those inside the external areas; other bits stay.
void BuildAreaMask(const TImageDocument& document, const TBitMatrix& mask);

// One range per colour region (widened by LayerRange), for the layer
// operations. False, after a warning, when no region is marked at all.
bool BuildLayerRanges(const TOperationContext& context, std::vector<TColorRange>& ranges);

// One range per pixel of every colour region (widened by FilterRange), for
// the filter; as BuildLayerRanges otherwise.
bool BuildPixelRanges(const TOperationContext& context, std::vector<TColorRange>& ranges);

}  // namespace velmora
