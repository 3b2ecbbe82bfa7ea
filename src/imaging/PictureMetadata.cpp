#include "imaging/PictureMetadata.h"

#include <exiv2/exiv2.hpp>

#include <array>
#include <cstring>
#include <mutex>

namespace velmora {
namespace {

// Far beyond any metadata block a photograph carries; larger ones are
// dropped rather than copied around.
constexpr std::size_t kMaxBlockBytes = std::size_t{16} << 20;
constexpr std::size_t kIccHeaderBytes = 128;
constexpr int kResolutionUnitCentimeter = 3;

// Tags of the first directory that describe how a file stores its pixels
// (and the blocks this record keeps apart): they belong to the file being
// written, never to the metadata carried over.
constexpr std::array<std::uint16_t, 37> kStorageTags = {
    0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109,
    0x010A, 0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x0120, 0x0121,
    0x013D, 0x0140, 0x0142, 0x0143, 0x0144, 0x0145, 0x014A, 0x0152, 0x0153, 0x0201,
    0x0202, 0x0211, 0x0212, 0x0214, 0x02BC, 0x83BB, 0x8773};

void PrepareExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
  });
}

bool IsStorageTag(const Exiv2::Exifdatum& datum) {
  if (datum.groupName() != "Image") return false;
  for (std::uint16_t tag : kStorageTags)
    if (datum.tag() == tag) return true;
  return false;
}

bool IsOtherPicture(const Exiv2::Exifdatum& datum) {
  const std::string group = datum.groupName();
  return group.rfind("SubImage", 0) == 0 || (group.rfind("Image", 0) == 0 && group != "Image") ||
         group.rfind("SubThumb", 0) == 0 || group == "Thumbnail";
}

// Leaves only what describes the photograph: no thumbnail, no other
// pictures of the file, no storage tags.
void KeepPhotographTags(Exiv2::ExifData& exif) {
  Exiv2::ExifThumb(exif).erase();
  for (auto it = exif.begin(); it != exif.end();)
    it = IsStorageTag(*it) || IsOtherPicture(*it) ? exif.erase(it) : std::next(it);
}

int OrientationOf(const Exiv2::ExifData& exif) {
  const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  if (it == exif.end() || it->count() < 1) return kOrientationUpright;
  const long value = it->toLong(0);
  return value >= 1 && value <= 8 ? static_cast<int>(value) : kOrientationUpright;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A profile is kept only when its header states exactly its own size and
// carries the profile signature.
bool IsCredibleProfile(const std::uint8_t* data, std::size_t size) {
  return size >= kIccHeaderBytes && size <= kMaxBlockBytes && BigEndian32(data) == size &&
         std::memcmp(data + 36, "acsp", 4) == 0;
}

// Runs the work on one part (EXIF, XMP, IPTC or profile); a part that the
// library cannot read or write is left out and the others go on.
template <typename Work>
void TryPart(Work work) {
  try {
    work();
  } catch (...) {
  }
}

int ReadFromImage(Exiv2::Image& image, TPictureMetadata& metadata) {
  image.readMetadata();
  int orientation = kOrientationUpright;
  TryPart([&] {
    Exiv2::ExifData exif = image.exifData();
    orientation = OrientationOf(exif);
    KeepPhotographTags(exif);
    if (exif.empty()) return;
    Exiv2::ByteOrder order = image.byteOrder();
    if (order == Exiv2::invalidByteOrder) order = Exiv2::littleEndian;
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, exif);
    if (blob.size() <= kMaxBlockBytes) metadata.Exif.assign(blob.begin(), blob.end());
  });
  TryPart([&] {
    const std::string& packet = image.xmpPacket();
    Exiv2::XmpData xmp;
    if (packet.empty() || packet.size() > kMaxBlockBytes) return;
    if (Exiv2::XmpParser::decode(xmp, packet) == 0 && !xmp.empty()) metadata.Xmp = packet;
  });
  TryPart([&] {
    if (image.iptcData().empty()) return;
    const Exiv2::DataBuf buffer = Exiv2::IptcParser::encode(image.iptcData());
    if (buffer.size_ > 0 && static_cast<std::size_t>(buffer.size_) <= kMaxBlockBytes)
      metadata.Iptc.assign(buffer.pData_, buffer.pData_ + buffer.size_);
  });
  TryPart([&] {
    if (!image.iccProfileDefined()) return;
    const Exiv2::DataBuf* profile = image.iccProfile();
    if (profile->size_ <= 0) return;
    const auto size = static_cast<std::size_t>(profile->size_);
    if (IsCredibleProfile(profile->pData_, size))
      metadata.Icc.assign(profile->pData_, profile->pData_ + size);
  });
  return orientation;
}

template <typename Open>
int ReadWith(Open open, TPictureMetadata& metadata) {
  metadata = TPictureMetadata{};
  PrepareExiv2();
  try {
    auto image = open();
    if (image.get()) return ReadFromImage(*image, metadata);
  } catch (...) {
    // No readable metadata: the picture opens without it.
  }
  metadata = TPictureMetadata{};
  return kOrientationUpright;
}

Exiv2::URational PerCentimeter(std::int32_t pelsPerMeter) {
  return {static_cast<std::uint32_t>(pelsPerMeter > 0 ? pelsPerMeter : 0), 100};
}

void DescribePixels(Exiv2::ExifData& exif, const TBitmapInfoHeader& header) {
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(kOrientationUpright);
  exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(header.biWidth);
  exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(header.biHeight);
  if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0) {
    exif["Exif.Image.XResolution"] = PerCentimeter(header.biXPelsPerMeter);
    exif["Exif.Image.YResolution"] = PerCentimeter(header.biYPelsPerMeter);
    exif["Exif.Image.ResolutionUnit"] = static_cast<std::uint16_t>(kResolutionUnitCentimeter);
  }
}

