// What a saved file adds to a photograph's metadata and how it keeps what
// does not fit: the editor's mark and time (reproducible under
// SOURCE_DATE_EPOCH), a thumbnail of the saved picture, and XMP larger than
// one JPEG segment kept as extended XMP.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "JpegSegmentFixtures.h"
#include "MetadataFixtures.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "imaging/Md5.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace velmora::testing;

// Each test opens a file into opened_ and saves it back with the metadata it carried; the channel,
// installed for the whole test, collects any message box so a test can check that none appeared.
class SavedMetadataTest : public ::testing::Test {
 protected:
  // Clearing SOURCE_DATE_EPOCH here means a test that sets it and then fails still leaves later
  // tests with the real time.
  void TearDown() override {
    FreeDibImage(opened_.Image);
    ::unsetenv("SOURCE_DATE_EPOCH");
  }
  void Open(const fs::path& path) {
    // Open runs more than once per test, so the picture read before is freed before opened_ is
    // overwritten.
    FreeDibImage(opened_.Image);
    ASSERT_TRUE(ReadPictureFile(path, {}, opened_));
  }
  void Save(const fs::path& path) {
    ASSERT_TRUE(WritePictureFile(path, opened_.Image, 90, {}, &opened_.Metadata));
  }

  TempDir dir_;
  ScriptedUserChannel channel_;
  // Members are built in declaration order and destroyed in reverse, so channel_ exists before the
  // scope installs it and outlives it.
  ScopedUserChannel scope_{channel_};
  TOpenedPicture opened_;
};

TEST_F(SavedMetadataTest, EditorsMarkTimeAndThumbnailAreReproducible) {
  // Left half dark red, right half light blue: the thumbnail shows it.
  DibHolder picture(MakePicture(320, 200));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      SetPixel(picture.Get(), x, y, x < 160 ? MakeRGB(120, 10, 10) : MakeRGB(150, 190, 240));
  // The picture is saved plain first, then camera fields with a thumbnail are added; the assert
  // confirms the opened file really had one.
  ASSERT_TRUE(WritePictureFile(dir_ / "camera.jpg", picture.Get(), 95, {}));
  AddCameraMetadata(dir_ / "camera.jpg", 1);
  Open(dir_ / "camera.jpg");
  ASSERT_TRUE(opened_.Metadata.HadThumbnail);

  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  // With the time fixed by the variable, two saves of the same opened picture must come out byte
  // for byte the same.
  Save(dir_ / "a.jpg");
  Save(dir_ / "b.jpg");
  EXPECT_EQ(ReadAllBytes(dir_ / "a.jpg"), ReadAllBytes(dir_ / "b.jpg"));
  const std::string fields = ExifToolFields(dir_ / "a.jpg");
  EXPECT_TRUE(HasField(fields, "IFD0:Software", "\"Velmora 3.72\"")) << fields;
  // The modify time is the variable's second count written in EXIF form, while the original date
  // and the make keep the camera's values.
  EXPECT_TRUE(HasField(fields, "IFD0:ModifyDate", "\"2023:11:14 22:13:20\"")) << fields;
  EXPECT_TRUE(HasField(fields, "ExifIFD:DateTimeOriginal", "\"2024:05:06 07:08:09\"")) << fields;
  EXPECT_TRUE(HasField(fields, "IFD0:Make", "\"Velmora Test Camera\"")) << fields;

  // The thumbnail, as another reader takes it out, is the saved picture
  // at 160 x 100.
  ASSERT_EQ(std::system(("exiftool -b -ThumbnailImage '" + (dir_ / "a.jpg").string() + "' > '" +
                         (dir_ / "thumbnail.jpg").string() + "'")
                            .c_str()),
            0);
  // The thumbnail comes out through exiftool rather than the program; 160 x 100 is the 320 x 200
  // picture halved, x 40 and 120 lie well inside the red and blue halves, and the tolerance of 8
  // allows for JPEG loss.
  TOpenedPicture thumbnail;
  ASSERT_TRUE(ReadPictureFile(dir_ / "thumbnail.jpg", {}, thumbnail));
  DibHolder small(thumbnail.Image);
  ASSERT_EQ(small.Get().Header->biWidth, 160);
  ASSERT_EQ(small.Get().Header->biHeight, 100);
  const TRGBPixel left = GetPixel(small.Get(), 40, 50), right = GetPixel(small.Get(), 120, 50);
  EXPECT_NEAR(left.Red, 120, 8);
  EXPECT_NEAR(right.Blue, 240, 8);

  // TIFF files carry the mark but no thumbnail; without the variable the
  // time is now's.
  ::unsetenv("SOURCE_DATE_EPOCH");
  Save(dir_ / "c.tif");
  const std::string tiff = ExifToolFields(dir_ / "c.tif");
  EXPECT_TRUE(HasField(tiff, "IFD0:Software", "\"Velmora 3.72\"")) << tiff;
  EXPECT_FALSE(HasKey(tiff, "IFD1:ThumbnailOffset")) << tiff;
  // The fixed time must be gone, showing the variable is read at each save and not carried over
  // from the earlier ones.
  EXPECT_FALSE(HasField(tiff, "IFD0:ModifyDate", "\"2023:11:14 22:13:20\"")) << tiff;
}

// An extension of about 200 KB, spread over four segments, as an editor
// writes a long history.
std::string LongText() {
  std::string text;
  // Numbered steps are added until the text passes 200000 characters, so its last 200 characters
  // hold the highest step numbers and can be searched for in saved files.
  for (int i = 0; text.size() < 200000; ++i)
    text += "step " + std::to_string(i) + " of a long edit; ";
  return text;
}

