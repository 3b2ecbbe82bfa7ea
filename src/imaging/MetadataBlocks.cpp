/*
 * Builds the metadata blocks a writer embeds when a picture is saved. The resolution and a single
 * save time are worked out first. EXIF and XMP are then prepared, each guarded on its own, so a
 * library failure leaves that block empty while the other is still made. IPTC and the ICC profile
 * are copied as they were read. EXIF is decoded, trimmed, rewritten for the saved pixels and the
 * target format, and encoded again; XMP fields are only updated where they exist.
 */
#include "imaging/MetadataBlocks.h"

#include <cstdlib>
#include <ctime>
#include <exiv2/exiv2.hpp>

#include "imaging/ExifEntries.h"
#include "imaging/ExifThumbnail.h"
#include "imaging/MetadataParts.h"
#include "imaging/XmpPackets.h"

namespace velmora {
namespace {

// The largest EXIF block one JPEG segment holds.
constexpr std::size_t kMaxJpegExifBytes = 65527;

Exiv2::URational Unsigned(TRational value) { return {value.Numerator, value.Denominator}; }

bool HasGroup(const Exiv2::ExifData& exif, const char* group) {
  for (const Exiv2::Exifdatum& datum : exif)
    if (datum.groupName() == group) return true;
  return false;
}

void EraseGroup(Exiv2::ExifData& exif, const char* group) {
  for (auto it = exif.begin(); it != exif.end();)
    it = it->groupName() == group ? exif.erase(it) : std::next(it);
}

// The fields that describe the saved pixels, and those the target format
// requires or forbids.
void DescribePixels(Exiv2::ExifData& exif, const TBitmapInfoHeader& header,
                    const TStatedResolution& resolution, TMetadataTarget target) {
  // Orientation is always written as upright, and resolution only when it is known. With an
  // unknown resolution, any tags the source had are left unchanged.
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(kOrientationUpright);
  if (resolution.Known()) {
    exif["Exif.Image.XResolution"] = Unsigned(resolution.X);
    exif["Exif.Image.YResolution"] = Unsigned(resolution.Y);
    exif["Exif.Image.ResolutionUnit"] = static_cast<std::uint16_t>(resolution.Unit);
  }
  if (target == TMetadataTarget::Tiff) {
    // A TIFF file's own tags say this; EXIF must not.
    for (const char* key :
         {"Exif.Image.YCbCrPositioning", "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension",
          "Exif.Photo.ComponentsConfiguration", "Exif.Photo.CompressedBitsPerPixel"})
      EraseExif(exif, key);
    EraseGroup(exif, "Iop");
    return;
  }
  // The program's JPEG files have centred chroma.
  if (target == TMetadataTarget::Jpeg)
    exif["Exif.Image.YCbCrPositioning"] = static_cast<std::uint16_t>(1);
  // Pixel dimensions are set only when a Photo group already exists, so an EXIF block without one
  // does not gain it.
  if (!HasGroup(exif, "Photo")) return;
  exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(header.biWidth);
  exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(header.biHeight);
  if (target != TMetadataTarget::Jpeg) return;
  if (exif.findKey(Exiv2::ExifKey("Exif.Photo.ComponentsConfiguration")) == exif.end()) {
    Exiv2::DataValue components(Exiv2::undefined);
    components.read("1 2 3 0");  // Y, Cb, Cr
    exif.add(Exiv2::ExifKey("Exif.Photo.ComponentsConfiguration"), &components);
  }
}

// The editor's name and the time of saving; the camera's own times stay.
void MarkEditor(Exiv2::ExifData& exif, const TSaveTime& time) {
  exif["Exif.Image.Software"] = std::string(kSoftwareName);
  exif["Exif.Image.DateTime"] = time.Exif;
  const auto offset = exif.findKey(Exiv2::ExifKey("Exif.Photo.OffsetTime"));
  // OffsetTime is rewritten only when present. SubSecTime is removed because the new DateTime
  // holds whole seconds only.
  if (offset != exif.end()) offset->setValue(time.Offset);
  EraseExif(exif, "Exif.Photo.SubSecTime");
}

Exiv2::Blob Encoded(Exiv2::ByteOrder order, const Exiv2::ExifData& exif) {
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, order, exif);
  return blob;
}

std::vector<std::uint8_t> PrepareExif(const TPictureMetadata& metadata, const TDibImage& picture,
                                      TMetadataTarget target, const TStatedResolution& resolution,
                                      const TSaveTime& time) {
  if (metadata.Exif.empty()) return {};
  Exiv2::ExifData exif;
  Exiv2::ByteOrder order = Exiv2::ExifParser::decode(
      exif, metadata.Exif.data(), static_cast<std::uint32_t>(metadata.Exif.size()));
  // If the byte order cannot be told, the block is encoded little-endian; a block that gave no
  // entries ends empty at the next check.
  if (order == Exiv2::invalidByteOrder) order = Exiv2::littleEndian;
  KeepPhotographEntries(exif);
  if (exif.empty()) return {};
  DescribePixels(exif, *picture.Header, resolution, target);
  MarkEditor(exif, time);
  Exiv2::Blob blob = Encoded(order, exif);
  // The thumbnail is added only for JPEG, and only when the source had one. The encoding with it
  // replaces the first only if it still fits a segment, so an oversized thumbnail costs the
  // thumbnail and not the EXIF.
  if (target == TMetadataTarget::Jpeg && metadata.HadThumbnail) {
    const std::vector<std::uint8_t> thumbnail = MakeExifThumbnail(picture);
    if (!thumbnail.empty()) {
      Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()),
                                              {72, 1}, {72, 1}, 2);
      Exiv2::Blob withThumbnail = Encoded(order, exif);
      if (withThumbnail.size() <= kMaxJpegExifBytes) blob = std::move(withThumbnail);
    }
  }
  // Other targets have no size limit here. For JPEG, an EXIF still too large without a thumbnail
  // is left out entirely.
  if (target == TMetadataTarget::Jpeg && blob.size() > kMaxJpegExifBytes) return {};
  return {blob.begin(), blob.end()};
}

