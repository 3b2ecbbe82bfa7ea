/*
 * Reads and writes picture metadata by checking the first bytes of a file or buffer. JPEG goes
 * through the JPEG segment reader, TIFF through the TIFF tag reader on writable bytes, and PNG and
 * WebP through Exiv2, whose EXIF, IPTC and ICC are taken out as raw parts beside its XMP packet.
 * Every reading path ends in DecodeMetadataParts. Exiv2 work runs inside Guarded, which prepares
 * the library first and turns any exception into false. Writing builds blocks with
 * PrepareMetadataBlocks for the target format and embeds them through Exiv2, or as inserted
 * segments for a JPEG held in memory.
 */
#include "imaging/PictureMetadata.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <istream>
#include <span>
#include <streambuf>

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include "imaging/JpegMetadata.h"
#include "imaging/MetadataBlocks.h"
#include "imaging/MetadataParts.h"
#include "imaging/TiffMetadata.h"

namespace velmora {
namespace {

// A file's bytes mapped privately: changes stay in this process.
class PrivateMapping {
 public:
  // On any failure (the file cannot be opened, is not a regular file, is empty, or cannot be
  // mapped) Data() stays null, and the reader then treats the file as carrying no metadata.
  explicit PrivateMapping(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      // Writable but private: pages are copy-on-write, so the TIFF reader, which takes non-const
      // bytes, can change them without touching the file.
      void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<std::uint8_t*>(data);
        size_ = static_cast<std::size_t>(info.st_size);
      }
    }
    ::close(fd);
  }
  ~PrivateMapping() {
    if (data_) ::munmap(data_, size_);
  }
  // Copying is deleted so that each mapping is unmapped by one owner only.
  PrivateMapping(const PrivateMapping&) = delete;
  PrivateMapping& operator=(const PrivateMapping&) = delete;

  std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Bytes in memory read as a stream, without a copy.
class MemoryBuffer : public std::streambuf {
 public:
  MemoryBuffer(const std::uint8_t* data, std::size_t size) {
    // Only a get area is set, for reading; the const_cast just meets setg's signature.
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }
};

bool IsJpeg(const std::uint8_t* data, std::size_t size) {
  return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool IsTiff(const std::uint8_t* data, std::size_t size) {
  // Only the byte-order mark is checked: II for little-endian, MM for big-endian.
  return size >= 4 && ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'));
}

// PNG and WebP files: their containers are taken apart by Exiv2.
bool IsPngOrWebp(const std::uint8_t* data, std::size_t size) {
  // "RIFF" admits any RIFF file; FromExiv2Container then keeps only what Exiv2 identifies as PNG
  // or WebP.
  return size >= 4 && (std::memcmp(data, "\x89PNG", 4) == 0 || std::memcmp(data, "RIFF", 4) == 0);
}

bool IsExiv2Container(const Exiv2::Image& image) {
  return image.imageType() == Exiv2::ImageType::png || image.imageType() == Exiv2::ImageType::webp;
}

// The parts of a PNG or WebP file as Exiv2 reads them, each then checked
// on its own like those of JPEG and TIFF files.
int FromExiv2Container(Exiv2::Image& image, TPictureMetadata& metadata) {
  // A file that Exiv2 opened as another type counts as one without metadata and as upright.
  if (!IsExiv2Container(image)) return kOrientationUpright;
  image.readMetadata();
  TMetadataParts parts;
  Exiv2::Blob exif;
  if (!image.exifData().empty()) {
    // EXIF is encoded little-endian into a TIFF-structured blob. The blob must outlive `parts`,
    // since the span only points into it.
    Exiv2::ExifParser::encode(exif, Exiv2::littleEndian, image.exifData());
    parts.Exif = std::span<const std::uint8_t>(exif.data(), exif.size());
  }
  parts.Xmp = image.xmpPacket();
  if (!image.iptcData().empty()) {
    const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(image.iptcData());
    // IPTC and ICC bytes are copied out, as their buffers belong to a local or to the image.
    parts.Iptc.assign(iptc.pData_, iptc.pData_ + iptc.size_);
  }
  if (image.iccProfileDefined()) {
    const Exiv2::DataBuf* icc = image.iccProfile();
    parts.Icc.assign(icc->pData_, icc->pData_ + icc->size_);
  }
  // Exiv2's parts go through the same checks as JPEG and TIFF parts, which also yield the
  // orientation.
  return DecodeMetadataParts(parts, metadata);
}

int FromJpeg(std::istream& in, TPictureMetadata& metadata) {
  TJpegMetadataSource source;
  // A JPEG whose segments cannot be read yields empty metadata and orientation 1.
  if (!ReadJpegMetadataParts(in, source)) return kOrientationUpright;
  return DecodeMetadataParts(source.Parts, metadata);
}

int FromTiff(std::uint8_t* data, std::size_t size, int page, TPictureMetadata& metadata) {
  TMetadataParts parts;
  if (!ReadTiffMetadataParts(data, size, page, parts)) return kOrientationUpright;
  return DecodeMetadataParts(parts, metadata);
}

template <typename Work>
bool Guarded(Work work) {
  // Library set-up runs before each guarded call; any exception, from Exiv2 or from allocation,
  // becomes false.
  PrepareMetadataLibrary();
  try {
    return work();
  } catch (...) {
    return false;
  }
}

// The same for the file `open` opens; a file the library cannot open or
// read counts as one without metadata.
template <typename Open>
int GuardedFromExiv2Container(Open open, TPictureMetadata& metadata) {
  // The lambda always returns true. The orientation comes out through the captured variable and
  // stays 1 when opening throws or gives no image.
  int orientation = kOrientationUpright;
  Guarded([&] {
    auto image = open();
    if (image.get()) orientation = FromExiv2Container(*image, metadata);
    return true;
  });
  return orientation;
}

}  // namespace

int ReadPictureMetadata(const std::filesystem::path& fileName, TPictureMetadata& metadata,
                        int page) {
  // Cleared first, so every early return leaves empty metadata.
  metadata = TPictureMetadata{};
  std::uint8_t magic[4] = {};
  std::ifstream in(fileName, std::ios::binary);
  // A file shorter than 4 bytes, or one that cannot be read, counts as one without metadata.
  if (!in.read(reinterpret_cast<char*>(magic), sizeof magic)) return kOrientationUpright;
  if (IsJpeg(magic, sizeof magic)) {
    // Rewound so that the JPEG reader starts at the file's first marker.
    in.seekg(0);
    return FromJpeg(in, metadata);
  }
  if (IsPngOrWebp(magic, sizeof magic))
    return GuardedFromExiv2Container(
        [&] { return Exiv2::ImageFactory::open(fileName.string(), false); }, metadata);
  if (!IsTiff(magic, sizeof magic)) return kOrientationUpright;
  // The stream is closed because the TIFF path reads the mapped bytes instead.
  in.close();
  const PrivateMapping file(fileName);
  return file.Data() ? FromTiff(file.Data(), file.Size(), page, metadata) : kOrientationUpright;
}

int ReadPictureMetadata(const std::uint8_t* data, std::size_t size, TPictureMetadata& metadata,
                        int page) {
  metadata = TPictureMetadata{};
  // A buffer over four times the largest metadata block is refused, and returns empty metadata and
  // upright.
  if (!data || size > 4 * kMaxMetadataBlockBytes) return kOrientationUpright;
  if (IsJpeg(data, size)) {
    // The stream reads the caller's bytes in place, without a copy.
    MemoryBuffer buffer(data, size);
    std::istream in(&buffer);
    return FromJpeg(in, metadata);
  }
  if (IsPngOrWebp(data, size))
    return GuardedFromExiv2Container(
        [&] { return Exiv2::ImageFactory::open(data, static_cast<long>(size)); }, metadata);
  if (!IsTiff(data, size)) return kOrientationUpright;
  // Copied because FromTiff takes writable bytes and the caller's bytes are const.
  std::vector<std::uint8_t> copy(data, data + size);
  return FromTiff(copy.data(), copy.size(), page, metadata);
}

std::string DroppedPartsNote(const TPictureMetadata& metadata, const std::string& fileName) {
  // Joins the names with commas and "and" before the last: {"EXIF", "XMP", "ICC profile"} with
  // "/a/photo.jpg" gives "photo.jpg: damaged EXIF, XMP and ICC profile left out."
  const std::vector<std::string>& parts = metadata.Dropped;
  if (parts.empty()) return {};
  std::string list;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) list += i + 1 == parts.size() ? " and " : ", ";
    list += parts[i];
  }
  return std::filesystem::path(fileName).filename().string() + ": damaged " + list + " left out.";
}

