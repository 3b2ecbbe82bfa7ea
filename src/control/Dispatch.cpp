/*
 * Runs one operation code on a document. RunDriver picks the driver; on success HandOver either
 * moves the output into the result for a new window or stores the updated white and black points
 * in the document.
 */
#include "control/Dispatch.h"

#include "control/Drivers.h"

namespace velmora {
namespace {

bool RunDriver(const TOperationContext& context, int code, TDibImage& output,
               TPicturePoints& kept) {
  switch (code) {
    case kOpCorrectImage:
      return DoCorrectImage(context, output, kept);
    case kOpCorrectLayer:
      return DoCorrectLayer(context, output);
    case kOpReplaceLayerColor:
    case kOpFillLayer:
    case kOpTransferLayer:
      return DoLayerColor(context, output, code);
    case kOpFilter:
      return DoFilter(context, output);
    case kOpConvertToGray:
      return DoConvertToGray(context, output);
    // An unknown code fails without touching output or the document.
    default:
      return false;
  }
}

void HandOver(const TOperationContext& context, TDibImage output, const TPicturePoints& kept,
              TOperationResult& result) {
  result.Succeeded = true;
  result.WhitePoint = kept.White;
  result.BlackPoint = kept.Black;
  if (context.NewOutput) {
    result.NewImage.Reset(output);
    return;
  }
  context.Document.WhitePoint = kept.White;
  context.Document.BlackPoint = kept.Black;
  context.Document.Saved = false;
}

}  // namespace

TOperationResult RunOperation(TImageDocument* document, int code, TOperationHost* host,
                              TProgramConfiguration& config) {
  TOperationResult result;
  // A null document or empty picture returns the default result, with Succeeded false.
  if (!document || document->Image.Empty()) return result;
  TOperationHost quiet;
  const TOperationContext context = MakeOperationContext(*document, config, host ? *host : quiet);
  TBusyScope busy(context.Host);
  // kept starts as the document's points; only Correct image changes them.
  TPicturePoints kept{document->WhitePoint, document->BlackPoint};
  TDibImage output;
  bool ok = false;
  {
    // The waiting cursor lasts only for the driver run, while the busy scope lasts until the
    // result is built.
    TWaitCursorScope cursor(context.Host);
    ok = RunDriver(context, code, output, kept);
  }
  if (ok) {
    HandOver(context, output, kept, result);
    result.ResetGamma = code == kOpCorrectImage || code == kOpCorrectLayer;
  }
  return result;
}

}  // namespace velmora