// XMP repeats some EXIF fields; those present are brought up to date, and
// the storage fields of another file are dropped.
void DescribePixels(Exiv2::XmpData& xmp, const TBitmapInfoHeader& header,
                    const TStatedResolution& resolution, const TSaveTime& time) {
  auto update = [&xmp](const char* key, const std::string& value) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it != xmp.end()) it->setValue(value);
  };
  const auto rational = [](TRational r) {
    return std::to_string(r.Numerator) + "/" + std::to_string(r.Denominator);
  };
  update("Xmp.tiff.Orientation", std::to_string(kOrientationUpright));
  update("Xmp.exif.PixelXDimension", std::to_string(header.biWidth));
  update("Xmp.exif.PixelYDimension", std::to_string(header.biHeight));
  if (resolution.Known()) {
    update("Xmp.tiff.XResolution", rational(resolution.X));
    update("Xmp.tiff.YResolution", rational(resolution.Y));
    update("Xmp.tiff.ResolutionUnit", std::to_string(static_cast<int>(resolution.Unit)));
  }
  update("Xmp.xmp.ModifyDate", time.Xmp);
  update("Xmp.xmp.MetadataDate", time.Xmp);
  for (const char* key : {"Xmp.tiff.ImageWidth", "Xmp.tiff.ImageLength", "Xmp.tiff.BitsPerSample",
                          "Xmp.tiff.Compression", "Xmp.tiff.PhotometricInterpretation",
                          "Xmp.tiff.SamplesPerPixel", "Xmp.tiff.PlanarConfiguration"}) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it != xmp.end()) xmp.erase(it);
  }
}

void PrepareXmp(const TPictureMetadata& metadata, const TBitmapInfoHeader& header,
                TMetadataTarget target, const TSaveTime& time, TMetadataBlocks& blocks) {
  Exiv2::XmpData standard, extension;
  // A standard packet that fails to decode drops all XMP, extension included; a failing extension
  // is only cleared.
  if (metadata.Xmp.empty() || Exiv2::XmpParser::decode(standard, metadata.Xmp) != 0) return;
  if (!metadata.ExtendedXmp.empty() &&
      Exiv2::XmpParser::decode(extension, metadata.ExtendedXmp) != 0)
    extension.clear();
  DescribePixels(standard, header, blocks.Resolution, time);
  // An extension that was absent or failed to decode is empty here, so this call changes nothing.
  DescribePixels(extension, header, blocks.Resolution, time);
  // Other formats hold a single packet, so the two are merged; JPEG splits them again to fit its
  // segments.
  if (target != TMetadataTarget::Jpeg) {
    blocks.Xmp = MergedXmpPacket(standard, extension);
    return;
  }
  TXmpPackets packets = SplitXmpForJpeg(standard, extension);
  blocks.Xmp = std::move(packets.Standard);
  blocks.ExtendedXmp = std::move(packets.Extended);
  blocks.ExtendedXmpGuid = std::move(packets.Guid);
}

std::string Formatted(const char* format, const std::tm& when) {
  char text[40];
  // strftime returns 0 when the text does not fit the 40 bytes, which gives an empty string.
  return std::strftime(text, sizeof text, format, &when) > 0 ? text : "";
}

// SOURCE_DATE_EPOCH as whole seconds since 1970, when set and valid.
bool SourceDateEpoch(std::time_t& seconds) {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (!text || !*text) return false;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  // The number must run to the end of the text; trailing characters or a negative value make the
  // variable ignored.
  if (*end != '\0' || value < 0) return false;
  seconds = static_cast<std::time_t>(value);
  return true;
}

}  // namespace

TSaveTime CurrentSaveTime() {
  std::time_t seconds = 0;
  std::tm when{};
  long offset = 0;
  // SOURCE_DATE_EPOCH time is UTC, so the offset stays zero and the zone reads "+00:00".
  if (SourceDateEpoch(seconds)) {
    gmtime_r(&seconds, &when);
  } else {
    seconds = std::time(nullptr);
    localtime_r(&seconds, &when);
    offset = when.tm_gmtoff;
  }
  char zone[8];
  // For example, an offset of -19800 seconds gives 330 minutes and the zone "-05:30". The % 100
  // keeps the hours to two digits.
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60 % 100,
                minutes % 60);
  return {Formatted("%Y:%m:%d %H:%M:%S", when), zone, Formatted("%Y-%m-%dT%H:%M:%S", when) + zone};
}

TMetadataBlocks PrepareMetadataBlocks(const TPictureMetadata& metadata, const TDibImage& picture,
                                      TMetadataTarget target) {
  PrepareMetadataLibrary();
  TMetadataBlocks blocks;
  // Without a header there are no pixel dimensions, so nothing is carried.
  if (!picture.Header) return blocks;
  // Resolution is settled first because both EXIF and XMP preparation read blocks.Resolution. One
  // save time is shared so the EXIF and XMP times agree.
  blocks.Resolution = ResolutionToWrite(metadata.Resolution, *picture.Header);
  const TSaveTime time = CurrentSaveTime();
  TryMetadataPart(
      [&] { blocks.Exif = PrepareExif(metadata, picture, target, blocks.Resolution, time); });
  TryMetadataPart([&] { PrepareXmp(metadata, *picture.Header, target, time, blocks); });
  blocks.Iptc = metadata.Iptc;
  blocks.Icc = metadata.Icc;
  return blocks;
}

}  // namespace velmora
