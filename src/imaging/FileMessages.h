/*
 * Texts of messages and progress captions. In those with %s, FormatMessage replaces the first %s
 * with the text it is given.
 */
#pragma once
// The texts the picture readers and writers show.

namespace velmora {

inline constexpr const char* kMsgOutOfMemory = "Out of memory.";
inline constexpr const char* kMsgFileNotFound = "File %s not found.";
inline constexpr const char* kMsgFileReadError = "File %s read error";
inline constexpr const char* kMsgFileWriteError = "File %s write error";
inline constexpr const char* kMsgUnsupportedBitDepth = "Unsupported bit depth (not 24 bits).";
inline constexpr const char* kMsgCmykNotSupported = "CMYK is not supported.";
inline constexpr const char* kMsgBitmapNotDib = "Bitmap is not DIB.";
inline constexpr const char* kMsgRleNotSupported = "RLE-compression is not supported.";
inline constexpr const char* kMsgNotBitmap = "File is not Bitmap.";
inline constexpr const char* kMsgBitmapReadError = "Bitmap read error.";
// These extension lists are plain text. Nothing here derives them from the readers or writers, so
// they must be edited by hand when formats are added or removed.
inline constexpr const char* kMsgNotAPictureName =
    "File %s was not opened: Velmora reads BMP (.bmp), JPEG (.jpg, .jpeg, .jpe), TIFF "
    "(.tif, .tiff), PNG (.png), WebP (.webp), HEIF (.heic, .heif, .hif) and AVIF (.avif) files.";
inline constexpr const char* kMsgNotASaveName =
    "File %s was not saved: Velmora saves BMP (.bmp), JPEG (.jpg), TIFF (.tif), PNG (.png) and "
    "WebP (.webp) files.";
inline constexpr const char* kMsgFirstFrameOnly =
    "File %s is an animation: Velmora opened its first frame.";

// Captions given to ScopedFileProgress, which fills the %s with the file name without its folder.
inline constexpr const char* kCaptionReading = "Reading %s";
inline constexpr const char* kCaptionWriting = "Writing %s";

}  // namespace velmora
