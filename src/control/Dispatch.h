#pragma once
// Running one operation of the layer-operation list, or the gray
// conversion, on a picture: the driver of the code, the output picture (in
// place or new), and what the user interface must do afterwards. Dispatch
// calls the drivers; the drivers never call back into dispatch.

#include "control/Configuration.h"
#include "control/OperationContext.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"
#include "model/ImageDocument.h"

namespace velmora {

struct TOperationResult {
  bool Succeeded = false;
  // The result picture when it goes to a new window ("Create a new window"
  // on); empty when the picture was changed in place or the run failed.
  // The new window takes it over.
  DibHolder NewImage;
  // White and black points for the new window; already stored in the
  // document when the picture was changed in place.
  TRGBPixel WhitePoint = MakeRGB(255, 255, 255);
  TRGBPixel BlackPoint = MakeRGB(0, 0, 0);
  // A correction succeeded: the gamma setting returns to 1.00.
  bool ResetGamma = false;
};

// Runs the operation `code` on `document` (null: nothing happens). On
// success in place the document's points are updated and Saved is cleared;
// on failure or Cancel the document is as it was and nothing is returned.
// Messages, questions, progress, the busy flag and the waiting cursor go
// to `host`; without one the run is quiet (messages on standard error, the
// safe answer to every question, no Cancel).
TOperationResult RunOperation(TImageDocument* document, int code, TOperationHost* host = nullptr,
                              TProgramConfiguration& config = ProgramConfig);

}  // namespace velmora
