/*
 * Cuts an EXIF record down to the entries that describe the photograph, and reads a few values
 * from it. KeepPhotographEntries first erases the thumbnail, then walks every entry and drops it
 * when it is a storage tag of IFD0, belongs to the group of another picture, or fails MakeValid.
 * MakeValid checks an entry's type and count against Exiv2's table of standard tags, and for a
 * type mismatch tries Retype, which rewrites the value through raw bytes or through the text that
 * ValuesAs builds. ExifOrientation and ExifResolution read IFD0 values and fall back to a default
 * for anything missing or out of range.
 */
#include "imaging/ExifEntries.h"

#include <array>
#include <limits>
#include <string>

namespace velmora {
namespace {

// Tags of the first directory that describe how a file stores its pixels
// (codecs' tables and options included), the blocks and the resolution the
// metadata record keeps apart, other pictures of the file (Photoshop's
// resources and layers) and the place of a page among others: they belong
// to the file being written, never to the metadata carried over.
constexpr std::array<std::uint16_t, 77> kStorageTags = {
    0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
    0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011A, 0x011B, 0x011C, 0x0120, 0x0121,
    0x0122, 0x0123, 0x0124, 0x0125, 0x0128, 0x0129, 0x013D, 0x0140, 0x0142, 0x0143, 0x0144,
    0x0145, 0x0146, 0x0147, 0x0148, 0x014A, 0x014C, 0x014D, 0x014E, 0x0150, 0x0152, 0x0153,
    0x0154, 0x0155, 0x0156, 0x015A, 0x015B, 0x015F, 0x0190, 0x0191, 0x0192, 0x0193, 0x0194,
    0x0195, 0x01B1, 0x01B2, 0x01B3, 0x0200, 0x0201, 0x0202, 0x0203, 0x0205, 0x0206, 0x0207,
    0x0208, 0x0209, 0x0211, 0x0212, 0x0214, 0x022F, 0x02BC, 0x83BB, 0x8649, 0x8773, 0x935C};

// Only entries of the "Image" group (IFD0) are tested, so the same tag number in Photo or GPSInfo
// is kept. The table is searched in order, one entry at a time.
bool IsStorageTag(const Exiv2::Exifdatum& datum) {
  if (datum.groupName() != "Image") return false;
  for (std::uint16_t tag : kStorageTags)
    if (datum.tag() == tag) return true;
  return false;
}

// rfind(prefix, 0) == 0 tests whether the group name starts with the prefix. Any group name that
// begins with "Image" and is longer is dropped, while IFD0's own "Image" group passes this test.
bool IsOtherPicture(const Exiv2::Exifdatum& datum) {
  const std::string group = datum.groupName();
  return group.rfind("SubImage", 0) == 0 || (group.rfind("Image", 0) == 0 && group != "Image") ||
         group.rfind("SubThumb", 0) == 0 || group == "Thumbnail";
}

// Relies on the TIFF types being numbered consecutively in Exiv2::TypeId, from unsignedByte
// through tiffDouble.
bool IsTiffType(Exiv2::TypeId type) {
  return type >= Exiv2::unsignedByte && type <= Exiv2::tiffDouble;
}

// These are the types stored one byte per value, so Retype can move the raw bytes between them
// unchanged.
bool IsByteType(Exiv2::TypeId type) {
  return type == Exiv2::unsignedByte || type == Exiv2::asciiString || type == Exiv2::signedByte ||
         type == Exiv2::undefined;
}

// Rationals and floating-point types are left out. ValuesAs uses this test for both the source
// type and the target type.
bool IsIntegerType(Exiv2::TypeId type) {
  return type == Exiv2::unsignedByte || type == Exiv2::unsignedShort ||
         type == Exiv2::unsignedLong || type == Exiv2::signedByte || type == Exiv2::signedShort ||
         type == Exiv2::signedLong;
}

bool IsRationalType(Exiv2::TypeId type) {
  return type == Exiv2::unsignedRational || type == Exiv2::signedRational;
}

// For example, 300 fails unsignedByte but passes unsignedShort. Any type not listed here is out of
// range.
bool InRange(long value, Exiv2::TypeId type) {
  switch (type) {
    case Exiv2::unsignedByte:
      return value >= 0 && value <= 0xFF;
    case Exiv2::unsignedShort:
      return value >= 0 && value <= 0xFFFF;
    case Exiv2::unsignedLong:
      return value >= 0 && value <= 0xFFFFFFFFL;
    case Exiv2::signedByte:
      return value >= -128 && value <= 127;
    case Exiv2::signedShort:
      return value >= -32768 && value <= 32767;
    case Exiv2::signedLong:
      return value >= std::numeric_limits<std::int32_t>::min() &&
             value <= std::numeric_limits<std::int32_t>::max();
    default:
      return false;
  }
}

// Searches Exiv2's static list for the group, which ends at a tag_ of 0xFFFF. Null for other
// groups and for unlisted tags, and MakeValid then keeps the entry as it is.
const Exiv2::TagInfo* StandardTag(const Exiv2::Exifdatum& datum) {
  const std::string group = datum.groupName();
  if (group != "Image" && group != "Photo" && group != "GPSInfo" && group != "Iop") return nullptr;
  for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList(group); info && info->tag_ != 0xFFFF;
       ++info)
    if (info->tag_ == datum.tag()) return info;
  return nullptr;
}

// The values of `datum` as text that a value of `type` reads back
// unchanged; empty when they do not fit it.
std::string ValuesAs(const Exiv2::Exifdatum& datum, Exiv2::TypeId type) {
  // Values are joined with spaces, so a three-value entry reads back as "1 2 3" through
  // Value::read(string). Any pair of types not handled below returns empty, and so does an entry
  // with no values, which MakeValid has already removed.
  const Exiv2::TypeId from = datum.typeId();
  std::string text;
  for (long i = 0; i < datum.count(); ++i) {
    if (!text.empty()) text += ' ';
    if (IsIntegerType(from) && IsIntegerType(type)) {
      const long value = datum.toLong(i);
      if (!InRange(value, type)) return {};
      text += std::to_string(value);
    } else if (IsIntegerType(from) && IsRationalType(type)) {
      // An integer becomes a rational over 1 (72 gives "72/1"). Its range is checked against the
      // 32-bit type that matches the rational's sign.
      const long value = datum.toLong(i);
      if (!InRange(value,
                   type == Exiv2::unsignedRational ? Exiv2::unsignedLong : Exiv2::signedLong))
        return {};
      text += std::to_string(value) + "/1";
    } else if (IsRationalType(from) && IsRationalType(type)) {
      const Exiv2::Rational value = datum.toRational(i);
      // An unsigned rational cannot hold a negative numerator or a denominator of zero or less, so
      // such a value makes the whole entry fail.
      if (type == Exiv2::unsignedRational && (value.first < 0 || value.second <= 0)) return {};
      text += std::to_string(value.first) + "/" + std::to_string(value.second);
    } else {
      return {};
    }
  }
  return text;
}

// Rewrites the entry in `type`; false when its values do not fit.
bool Retype(Exiv2::Exifdatum& datum, Exiv2::TypeId type) {
  // The datum is only changed by setValue after the new value has read back without error. On any
  // failure the entry stays as it was, and MakeValid's false return gets it erased.
  Exiv2::Value::AutoPtr value = Exiv2::Value::create(type);
  if (IsByteType(datum.typeId()) && IsByteType(type)) {
    // Byte types are copied out raw and read back with the same byte order, so the bytes stay
    // exactly the same, for example from asciiString to undefined.
    Exiv2::DataBuf bytes(datum.size());
    datum.copy(bytes.pData_, Exiv2::littleEndian);
    if (value->read(bytes.pData_, bytes.size_, Exiv2::littleEndian) != 0) return false;
  } else {
    const std::string text = ValuesAs(datum, type);
    if (text.empty() || value->read(text) != 0) return false;
  }
  datum.setValue(value.get());
  return true;
}

// False when the entry must go.
bool MakeValid(Exiv2::Exifdatum& datum) {
  // Entries with no TIFF type or with no values always go. Unknown tags, and those whose standard
  // type is not a TIFF type, stay unchanged.
  if (!IsTiffType(datum.typeId()) || datum.count() < 1) return false;
  const Exiv2::TagInfo* standard = StandardTag(datum);
  if (!standard || !IsTiffType(standard->typeId_)) return true;
  // A tag with a fixed count (count_ > 0) must match that count exactly. ASCII is exempt because
  // its count is the length of the string.
  if (standard->count_ > 0 && standard->typeId_ != Exiv2::asciiString &&
      datum.count() != standard->count_)
    return false;
  return datum.typeId() == standard->typeId_ || Retype(datum, standard->typeId_);
}

}  // namespace

