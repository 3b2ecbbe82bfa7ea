#pragma once
// Everything one operation works with: the picture and its marks, the
// settings, and where progress and the busy flag are reported.

#include "control/Configuration.h"
#include "control/ProgressSink.h"
#include "model/ImageDocument.h"

namespace velmora {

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
