#pragma once
// The geometry commands of the Image menu and the Start button in cut mode:
// rotation by quarter turns, resizing, cutting out the cut rectangle, and
// the resolution change. Rotation, resizing and cutting build a new
// picture; the caller then hands the outcome to PlaceResult, which opens it
// in a new window or puts it into the source window.

#include <cstdint>
#include <functional>
#include <string>

#include "control/Configuration.h"
#include "control/OperationHost.h"
#include "engine/Geometry.h"
#include "imaging/DibImage.h"
#include "imaging/Procs.h"
#include "model/ImageDocument.h"

namespace velmora {

inline constexpr const char* kMsgNoCutRectangle = "No cut rectangle selected";
inline constexpr const char* kCaptionRotating = "Rotating image";
inline constexpr const char* kCaptionResizing = "Resizing image";
inline constexpr const char* kCaptionCutting = "Cutting fragment";

struct TGeometryOutcome {
  // A new picture was made; false after Cancel, a shortage of memory or a
  // missing cut rectangle (the document is then as it was).
  bool Succeeded = false;
  DibHolder NewImage;
  // Read from "Create a new window" when the command started.
  bool NewWindow = false;
  // The source's points, for a new window.
  TRGBPixel WhitePoint = MakeRGB(255, 255, 255);
  TRGBPixel BlackPoint = MakeRGB(0, 0, 0);
  // The source window must be repainted: a cut cleared its cut rectangle
  // while the fragment goes to a new window.
  bool RepaintSource = false;
};

// Rotation code kRotate90, kRotate180 or kRotate270 (clockwise). A null
// document (no image window active) does nothing. "Out of memory." is shown here;
// Cancel ends silently. Messages, progress, the busy flag and the waiting
// cursor go to `host` (null: a quiet run, as for RunOperation).
TGeometryOutcome RotateCommand(TImageDocument* document, int code, TOperationHost* host = nullptr,
                               TProgramConfiguration& config = ProgramConfig);
// The result keeps the picture's resolution. Sizes below 1 are refused
// without a message (the size dialog never hands them over).
TGeometryOutcome ResizeCommand(TImageDocument* document, std::int32_t width, std::int32_t height,
                               TOperationHost* host = nullptr,
                               TProgramConfiguration& config = ProgramConfig);
// Cuts out the document's cut rectangle (the part of it inside the
// picture); an empty one shows "No cut rectangle selected". On success the
// cut rectangle is cleared.
TGeometryOutcome CutCommand(TImageDocument* document, TOperationHost* host = nullptr,
                            TProgramConfiguration& config = ProgramConfig);

// Where results go: the main window's new-window numbering, a new image
// window that takes over the picture, and the source window taking a new
// picture. Without ReplaceImage the document itself takes it (tools and
// tests without windows).
struct TResultWindows {
  std::function<std::string()> NextNewWindowName;
  std::function<void(TDibImage image, const std::string& name, TRGBPixel whitePoint,
                     TRGBPixel blackPoint)>
      CreateImageWindow;
  std::function<void(TDibImage image, const std::string& name)> ReplaceImage;
};

// The common ending of rotation, resizing and cutting: nothing after a
// failure; with NewWindow a new window named by the next "New %d" with the
// source's points; otherwise the source document loses its regions, areas
// and cut rectangle and takes the picture under the next "New %d" name, not
// saved. The outcome's picture is handed over in both cases.
void PlaceResult(TImageDocument& document, TGeometryOutcome& outcome,
                 const TResultWindows& windows);

// The document's picture takes `image` and `name`, as a result not saved.
void ReplaceDocumentImage(TImageDocument& document, TDibImage image, const std::string& name);

// Dots per inch shown for a resolution in pixels per metre, and pixels per
// metre stored for dots per inch entered (both rounded, halves to even;
// results beyond int32 are clamped).
std::int32_t PelsPerMeterToDpi(std::int32_t pelsPerMeter);
std::int32_t DpiToPelsPerMeter(std::int32_t dpi);

// The picture's resolution as dots per inch (0 x 0 without a picture).
void ImageResolutionDpi(const TImageDocument& document, std::int32_t& x, std::int32_t& y);
// Rewrites the two resolution fields of the picture's header; the pixels
// and the Saved state stay as they are. False without a picture.
bool SetImageResolutionDpi(TImageDocument* document, std::int32_t x, std::int32_t y);

}  // namespace velmora
