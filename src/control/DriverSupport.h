#pragma once
// Pieces every driver shares: the output picture, the stages of the
// progress display, the picture-sized mask, and turning a failed allocation
// into "Out of memory.".

#include <new>
#include <string>

#include "control/Analysis.h"
#include "control/OperationContext.h"
#include "engine/Matrix.h"
#include "imaging/DibImage.h"
#include "imaging/FileMessages.h"
#include "imaging/Procs.h"

namespace velmora {

// The picture the kernels write: a new one with the document's header, or
// the document's own picture. False, after "Out of memory.", when a new one
// cannot be allocated.
bool PrepareOutput(const TOperationContext& context, TDibImage& output);

// Frees a new output picture; the document's own picture is left alone.
void DiscardOutput(const TOperationContext& context, TDibImage& output);

// The progress display of one driver; ended on every way out.
class TProgressRun {
 public:
  explicit TProgressRun(const TOperationContext& context) : host_(context.Host) {}
  ~TProgressRun() { End(); }
  TProgressRun(const TProgressRun&) = delete;
  TProgressRun& operator=(const TProgressRun&) = delete;

  void Begin(const std::string& caption, bool cancelEnabled) {
    begun_ = true;
    cancelEnabled_ = cancelEnabled;
    host_.BeginProgress(caption, cancelEnabled);
  }
  void End() {
    if (begun_) host_.EndProgress();
    begun_ = false;
  }
  // Where Cancel is not offered a stop request is ignored: stopping there
  // would leave a half-written picture.
  TProgressCallback Callback() {
    return [this](float fraction) { return host_.Progress(fraction) || !cancelEnabled_; };
  }

 private:
  TOperationHost& host_;
  bool begun_ = false;
  bool cancelEnabled_ = false;
};

// A mask of the document's picture size, freed with the holder.
class TMaskHolder {
 public:
  TMaskHolder() = default;
  ~TMaskHolder() { FreeBitMatrix(Mask); }
  TMaskHolder(const TMaskHolder&) = delete;
  TMaskHolder& operator=(const TMaskHolder&) = delete;

  // False, after "Out of memory.", when the rows cannot be allocated.
  bool Allocate(const TOperationContext& context) {
    if (AllocPictureMask(context.Document, Mask)) return true;
    context.Host.ShowError(kMsgOutOfMemory);
    return false;
  }

  TBitMatrix Mask;
};

// Runs a driver body; a failed allocation inside it frees a new output and
// is reported like every other shortage of memory.
template <typename Body>
bool RunGuarded(const TOperationContext& context, TDibImage& output, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    DiscardOutput(context, output);
    context.Host.ShowError(kMsgOutOfMemory);
    return false;
  }
}

}  // namespace velmora
