/*
 * Runs the rotate, resize and cut commands through one shared kernel runner, hands their results
 * on, and converts resolution between pixels per metre and dots per inch. Each command checks its
 * input and picks the caller's host or a local quiet one. RunGeometryKernel then has the kernel
 * write into a fresh picture inside the busy, wait-cursor and progress scopes, so the source
 * pixels stay as they were. PlaceResult afterwards moves the picture to a new window, to the
 * ReplaceImage callback or into the document itself. The resolution functions read and write only
 * the picture header.
 */
#include "control/GeometryCommands.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "control/DriverSupport.h"
#include "engine/Geometry.h"
#include "engine/MathProcs.h"
#include "imaging/FileMessages.h"

namespace velmora {
namespace {

constexpr long double kInchesPerMeter = 0.0254L;
constexpr long double kMetersPerInchInverse = 39.370078740157480317L;

bool HasPicture(const TImageDocument* document) {
  return document && !document->Image.Empty();
}

// Runs one geometry kernel between BeginProgress and EndProgress, with
// Cancel offered (the source is never touched), and turns its result code
// into the outcome. The message comes after the progress display is gone.
template <typename Kernel>
TGeometryOutcome RunGeometryKernel(TImageDocument& document, TOperationHost& host,
                                   TProgramConfiguration& config, const char* caption,
                                   Kernel kernel) {
  TGeometryOutcome outcome;
  // Read once here, so a change of the setting while the kernel runs cannot change where
  // PlaceResult sends the picture.
  outcome.NewWindow = config.CreateNewWindow;
  TDibImage dest;
  int result = kGeometryOutOfMemory;
  {
    // The scopes close at the end of this block, including when the kernel throws something other
    // than bad_alloc, which propagates to the caller.
    TBusyScope busy(host);
    TWaitCursorScope cursor(host);
    const TOperationContext context = MakeOperationContext(document, config, host);
    TProgressRun progress(context);
    progress.Begin(caption, true);
    try {
      result = kernel(document.Image.Get(), dest, progress.Callback());
    } catch (const std::bad_alloc&) {
      // A partly built destination is freed, so the out-of-memory outcome holds no picture.
      FreeDibImage(dest);
      result = kGeometryOutOfMemory;
    }
  }
  if (result == kGeometryOutOfMemory) host.ShowError(kMsgOutOfMemory);
  // Cancel and any code other than done or out of memory end here silently with Succeeded false.
  if (result != kGeometryDone) return outcome;
  outcome.Succeeded = true;
  outcome.NewImage.Reset(dest);
  // The source's points travel with the outcome so that a new window gets them.
  outcome.WhitePoint = document.WhitePoint;
  outcome.BlackPoint = document.BlackPoint;
  return outcome;
}

// The cut rectangle, normalised and limited to the picture.
TRect CutRectInsidePicture(const TImageDocument& document) {
  TRect rect = document.CutRect;
  // Example: a rect normalised to (-10,50)-(120,300) on a 100 x 200 picture becomes
  // (0,50)-(100,200).
  NormalizeRect(rect);
  rect.Left = std::max(rect.Left, 0);
  rect.Top = std::max(rect.Top, 0);
  rect.Right = std::min(rect.Right, DocumentImageWidth(document));
  rect.Bottom = std::min(rect.Bottom, DocumentImageHeight(document));
  return rect;
}

// A rect wholly outside the picture is caught here too: with Left 150 on a 100-wide picture, Right
// is clamped to 100 while Left stays 150.
bool IsEmptyRect(const TRect& rect) { return rect.Right <= rect.Left || rect.Bottom <= rect.Top; }

std::int32_t RoundToInt32(long double value) {
  constexpr long double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
  // Clamping in long double before the cast keeps an out-of-range value from being converted to
  // int32, which would be undefined.
  return static_cast<std::int32_t>(std::clamp(RoundHalfEven(value), kMin, kMax));
}

}  // namespace

TGeometryOutcome RotateCommand(TImageDocument* document, int code, TOperationHost* host,
                               TProgramConfiguration& config) {
  // Without a picture, or with a code outside kRotate90..kRotate270, the result is a default
  // outcome, Succeeded false, and no message is shown.
  if (!HasPicture(document) || code < kRotate90 || code > kRotate270) return {};
  // The quiet host lives only for this call, and the outcome keeps no reference to it.
  TOperationHost quiet;
  return RunGeometryKernel(*document, host ? *host : quiet, config, kCaptionRotating,
                           [code](const TDibImage& source, TDibImage& dest,
                                  const TProgressCallback& progress) {
                             return RotateImage(source, dest, code, progress);
                           });
}

TGeometryOutcome ResizeCommand(TImageDocument* document, std::int32_t width, std::int32_t height,
                               TOperationHost* host, TProgramConfiguration& config) {
  if (!HasPicture(document) || width < 1 || height < 1) return {};
  TOperationHost quiet;
  return RunGeometryKernel(*document, host ? *host : quiet, config, kCaptionResizing,
                           [width, height](const TDibImage& source, TDibImage& dest,
                                           const TProgressCallback& progress) {
                             return ResizeImage(source, width, height, dest, progress);
                           });
}

TGeometryOutcome CutCommand(TImageDocument* document, TOperationHost* host,
                            TProgramConfiguration& config) {
  if (!HasPicture(document)) return {};
  TOperationHost quiet;
  // One host serves both the empty-rect warning and the run itself.
  TOperationHost& shown = host ? *host : quiet;
  const TRect rect = CutRectInsidePicture(*document);
  if (IsEmptyRect(rect)) {
    shown.ShowWarning(kMsgNoCutRectangle);
    return {};
  }
  TGeometryOutcome outcome = RunGeometryKernel(
      *document, shown, config, kCaptionCutting,
      [&rect](const TDibImage& source, TDibImage& dest, const TProgressCallback& progress) {
        return CutImage(source, rect, dest, progress);
      });
  if (outcome.Succeeded) {
    document->CutRect = TRect{};
    // Repainting is needed only for a new window; otherwise PlaceResult replaces the source
    // picture anyway.
    outcome.RepaintSource = outcome.NewWindow;
  }
  return outcome;
}

void ReplaceDocumentImage(TImageDocument& document, TDibImage image, const std::string& name) {
  document.Image.Reset(image);
  document.FileName = name;
  document.Saved = false;
}

void PlaceResult(TImageDocument& document, TGeometryOutcome& outcome,
                 const TResultWindows& windows) {
  // After a failure, or when the outcome holds no picture, the document and windows are left
  // alone.
  if (!outcome.Succeeded || outcome.NewImage.Empty()) return;
  // "New 0" is the fallback name when no numbering callback is given.
  const std::string name = windows.NextNewWindowName ? windows.NextNewWindowName() : "New 0";
  if (outcome.NewWindow) {
    // Without CreateImageWindow the picture is not released and stays in the outcome.
    if (windows.CreateImageWindow)
      windows.CreateImageWindow(outcome.NewImage.Release(), name, outcome.WhitePoint,
                                outcome.BlackPoint);
    return;
  }
  // The marks belong to the old picture's geometry.
  document.Regions.ClearItems();
  document.Areas.ClearItems();
  document.CutRect = TRect{};
  if (windows.ReplaceImage)
    windows.ReplaceImage(outcome.NewImage.Release(), name);
  else
    ReplaceDocumentImage(document, outcome.NewImage.Release(), name);
}

std::int32_t PelsPerMeterToDpi(std::int32_t pelsPerMeter) {
  // Example: 3780 pixels per metre times 0.0254 gives 96.012, stored as 96 dpi.
  return RoundToInt32(pelsPerMeter * kInchesPerMeter);
}

std::int32_t DpiToPelsPerMeter(std::int32_t dpi) {
  // Example: 96 dpi times 39.3700787... gives 3779.53, stored as 3780 pixels per metre.
  return RoundToInt32(dpi * kMetersPerInchInverse);
}

void ImageResolutionDpi(const TImageDocument& document, std::int32_t& x, std::int32_t& y) {
  const TBitmapInfoHeader* header = document.Image.Get().Header;
  // A picture without a header reads as 0 x 0.
  x = header ? PelsPerMeterToDpi(header->biXPelsPerMeter) : 0;
  y = header ? PelsPerMeterToDpi(header->biYPelsPerMeter) : 0;
}

bool SetImageResolutionDpi(TImageDocument* document, std::int32_t x, std::int32_t y) {
  if (!HasPicture(document)) return false;
  TBitmapInfoHeader* header = document->Image.Get().Header;
  header->biXPelsPerMeter = DpiToPelsPerMeter(x);
  header->biYPelsPerMeter = DpiToPelsPerMeter(y);
  return true;
}

}  // namespace velmora
