#pragma once
// Everything one operation works with: which operation, the picture and
// its marks, the settings, and the host that shows its messages, questions
// and progress. Dispatch and the drivers both build on this.

#include "control/Configuration.h"
#include "control/OperationHost.h"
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
  // Everything the operation asks of the user goes here.
  TOperationHost& Host;
  // Whether the result goes to a new picture; read once when the operation
  // starts so that every step of one run agrees.
  bool NewOutput = false;
};

inline TOperationContext MakeOperationContext(TImageDocument& document,
                                              TProgramConfiguration& config,
                                              TOperationHost& host) {
  return TOperationContext{document, config, host, config.CreateNewWindow};
}

}  // namespace velmora
