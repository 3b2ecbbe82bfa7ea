#pragma once
// Shape changes of a picture: quarter-turn rotation, nearest-neighbour
// resizing, cutting out a rectangle and the thumbnail layout.
//
// Rotation, resizing and cutting build a new picture and leave the source
// alone; they copy 3 bytes per pixel for 24-bit and 1 byte for 8-bit
// pictures (the colour table comes with the header) and leave the pixels of
// other depths unwritten.

#include <cstdint>

#include "imaging/DibImage.h"
#include "imaging/Procs.h"

namespace velmora {

enum TGeometryResult : int { kGeometryDone = 0, kGeometryOutOfMemory = -1, kGeometryCancelled = -2 };

enum TRotation : int { kRotate90 = 0, kRotate180 = 1, kRotate270 = 2 };  // clockwise

enum TThumbnailAlign : int { kAlignStart = 0, kAlignEnd = 1, kAlignCentre = 2 };

// Result codes: 0 with `dest` a new picture owned by the caller; -1 when
// it could not be created (dest empty); -2 when the callback cancelled
// (dest freed). Progress after every row.
int RotateImage(const TDibImage& source, TDibImage& dest, int code,
                const TProgressCallback& progress);
int ResizeImage(const TDibImage& source, int width, int height, TDibImage& dest,
                const TProgressCallback& progress);
// rect: normalised, non-empty, inside the picture.
int CutImage(const TDibImage& source, const TRect& rect, TDibImage& dest,
             const TProgressCallback& progress);

// Where a picture of imageWidth x imageHeight is drawn in a bitmap of
// width x height: the whole bitmap, or the largest proportional size
// aligned by the two alignment codes.
TRect ThumbnailRect(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t width,
                    std::int32_t height, bool keepProportions, int hAlign, int vAlign);

// The thumbnail content: the picture resized to the drawn rectangle
// (returned in `drawn`, relative to the bitmap). -1 when the resize failed.
int MakeThumbnailImage(const TDibImage& source, std::int32_t width, std::int32_t height,
                       bool keepProportions, int hAlign, int vAlign, TDibImage& resized,
                       TRect& drawn);

}  // namespace velmora