void KeepPhotographEntries(Exiv2::ExifData& exif) {
  // The thumbnail is erased through ExifThumb before the loop, so it does not rely on the filters
  // below.
  Exiv2::ExifThumb(exif).erase();
  for (auto it = exif.begin(); it != exif.end();) {
    // The tests short-circuit, so MakeValid, which may rewrite the entry, runs only on entries
    // that the first two tests keep.
    const bool keep = !IsStorageTag(*it) && !IsOtherPicture(*it) && MakeValid(*it);
    // erase returns the iterator after the removed entry, so no entry is skipped.
    it = keep ? std::next(it) : exif.erase(it);
  }
}

int ExifOrientation(const Exiv2::ExifData& exif) {
  const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  // Only the first value is read, and it must be of an integer type. Anything else gives 1, the
  // upright orientation.
  if (it == exif.end() || it->count() < 1 || !IsIntegerType(it->typeId())) return 1;
  const long value = it->toLong(0);
  return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

TStatedResolution ExifResolution(const Exiv2::ExifData& exif) {
  const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
  const auto y = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
  const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
  // Both X and Y must be rationals with at least one value each, or the result is the default {}.
  if (x == exif.end() || y == exif.end() || !IsRationalType(x->typeId()) ||
      !IsRationalType(y->typeId()) || x->count() < 1 || y->count() < 1)
    return {};
  // Inches when the unit is not given, as TIFF defines it.
  const long unitValue = unit == exif.end() || unit->count() < 1 ? 2 : unit->toLong(0);
  // Only 2 and 3 are accepted, the units the header names as inches and centimetres. Any other
  // unit gives {}.
  if (unitValue != 2 && unitValue != 3) return {};
  const auto rational = [](const Exiv2::Exifdatum& datum) {
    const Exiv2::Rational value = datum.toRational(0);
    // A numerator or denominator of zero or less becomes 0/1 before it is passed to
    // MakeStatedResolution.
    if (value.first <= 0 || value.second <= 0) return TRational{0, 1};
    return TRational{static_cast<std::uint32_t>(value.first),
                     static_cast<std::uint32_t>(value.second)};
  };
  return MakeStatedResolution(static_cast<TResolutionUnit>(unitValue), rational(*x), rational(*y));
}

bool HasExifThumbnail(const Exiv2::ExifData& exif) {
  // A JPEG thumbnail, as cameras write it (the second directory of a TIFF
  // file is its next page, not a thumbnail).
  return exif.findKey(Exiv2::ExifKey("Exif.Thumbnail.JPEGInterchangeFormat")) != exif.end();
}

void EraseExif(Exiv2::ExifData& exif, const char* key) {
  // findKey finds only the first entry with the key, so a duplicate entry would stay.
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it != exif.end()) exif.erase(it);
}

}  // namespace velmora