bool WritePictureMetadata(const std::filesystem::path& fileName, const TPictureMetadata& metadata,
                          const TDibImage& picture) {
  // Opens the written file through Exiv2 and takes only TIFF (with tag-form blocks) and PNG or
  // WebP (with chunk-form blocks); every other type gives false.
  return Guarded([&] {
    auto image = Exiv2::ImageFactory::open(fileName.string(), false);
    if (!image.get()) return false;
    const bool tiff = image->imageType() == Exiv2::ImageType::tiff;
    if (!tiff && !IsExiv2Container(*image)) return false;
    EmbedExiv2Metadata(*image, PrepareMetadataBlocks(metadata, picture,
                                                    tiff ? TMetadataTarget::Tiff
                                                         : TMetadataTarget::Chunks));
    return true;
  });
}

bool WritePictureMetadata(std::vector<std::uint8_t>& file, const TPictureMetadata& metadata,
                          const TDibImage& picture) {
  return Guarded([&] {
    // A JPEG in memory gets its metadata as segments inserted straight into the byte vector,
    // without Exiv2.
    if (IsJpeg(file.data(), file.size()))
      return InsertJpegSegments(file, JpegMetadataSegments(PrepareMetadataBlocks(
                                          metadata, picture, TMetadataTarget::Jpeg)));
    auto image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
    // Only TIFF goes through Exiv2 here; PNG or WebP bytes give false.
    if (!image.get() || image->imageType() != Exiv2::ImageType::tiff) return false;
    EmbedExiv2Metadata(*image, PrepareMetadataBlocks(metadata, picture, TMetadataTarget::Tiff));
    Exiv2::BasicIo& io = image->io();
    // After embedding, the whole content of Exiv2's I/O is read from its start and replaces
    // `file`.
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf result = io.read(static_cast<long>(io.size()));
    file.assign(result.pData_, result.pData_ + result.size_);
    return true;
  });
}

}  // namespace velmora
