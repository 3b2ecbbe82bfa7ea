/*
 * Wraps the BMP codec with the program's messages and accepts only 24-bit pictures. Reading probes
 * the header first, then reads the whole file. Any failure code is turned into text by
 * BmpErrorMessage and shown with ShowError. Writing shows a message built from the path and the
 * system's reason.
 */
#include "imaging/BmpPicture.h"

#include "imaging/Bmp.h"
#include "imaging/FileMessages.h"
#include "imaging/WriteFailure.h"
#include "platform/UserChannel.h"

namespace velmora {

const char* BmpErrorMessage(int code) {
  switch (code) {
    case kBmpNot24Bit:
      return kMsgUnsupportedBitDepth;
    case kBmpNotDib:
      return kMsgBitmapNotDib;
    case kBmpCompressed:
      return kMsgRleNotSupported;
    case kBmpNotBitmap:
      return kMsgNotBitmap;
    case kBmpOutOfMemory:
      return kMsgOutOfMemory;
    case kBmpOk:
      return "";
    // Every unlisted code, kBmpStreamError included, gets the generic read-error message.
    default:
      return kMsgBitmapReadError;
  }
}

bool ReadBmpPicture(const std::filesystem::path& fileName, TDibImage& image) {
  image = TDibImage{};
  TBitmapInfoHeader header;
  int code = ReadBmpHeader(fileName, header);
  // The bit depth is checked on the cheap header probe, so a non-24-bit file is never read whole.
  if (code == kBmpOk && header.biBitCount != 24) code = kBmpNot24Bit;
  if (code == kBmpOk) code = ReadBmpFile(fileName, image);
  if (code == kBmpOk) return true;
  ShowError(BmpErrorMessage(code));
  return false;
}

bool WriteBmpPicture(const std::filesystem::path& fileName, const TDibImage& image) {
  std::error_code reason;
  if (WriteBmpFile(fileName, image.Header, image.Bits, &reason) == kBmpOk) return true;
  // The reason filled in by WriteBmpFile, if any, goes into the message.
  ShowError(WriteFailureMessage(fileName, reason));
  return false;
}

}  // namespace velmora
