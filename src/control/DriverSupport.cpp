/*
 * Supplies the picture a driver writes: the document's own picture in place, or a new one built
 * from its header.
 */
#include "control/DriverSupport.h"

namespace velmora {

bool PrepareOutput(const TOperationContext& context, TDibImage& output) {
  const TDibImage& picture = context.Document.Image.Get();
  if (!context.NewOutput) {
    output = picture;
    return true;
  }
  if (CreateDibFromHeader(picture, output)) return true;
  context.Host.ShowError(kMsgOutOfMemory);
  return false;
}

void DiscardOutput(const TOperationContext& context, TDibImage& output) {
  // A header equal to the document's is never freed.
  if (context.NewOutput && output.Header != context.Document.Image.Get().Header)
    FreeDibImage(output);
  output = TDibImage{};
}

}  // namespace velmora