// XMP repeats some EXIF fields; those present are brought up to date, and
// the storage fields of another file are dropped.
void DescribePixels(Exiv2::XmpData& xmp, const TBitmapInfoHeader& header) {
  auto update = [&xmp](const char* key, const std::string& value) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it != xmp.end()) it->setValue(value);
  };
  update("Xmp.tiff.Orientation", std::to_string(kOrientationUpright));
  update("Xmp.exif.PixelXDimension", std::to_string(header.biWidth));
  update("Xmp.exif.PixelYDimension", std::to_string(header.biHeight));
  if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0) {
    update("Xmp.tiff.XResolution", std::to_string(header.biXPelsPerMeter) + "/100");
    update("Xmp.tiff.YResolution", std::to_string(header.biYPelsPerMeter) + "/100");
    update("Xmp.tiff.ResolutionUnit", std::to_string(kResolutionUnitCentimeter));
  }
  for (const char* key : {"Xmp.tiff.ImageWidth", "Xmp.tiff.ImageLength", "Xmp.tiff.BitsPerSample",
                          "Xmp.tiff.Compression", "Xmp.tiff.PhotometricInterpretation",
                          "Xmp.tiff.SamplesPerPixel", "Xmp.tiff.PlanarConfiguration"}) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it != xmp.end()) xmp.erase(it);
  }
}

void ApplyExif(Exiv2::Image& image, const TPictureMetadata& metadata,
               const TBitmapInfoHeader& header) {
  Exiv2::ExifData exif;
  if (!metadata.Exif.empty())
    Exiv2::ExifParser::decode(exif, metadata.Exif.data(),
                              static_cast<std::uint32_t>(metadata.Exif.size()));
  KeepPhotographTags(exif);
  if (!exif.empty()) DescribePixels(exif, header);
  image.setExifData(exif);
}

void ApplyXmp(Exiv2::Image& image, const TPictureMetadata& metadata,
              const TBitmapInfoHeader& header) {
  Exiv2::XmpData xmp;
  if (!metadata.Xmp.empty() && Exiv2::XmpParser::decode(xmp, metadata.Xmp) != 0) xmp.clear();
  DescribePixels(xmp, header);
  image.setXmpData(xmp);
  image.writeXmpFromPacket(false);
}

void ApplyIptc(Exiv2::Image& image, const TPictureMetadata& metadata) {
  Exiv2::IptcData iptc;
  if (!metadata.Iptc.empty() &&
      Exiv2::IptcParser::decode(iptc, metadata.Iptc.data(),
                                static_cast<std::uint32_t>(metadata.Iptc.size())) != 0)
    iptc.clear();
  image.setIptcData(iptc);
}

void ApplyIcc(Exiv2::Image& image, const TPictureMetadata& metadata) {
  if (!IsCredibleProfile(metadata.Icc.data(), metadata.Icc.size())) return;
  Exiv2::DataBuf profile(metadata.Icc.data(), static_cast<long>(metadata.Icc.size()));
  image.setIccProfile(profile, true);
}

// Each part goes in alone, so that one that the library refuses leaves the
// others in place.
void ApplyParts(Exiv2::Image& image, const TPictureMetadata& metadata,
                const TBitmapInfoHeader& header, bool withExif) {
  image.readMetadata();
  image.clearMetadata();
  if (withExif) TryPart([&] { ApplyExif(image, metadata, header); });
  TryPart([&] { ApplyXmp(image, metadata, header); });
  TryPart([&] { ApplyIptc(image, metadata); });
  TryPart([&] { ApplyIcc(image, metadata); });
  image.writeMetadata();
}

// EXIF that the file's format cannot hold makes the library refuse the
// whole write; the picture then goes without EXIF rather than not at all.
void ApplyAll(Exiv2::Image& image, const TPictureMetadata& metadata,
              const TBitmapInfoHeader& header) {
  try {
    ApplyParts(image, metadata, header, true);
  } catch (...) {
    ApplyParts(image, metadata, header, false);
  }
}

}  // namespace

int ReadPictureMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata) {
  return ReadWith([&] { return Exiv2::ImageFactory::open(fileName.string(), false); }, metadata);
}

int ReadPictureMetadata(const std::uint8_t* data, std::size_t size, TPictureMetadata& metadata) {
  if (!data || size == 0 || size > kMaxBlockBytes * 4) {
    metadata = TPictureMetadata{};
    return kOrientationUpright;
  }
  return ReadWith([&] { return Exiv2::ImageFactory::open(data, static_cast<long>(size)); },
                  metadata);
}

bool WritePictureMetadata(const std::filesystem::path& fileName, const TPictureMetadata& metadata,
                          const TBitmapInfoHeader& header) {
  PrepareExiv2();
  try {
    auto image = Exiv2::ImageFactory::open(fileName.string(), false);
    if (!image.get()) return false;
    ApplyAll(*image, metadata, header);
    return true;
  } catch (...) {
    return false;
  }
}

bool WritePictureMetadata(std::vector<std::uint8_t>& file, const TPictureMetadata& metadata,
                          const TBitmapInfoHeader& header) {
  PrepareExiv2();
  try {
    auto image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
    if (!image.get()) return false;
    ApplyAll(*image, metadata, header);
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf result = io.read(static_cast<long>(io.size()));
    file.assign(result.pData_, result.pData_ + result.size_);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace velmora
