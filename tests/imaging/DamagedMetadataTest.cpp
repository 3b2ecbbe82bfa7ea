// Metadata damaged in the ways files damage it: the picture opens, only the
// damaged part is left out (named, with no message box), and the saved
// files carry every other part; entries of no valid form are not copied.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JpegSegmentFixtures.h"
#include "MetadataFixtures.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "imaging/MetadataParts.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace velmora::testing;

// One parameter case: a test name, the segments to put into a sound JPEG, and the part names
// expected in Dropped.
struct Damage {
  const char* name;
  Bytes segments;
  // The parts left out; all others must survive.
  std::vector<std::string> dropped;
};

// Concatenates the segments in EXIF, XMP, IPTC, ICC order.
Bytes Parts(const Bytes& exif, const Bytes& xmp, const Bytes& iptc, const Bytes& icc) {
  return exif + xmp + iptc + icc;
}

// Overwrites a copy of bytes from offset at onward with patch; the patch must fit inside bytes.
Bytes PatchedAt(Bytes bytes, std::size_t at, const Bytes& patch) {
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

std::vector<Damage> Damages() {
  const Bytes xmp = SoundXmp(), iptc = SoundIptc(), icc = SoundIcc(), exif = SoundExif();
  // A TIFF block with a Make and an Orientation entry, the base that the EXIF cases damage.
  const Bytes sound = TiffBlock({{0x010F, 2, 4, 0x006D6143}, {0x0112, 3, 1, 1}}, 0);
  const Bytes profile = SmallIccProfile();
  // 164 bytes stated as 1164.
  const Bytes tooLarge = PatchedAt(profile, 0, {0, 0, 0x04, 0x8C});
  // Only the first 16 bytes are kept, so the block ends before its directory is complete.
  Bytes cutExif = sound;
  cutExif.resize(16);
  return {
      {"exif_directory_past_the_end",
       Parts(ExifSegment(PatchedAt(sound, 4, {0xF0, 0xFF, 0xFF, 0x7F})), xmp, iptc, icc),
       {kPartExif}},
      {"exif_unknown_byte_order",
       Parts(ExifSegment(PatchedAt(sound, 0, {'X', 'X'})), xmp, iptc, icc),
       {kPartExif}},
      {"exif_cut_short", Parts(ExifSegment(cutExif), xmp, iptc, icc), {kPartExif}},
      // A directory that names itself as the next one, and as its EXIF
      // directory: read once.
      {"exif_looping_directories",
       Parts(ExifSegment(TiffBlock({{0x010F, 2, 4, 0x006D6143}, {0x8769, 4, 1, 8}}, 8)), xmp, iptc,
             icc),
       {}},
      {"icc_size_1000_too_large", Parts(exif, xmp, iptc, IccSegment(tooLarge, 1, 1)), {kPartIcc}},
      {"icc_pieces_out_of_order",
       Parts(exif, xmp, iptc,
             IccSegment(Bytes(profile.begin() + 80, profile.end()), 2, 2) +
                 IccSegment(Bytes(profile.begin(), profile.begin() + 80), 7, 2)),
       {kPartIcc}},
      {"icc_piece_missing",
       Parts(exif, xmp, iptc, IccSegment(Bytes(profile.begin(), profile.begin() + 80), 1, 2)),
       {kPartIcc}},
      {"xmp_unfinished",
       Parts(exif,
             Segment(0xE1, Literal("http://ns.adobe.com/xap/1.0/\0") +
                               BytesOf("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF")),
             iptc, icc),
       {kPartXmp}},
      // The resource claims more bytes than the segment holds.
      {"iptc_resource_cut_short",
       Parts(exif, xmp,
             Segment(0xED, Literal("Photoshop 3.0\0008BIM\x04\x04\0\0\0\0\xFF\xFF\x1C\x02")), icc),
       {kPartIptc}},
      // A dataset that claims more bytes than the resource holds.
      {"iptc_dataset_cut_short",
       Parts(exif, xmp, IptcSegment(Literal("\x1C\x02\x19\0\x50") + BytesOf("boats")), icc),
       {kPartIptc}},
  };
}

// Each case runs with a scripted user channel in scope, so a message box is recorded instead of
// shown, and with a 24 x 16 gradient picture to save.
class DamagedMetadataTest : public ::testing::TestWithParam<Damage> {
 protected:
  // Frees the opened image even when a check failed.
  void TearDown() override { FreeDibImage(opened_.Image); }

  TempDir dir_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scope_{channel_};
  DibHolder picture_{MakeGradientPicture(24, 16, 11811)};
  TOpenedPicture opened_;
};

bool Contains(const std::vector<std::string>& list, const char* part) {
  return std::find(list.begin(), list.end(), part) != list.end();
}

TEST_P(DamagedMetadataTest, OnlyTheDamagedPartIsLeftOut) {
  const Damage& damage = GetParam();
  // A sound JPEG is written first; the damaged segments are then inserted into its bytes.
  ASSERT_TRUE(WritePictureFile(dir_ / "sound.jpg", picture_.Get(), 95, {}));
  WriteAllBytes(dir_ / "damaged.jpg",
                WithSegments(ReadAllBytes(dir_ / "sound.jpg"), damage.segments));

  ASSERT_TRUE(ReadPictureFile(dir_ / "damaged.jpg", {}, opened_));
  // Damaged metadata must not raise a message box.
  EXPECT_TRUE(channel_.Boxes().empty());
  // The picture itself opens with all its 24 x 16 pixels.
  EXPECT_EQ(opened_.Image.Header->biWidth * opened_.Image.Header->biHeight, 24 * 16);
  EXPECT_EQ(opened_.Metadata.Dropped, damage.dropped);
  const TPictureMetadata& m = opened_.Metadata;
  // Each part is empty exactly when it was dropped.
  EXPECT_EQ(m.Exif.empty(), Contains(damage.dropped, kPartExif));
  EXPECT_EQ(m.Xmp.empty(), Contains(damage.dropped, kPartXmp));
  EXPECT_EQ(m.Iptc.empty(), Contains(damage.dropped, kPartIptc));
  EXPECT_EQ(m.Icc.empty(), Contains(damage.dropped, kPartIcc));
  if (!m.Icc.empty()) {
    // A surviving profile is the whole profile, not a piece of it.
    EXPECT_EQ(m.Icc, SmallIccProfile());
  }

  // Every part that survived reaches files of both formats.
  const std::vector<fs::path> saved = {dir_ / "saved.jpg", dir_ / "saved.tif"};
  // Both saves carry the metadata as opened, with the damaged parts already left out.
  for (const fs::path& path : saved)
    ASSERT_TRUE(WritePictureFile(path, opened_.Image, 90, {}, &opened_.Metadata)) << path;
  const std::vector<std::string> fields = ExifToolFieldsOf(saved);
  // Warnings in the saved files that the damaged file did not have; each saved file must add none.
  const std::vector<std::vector<std::string>> added = NewWarningsOf(dir_ / "damaged.jpg", saved);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const std::string& f = fields[i];
    // Each field is present exactly when its part survived.
    EXPECT_EQ(HasField(f, "IFD0:Make", "\"Cam\""), !Contains(damage.dropped, kPartExif)) << f;
    EXPECT_EQ(HasField(f, "XMP-xmp:Rating", "4"), !Contains(damage.dropped, kPartXmp)) << f;
    EXPECT_EQ(HasField(f, "IPTC:Keywords", "\"boats\""), !Contains(damage.dropped, kPartIptc)) << f;
    EXPECT_EQ(HasField(f, "ICC-header:ProfileClass", "\"mntr\""),
              !Contains(damage.dropped, kPartIcc))
        << f;
    EXPECT_EQ(added[i], std::vector<std::string>{}) << saved[i];
  }
  EXPECT_TRUE(channel_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Metadata, DamagedMetadataTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Entries no reader can take as they are: of no TIFF type, of a known tag
// in a type not its own, with a count the tag does not have. The first go,
// the second are written in their own type; the others stay.
TEST(InvalidExifEntries, AreNotCopied) {
  TempDir dir;
  ScriptedUserChannel channel;
  ScopedUserChannel scope(channel);
  DibHolder picture(MakeGradientPicture(24, 16, 11811));
  ASSERT_TRUE(WritePictureFile(dir / "sound.jpg", picture.Get(), 95, {}));
  // Six matches the IFD0 entries below, so TailOffset gives the place where the tail, and with it
  // the EXIF directory, starts.
  constexpr std::size_t kEntries = 6;
  const std::uint32_t exifIfd = TailOffset(kEntries);
  // The date follows the EXIF directory: a 2-byte count, 4 entries of 12 bytes and a 4-byte next
  // offset. The two rationals follow the 20-byte date.
  const std::uint32_t dateAt = exifIfd + 2 + 12 * 4 + 4;
  Bytes tail;
  // The tail begins with entry count 4; each entry is then tag, type, count and value, in
  // little-endian order.
  PutLittle(tail, 4, 2);
  for (const Entry& e : std::vector<Entry>{{0x829A, 3, 1, 250},          // ExposureTime as SHORT
                                           {0x829D, 5, 2, dateAt + 20},  // FNumber, two values
                                           {0x9000, 7, 4, 0x31333230},   // ExifVersion "0231"
                                           {0x9003, 2, 20, dateAt}}) {   // DateTimeOriginal
    PutLittle(tail, e[0], 2);
    PutLittle(tail, e[1], 2);
    PutLittle(tail, e[2], 4);
    PutLittle(tail, e[3], 4);
  }
  // A next-directory offset of 0 ends the chain.
  PutLittle(tail, 0, 4);
  tail =
      tail + Literal("2024:05:06 07:08:09\0") + Literal("\x1C\0\0\0\x0A\0\0\0\x1C\0\0\0\x0A\0\0\0");
  const Bytes exif = TiffBlock({{0x010F, 2, 4, 0x006D6143},   // Make "Cam"
                                {0x0110, 99, 4, 0x41414141},  // Model of an unknown type
                                {0x0112, 4, 1, 1},            // Orientation as LONG
                                {0x0131, 0, 2, 0x4141},       // Software of type 0
                                {0x013B, 2, 4, 0x006E6E41},   // Artist "Ann"
                                {0x8769, 4, 1, exifIfd}},
                               0, tail);
  WriteAllBytes(dir / "scrambled.jpg",
                WithSegments(ReadAllBytes(dir / "sound.jpg"), ExifSegment(exif)));
  // ExifTool must report the scrambled file as faulty, so the file is known to carry the bad
  // entries.
  const std::vector<std::string> before = ExifToolWarnings(dir / "scrambled.jpg");
  ASSERT_FALSE(before.empty());

  TOpenedPicture opened;
  ASSERT_TRUE(ReadPictureFile(dir / "scrambled.jpg", {}, opened));
  DibHolder image(opened.Image);
  const std::vector<fs::path> saved = {dir / "saved.jpg", dir / "saved.tif"};
  for (const fs::path& path : saved)
    ASSERT_TRUE(WritePictureFile(path, image.Get(), 90, {}, &opened.Metadata));
  const std::vector<std::vector<std::string>> added = NewWarningsOf(dir / "scrambled.jpg", saved);
  const std::vector<std::vector<std::string>> warnings = ExifToolWarningsOf(saved);
  const std::vector<std::string> allFields = ExifToolFieldsOf(saved);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const std::string name = saved[i].filename().string();
    // The saved files add no warnings and show none of the format or count complaints.
    EXPECT_EQ(added[i], std::vector<std::string>{}) << name;
    for (const std::string& warning : warnings[i])
      for (const char* wrong : {"Bad format", "Non-standard format", "Non-standard count"})
        EXPECT_EQ(warning.find(wrong), std::string::npos) << name << ": " << warning;
    const std::string& fields = allFields[i];
    // The valid entries and the two rewritten ones keep their values.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"IFD0:Make", "\"Cam\""},
             {"IFD0:Artist", "\"Ann\""},
             {"IFD0:Orientation", "1"},
             {"ExifIFD:ExposureTime", "250"},
             {"ExifIFD:ExifVersion", "\"0231\""},
             {"ExifIFD:DateTimeOriginal", "\"2024:05:06 07:08:09\""}})
      EXPECT_TRUE(HasField(fields, key, value)) << name << " " << key << fields;
    // Model, of an unknown type, and FNumber, with two values, are gone from both files.
    EXPECT_FALSE(HasKey(fields, "IFD0:Model")) << fields;
    EXPECT_FALSE(HasKey(fields, "ExifIFD:FNumber")) << fields;
  }
}

}  // namespace
}  // namespace velmora