std::string ExtensionPacket(const std::string& text) {
  // This whole packet is what gets hashed for the GUID and cut into pieces.
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
         "rdf:about=\"\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\">"
         "<photoshop:History>" +
         text + "</photoshop:History></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// Each piece becomes an APP1 segment: the extension namespace with its terminating zero, the GUID,
// the full length and the piece's offset as big-endian 32-bit numbers, then up to 65000 bytes. The
// default skip of 99 is past every index here.
Bytes ExtendedSegments(const std::string& extension, const std::string& guid,
                       std::size_t skip = 99) {
  Bytes segments;
  constexpr std::size_t kPiece = 65000;
  // For an extension of about 200 KB the pieces start at 0, 65000, 130000 and 195000.
  for (std::size_t at = 0, i = 0; at < extension.size(); at += kPiece, ++i) {
    if (i == skip) continue;
    Bytes payload = Literal("http://ns.adobe.com/xmp/extension/\0") + BytesOf(guid);
    PutBig(payload, static_cast<std::uint32_t>(extension.size()), 4);
    PutBig(payload, static_cast<std::uint32_t>(at), 4);
    segments = segments + Segment(0xE1, payload + BytesOf(extension.substr(at, kPiece)));
  }
  return segments;
}

Bytes StandardWithExtension(const std::string& guid) {
  // The standard packet carries a rating to follow through the saves and names the extension by
  // its GUID, which is how a reader ties the pieces to it.
  return XmpSegment(XmpPacket(
      "<xmp:Rating>4</xmp:Rating><xmpNote:HasExtendedXMP>" + guid + "</xmpNote:HasExtendedXMP>",
      "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\""));
}

TEST_F(SavedMetadataTest, ExtendedXmpIsKeptInJpegAndJoinedInTiff) {
  DibHolder picture(MakeGradientPicture(24, 16, 11811));
  ASSERT_TRUE(WritePictureFile(dir_ / "sound.jpg", picture.Get(), 95, {}));
  const std::string text = LongText();
  const std::string extension = ExtensionPacket(text);
  // The GUID is the MD5 of the full extension packet, as extended XMP requires.
  const std::string guid = Md5Hex(extension);
  WriteAllBytes(dir_ / "extended.jpg",
                WithSegments(ReadAllBytes(dir_ / "sound.jpg"),
                             StandardWithExtension(guid) + ExtendedSegments(extension, guid)));
  // Opening must join all four pieces and drop nothing.
  Open(dir_ / "extended.jpg");
  EXPECT_FALSE(opened_.Metadata.ExtendedXmp.empty());
  EXPECT_TRUE(opened_.Metadata.Dropped.empty());

  const std::vector<fs::path> saved = {dir_ / "saved.jpg", dir_ / "saved.tif"};
  for (const fs::path& path : saved) Save(path);
  const std::vector<std::string> fields = ExifToolFieldsOf(saved);
  const std::vector<std::vector<std::string>> added = NewWarningsOf(dir_ / "extended.jpg", saved);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_TRUE(HasField(fields[i], "XMP-xmp:Rating", "4")) << saved[i];
    EXPECT_NE(fields[i].find(text.substr(text.size() - 200)), std::string::npos) << saved[i];
    // A JPEG names its extension; a TIFF file holds one packet.
    EXPECT_EQ(HasKey(fields[i], "XMP-xmpNote:HasExtendedXMP"), i == 0) << saved[i];
    EXPECT_EQ(added[i], std::vector<std::string>{}) << saved[i];
  }

  // The TIFF file's one packet no longer fits a JPEG segment: saved as
  // JPEG again, it is split once more.
  Open(dir_ / "saved.tif");
  // The packet joined from the TIFF is over 65504 bytes, too big for one segment, so saving it as
  // JPEG has to produce a standard packet and an extension once more.
  EXPECT_GT(opened_.Metadata.Xmp.size(), 65504u);
  Save(dir_ / "again.jpg");
  const std::string again = ExifToolFields(dir_ / "again.jpg");
  EXPECT_NE(again.find(text.substr(text.size() - 200)), std::string::npos);
  EXPECT_TRUE(HasField(again, "XMP-xmp:Rating", "4"));
  EXPECT_TRUE(HasKey(again, "XMP-xmpNote:HasExtendedXMP"));
}

TEST_F(SavedMetadataTest, AnIncompleteExtensionIsDroppedWithItsName) {
  DibHolder picture(MakeGradientPicture(24, 16, 11811));
  ASSERT_TRUE(WritePictureFile(dir_ / "sound.jpg", picture.Get(), 95, {}));
  const std::string extension = ExtensionPacket(LongText());
  const std::string guid = Md5Hex(extension);
  WriteAllBytes(dir_ / "gap.jpg",
                WithSegments(ReadAllBytes(dir_ / "sound.jpg"),
                             StandardWithExtension(guid) + ExtendedSegments(extension, guid, 1)));
  Open(dir_ / "gap.jpg");
  EXPECT_TRUE(opened_.Metadata.ExtendedXmp.empty());
  EXPECT_EQ(opened_.Metadata.Dropped, std::vector<std::string>{"extended XMP"});
  Save(dir_ / "saved.jpg");
  const std::string fields = ExifToolFields(dir_ / "saved.jpg");
  EXPECT_TRUE(HasField(fields, "XMP-xmp:Rating", "4")) << fields;
  EXPECT_FALSE(HasKey(fields, "XMP-xmpNote:HasExtendedXMP")) << fields;
  EXPECT_TRUE(channel_.Boxes().empty());
}

}  // namespace
}  // namespace velmora
