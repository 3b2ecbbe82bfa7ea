#pragma once
// Turning a picture upright as the camera's orientation says.

#include "imaging/DibImage.h"

namespace velmora {

// Replaces `image` by the picture a viewer shows for camera orientation
// `orientation` (EXIF values: 2 mirrored, 3 turned half round, 4 flipped,
// 5 to 8 turned a quarter with or without mirroring; 1 and unknown values
// leave it as it is). The resolution axes follow the pixel axes. False
// (image unchanged) when memory for the turned picture is short.
bool TurnUpright(TDibImage& image, int orientation);

}  // namespace velmora
