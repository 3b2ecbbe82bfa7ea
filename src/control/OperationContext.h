#pragma once
// Everything one operation works with: which operation, the picture and
// its marks, the settings, and where progress and the busy flag are
// reported. Dispatch and the drivers both build on this.

#include "control/Configuration.h"
#include "control/ProgressSink.h"
#include "model/ImageDocument.h"

namespace velmora {

// The first six are the positions in the layer-operation list.
enum TOperationCode : int {
  kOpCorrectImage = 0,
  kOpCorrectLayer = 1,
  kOpReplaceLayerColor = 2,
  kOpFillLayer = 3,
  kOpTransferLayer = 4,
  kOpFilter = 5,
  kOpConvertToGray = 6,
};

struct TOperationContext {
  TImageDocument& Document;
  TProgramConfiguration& Config;
  // May be null: no progress display, nothing can be cancelled.
  TProgressSink* Sink = nullptr;
  // Whether the result goes to a new picture; read once when the operation
  // starts so that every step of one run agrees.
  bool NewOutput = false;
};

inline TOperationContext MakeOperationContext(TImageDocument& document,
                                              TProgramConfiguration& config,
                                              TProgressSink* sink) {
  return TOperationContext{document, config, sink, config.CreateNewWindow};
}

}  // namespace velmora
