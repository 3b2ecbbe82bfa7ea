/*
 * Checks ReadPictureFile and WritePictureFile: which format each extension selects, the TIFF error
 * texts, round trips per format, progress and cancelling, and what failed reads and writes show
 * and leave on disk. PictureFilesTest gives each test a scratch folder, a ScriptedUserChannel that
 * collects every message box, a 37×23 gradient picture to write, and the picture last opened. Read
 * frees the previous image before opening into opened_, and TearDown frees both images. A failed
 * or cancelled write must leave any older file unchanged and no extra file in the folder, which
 * FolderNames checks.
 */
#include "imaging/PictureFiles.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileFaults.h"
#include "JpegTestFiles.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "TiffSamples.h"
#include "imaging/JpegFile.h"
#include "imaging/TiffBinding.h"
#include "platform/ProgramFolder.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::MakeGradientPicture;
using testing::MaxPixelDifference;
using testing::ReadAllBytes;
using testing::TempDir;
using testing::WriteAllBytes;

class PictureFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Both images are freed here, so a test may stop at a failed ASSERT without leaking.
    FreeDibImage(picture_);
    FreeDibImage(opened_.Image);
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : channel_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  bool Read(const fs::path& path, const TFileProgress& progress = {}) {
    // Freeing first lets one test call Read several times, since ReadPictureFile fills opened_
    // again each time.
    FreeDibImage(opened_.Image);
    return ReadPictureFile(path, progress, opened_);
  }
  bool Write(const fs::path& path, const TFileProgress& progress = {}) {
    // Always writes picture_. It returns false for extensions that cannot be written, such as
    // .jpeg.
    return WritePictureFile(path, picture_, 90, progress);
  }
  // The folder holds exactly these names (no temporary files left over).
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so names are sorted before being compared with a
    // vector.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  ScriptedUserChannel channel_;
  // Members are built in declaration order, so channel_ exists before scope_ installs it and
  // outlives it on teardown; messages during the test land in channel_.
  ScopedUserChannel scope_{channel_};
  // 23 rows give the 23 progress steps counted below. With 37 pixels, a 24-bit row holds 111
  // bytes, which is not a multiple of four. 11811 pixels per metre is the 300 dpi the round trips
  // expect back.
  TDibImage picture_ = MakeGradientPicture(37, 23, 11811);
  TOpenedPicture opened_;
};

// Writing knows five extensions; reading also the long JPEG and TIFF ones
// and those of HEIF and AVIF.
TEST(PictureFormat, ExtensionIsComparedInLowerCase) {
  using F = TPictureFormat;
  // written is what PictureFormatOf gives and read is what PictureFormatForReading gives for the
  // same name.
  struct Case {
    const char* name;
    F written;
    F read;
  };
  // Upper and mixed case match like lower case. A bare "jpg" has no extension, and "dir.jpg/a" has
  // its dot only in a folder name, so both give None.
  const Case cases[] = {
      {"a.bmp", F::Bmp, F::Bmp},     {"a.BMP", F::Bmp, F::Bmp},
      {"a.jpg", F::Jpeg, F::Jpeg},   {"a.JPG", F::Jpeg, F::Jpeg},
      {"a.Jpg", F::Jpeg, F::Jpeg},   {"a.tif", F::Tiff, F::Tiff},
      {"a.TIF", F::Tiff, F::Tiff},   {"a.jpeg", F::None, F::Jpeg},
      {"a.JPEG", F::None, F::Jpeg},  {"a.jpe", F::None, F::Jpeg},
      {"a.tiff", F::None, F::Tiff},  {"a.TIFF", F::None, F::Tiff},
      {"a.png", F::Png, F::Png},     {"a.PNG", F::Png, F::Png},
      {"a.webp", F::Webp, F::Webp},  {"a.WebP", F::Webp, F::Webp},
      {"a.heic", F::None, F::Heif},  {"a.HEIC", F::None, F::Heif},
      {"a.heif", F::None, F::Heif},  {"a.hif", F::None, F::Heif},
      {"a.avif", F::None, F::Heif},  {"a.AVIF", F::None, F::Heif},
      {"a.gif", F::None, F::None},   {"a.bmpx", F::None, F::None},
      {"jpg", F::None, F::None},     {"jpeg", F::None, F::None},
      {"dir.jpg/a", F::None, F::None}, {"dir.tiff/a", F::None, F::None}};
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFormatOf(c.name), c.written) << c.name;
    EXPECT_EQ(PictureFormatForReading(c.name), c.read) << c.name;
  }
}

TEST(TiffErrorTable, CodesShowTheirMessagesAndOthersNone) {
  const std::string programError =
      "Program error. Code 10. Please, inform us about this error by our e-mail.";
  // Codes 0, 8, 9, 21, 30 and -1 have no text. Codes 11 and 16 both give the text that names code
  // 10.
  const std::pair<int, std::string> cases[] = {
      {0, ""},
      {1, "Error in TIFF tags."},
      {2, "File access denied."},
      {3, "Out of memory."},
      {4, "Unsupported TIFF format."},
      {5, "Unsupported TIFF format."},
      {6, "Error of partitioning data strips in TIFF file."},
      {7, "LZW code error in TIFF file."},
      {8, ""},
      {9, ""},
      {10, "File access denied."},
      {11, programError},
      {16, programError},
      {17, "CCITT T.4 (Group III) compression is not supported."},
      {18, "CCITT T.6 (Group IV) compression is not supported."},
      {19, "Unsupported type of LZW-compression."},
      {20, "LZW-compression is not supported."},
      {21, ""},
      {30, ""},
      {-1, ""}};
  for (const auto& [code, message] : cases) {
    EXPECT_EQ(TiffErrorMessage(code), message) << code;
    // Each code gets a fresh channel for one iteration, so the count below covers only that code's
    // ShowTiffError call.
    ScriptedUserChannel channel;
    ScopedUserChannel scope(channel);
    ShowTiffError(code);
    // A message box appears exactly when the table has text for the code.
    EXPECT_EQ(channel.Boxes().size(), message.empty() ? 0u : 1u) << code;
  }
}

struct RoundTrip {
  const char* extension;
  // The largest channel difference allowed between the written and reread pixels: 0 for the
  // lossless formats, 40 for JPEG.
  int tolerance;
  // The resolution expected back on reading, the same on both axes.
  std::int32_t pelsPerMeterBack;
};

class PictureRoundTripTest : public PictureFilesTest,
                             public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PictureRoundTripTest, WrittenPictureReadsBack) {
  const RoundTrip c = GetParam();
  const fs::path path = dir_ / (std::string("picture") + c.extension);
  ASSERT_TRUE(Write(path));
  ASSERT_TRUE(Read(path));
  EXPECT_TRUE(channel_.Boxes().empty());
  // Every format reads back as 24 bits per pixel.
  EXPECT_EQ(opened_.Image.Header->biBitCount, 24);
  EXPECT_EQ(opened_.Image.Header->biXPelsPerMeter, c.pelsPerMeterBack);
  EXPECT_EQ(opened_.Image.Header->biYPelsPerMeter, c.pelsPerMeterBack);
  const int difference = MaxPixelDifference(picture_, opened_.Image);
  // A negative difference fails this check.
  EXPECT_GE(difference, 0);
  EXPECT_LE(difference, c.tolerance);
  // Only the written file remains, so any temporary used while saving has been removed or renamed.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{path.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureRoundTripTest,
                         ::testing::Values(RoundTrip{".bmp", 0, 11811},
                                           RoundTrip{".tif", 0, 11811},
                                           // 300 dpi, which JFIF states exactly
                                           RoundTrip{".jpg", 40, 11811}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

TEST_F(PictureFilesTest, JpegArrivesAsFortyByteHeaderAndGlobalRows) {
  ASSERT_TRUE(Write(dir_ / "a.jpg"));
  ASSERT_TRUE(Read(dir_ / "a.jpg"));
  // JPEG reading fills Header and Bits and leaves Handle at 0.
  EXPECT_EQ(opened_.Image.Handle, 0u);
  // 40 bytes is the size of a bare BITMAPINFOHEADER, so no palette or extra fields follow it. The
  // pixel block is exactly DibPixelBytes long.
  EXPECT_EQ(GlobalBlockSize(opened_.Image.Header), 40u);
  EXPECT_EQ(GlobalBlockSize(opened_.Image.Bits),
            static_cast<std::size_t>(DibPixelBytes(*opened_.Image.Header)));
}

// Reading takes every usual spelling of a JPEG or TIFF name; writing only
// the short ones (nothing is written, the caller tells the user); a name no
// reader takes is named in a message.
TEST_F(PictureFilesTest, LongExtensionsAreReadAndOthersNamed) {
  ASSERT_TRUE(Write(dir_ / "a.jpg"));
  ASSERT_TRUE(Write(dir_ / "a.tif"));
  for (const char* name : {"b.JPG", "c.jpeg", "d.JPE", "e.jpe"}) {
    fs::copy_file(dir_ / "a.jpg", dir_ / name);
    EXPECT_TRUE(Read(dir_ / name)) << name;
  }
  for (const char* name : {"f.tiff", "g.TIFF"}) {
    fs::copy_file(dir_ / "a.tif", dir_ / name);
    EXPECT_TRUE(Read(dir_ / name)) << name;
  }
  EXPECT_TRUE(channel_.Boxes().empty());
  // .jpeg is readable but not writable. Write returns false, creates no file and shows nothing,
  // leaving the message to the caller.
  EXPECT_FALSE(Write(dir_ / "h.jpeg"));
  EXPECT_FALSE(fs::exists(dir_ / "h.jpeg"));
  EXPECT_TRUE(channel_.Boxes().empty());

  // JPEG bytes under a .gif name are refused by name alone. The one message holds the full path.
  fs::copy_file(dir_ / "a.jpg", dir_ / "i.gif");
  EXPECT_FALSE(Read(dir_ / "i.gif"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find((dir_ / "i.gif").string()), std::string::npos);
}

TEST_F(PictureFilesTest, MissingFileIsNamedInFull) {
  const fs::path path = dir_ / "gone.tif";
  EXPECT_FALSE(Read(path));
  // The message gives the whole path, not only the file name.
  EXPECT_EQ(Messages(), std::vector<std::string>{"File " + path.string() + " not found."});
}

TEST_F(PictureFilesTest, MissingModuleIsReportedOnReadAndWrite) {
  TempDir emptyFolder;
  ASSERT_TRUE(Write(dir_ / "a.tif"));
  // Points the program folder at an empty one, so the TIFF module cannot be loaded for either
  // direction.
  OverrideProgramFolder(emptyFolder.Path());
  EXPECT_FALSE(Read(dir_ / "a.tif"));
  EXPECT_FALSE(Write(dir_ / "b.tif"));
  // Restored at once, so later loads find the module again.
  OverrideProgramFolder({});
  EXPECT_EQ(Messages(), (std::vector<std::string>{kTiffLoadError, kTiffLoadError}));
  // The write that could not load the module created no file.
  EXPECT_FALSE(fs::exists(dir_ / "b.tif"));
}

TEST_F(PictureFilesTest, ProgressIsBegunWithTheShortNameSteppedPerRowAndEnded) {
  std::vector<std::string> captions;
  int steps = 0, ends = 0;
  float last = 0;
  // The three callbacks are begin with a caption, step with a fraction (returning whether to go
  // on), and end.
  const TFileProgress progress{[&](const std::string& caption) { captions.push_back(caption); },
                               [&](float fraction) {
                                 ++steps;
                                 last = fraction;
                                 return true;
                               },
                               [&] { ++ends; }};
  ASSERT_TRUE(Write(dir_ / "a.tif", progress));
  // One step per row: 23 for writing the TIFF, then another 23 for reading it, giving 46.
  EXPECT_EQ(steps, 23);
  ASSERT_TRUE(Read(dir_ / "a.tif", progress));
  EXPECT_EQ(steps, 46);
  EXPECT_FLOAT_EQ(last, 1.0f);
  ASSERT_TRUE(Write(dir_ / "a.jpg", progress));
  ASSERT_TRUE(Read(dir_ / "a.jpg", progress));
  // Only the final fraction of 1 is checked for JPEG, not its number of steps.
  EXPECT_FLOAT_EQ(last, 1.0f);
  EXPECT_EQ(captions, (std::vector<std::string>{"Writing a.tif", "Reading a.tif",
                                                "Writing a.jpg", "Reading a.jpg"}));
  // End is called once for each of the four operations.
  EXPECT_EQ(ends, 4);
}

class CancelTest : public PictureFilesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Answers false at the third step.
  TFileProgress Cancelling() {
    // ++steps_ gives 1, 2, 3, so the third step returns false (3 < 3) and stops the operation.
    // steps_ starts at 0 in each test.
    return TFileProgress{{}, [this](float) { return ++steps_ < 3; }, {}};
  }
  int steps_ = 0;
};

TEST_P(CancelTest, CancelledReadLeavesNoPictureAndNoMessage) {
  const fs::path path = dir_ / (std::string("a") + GetParam());
  ASSERT_TRUE(Write(path));
  EXPECT_FALSE(Read(path, Cancelling()));
  // A cancelled read leaves no header and no bits in opened_, and a cancel is not reported to the
  // user.
  EXPECT_EQ(opened_.Image.Header, nullptr);
  EXPECT_EQ(opened_.Image.Bits, nullptr);
  EXPECT_TRUE(channel_.Boxes().empty());
}

TEST_P(CancelTest, CancelledWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path path = dir_ / (std::string("a") + GetParam());
  // Three bytes that are no picture stand as the old file. They must come back unchanged.
  WriteAllBytes(path, {1, 2, 3});
  EXPECT_FALSE(Write(path, Cancelling()));
  EXPECT_EQ(ReadAllBytes(path), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{path.filename().string()});
  EXPECT_TRUE(channel_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, CancelTest, ::testing::Values(".tif", ".jpg"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST_F(PictureFilesTest, FailedWritesKeepTheOldFile) {
  for (const char* name : {"a.jpg", "a.tif"}) {
    const fs::path path = dir_ / name;
    WriteAllBytes(path, {1, 2, 3});
    // A 32-bit header makes both writers fail. It is set back to 24 before the check, so the next
    // name and TearDown see the usual picture.
    picture_.Header->biBitCount = 32;
    EXPECT_FALSE(Write(path)) << name;
    picture_.Header->biBitCount = 24;
    EXPECT_EQ(ReadAllBytes(path), (std::vector<unsigned char>{1, 2, 3})) << name;
  }
  // The JPEG writer names the short file name, while the TIFF writer shows the code-10 program
  // error.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"File a.jpg write error",
                                                  "Program error. Code 10. Please, inform us "
                                                  "about this error by our e-mail."}));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.jpg", "a.tif"}));
}

// A failed write names the file and the system's reason, leaves the old
// file as it was and no temporary behind, in every format: a missing
// folder, a folder the user may not write and a full disk.
TEST_F(PictureFilesTest, FailedWritesNameTheFileAndTheReason) {
  const fs::path missing = dir_ / "no";
  const fs::path locked = dir_ / "locked";
  const fs::path full = dir_ / "full";
  fs::create_directories(locked);
  fs::create_directories(full);
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {missing, "the folder " + missing.string() + " does not exist."},
      {locked, "Permission denied."},
      {full, "No space left on device."}};
  for (const auto& [folder, reason] : cases) {
    for (const char* name : {"a.bmp", "a.jpg", "a.tif"}) {
      const fs::path path = folder / name;
      // The missing folder is never created, so it gets no old file and skips the disk checks
      // below.
      if (fs::exists(folder)) WriteAllBytes(path, {1, 2, 3});
      // Cleared per file, so each expectation sees only this write's message.
      channel_.Clear();
      {
        std::optional<testing::FileFaults> faults;
        if (folder == locked) {
          // Permission bits do not stop root, so FileFaults makes the system refuse writes in that
          // folder.
          if (::geteuid() == 0)  // root writes anywhere: the system is told to refuse
            faults.emplace(folder, testing::FileFaults::Kind::ReadOnlyFolder);
          else
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        } else if (folder == full) {
          faults.emplace(folder, testing::FileFaults::Kind::FullDisk);
        }
        EXPECT_FALSE(Write(path)) << path;
        // Write permission comes back before the faults end, so the old file can be removed below
        // and the folder cleaned up.
        fs::permissions(locked, fs::perms::owner_all);
      }
      EXPECT_EQ(Messages(), std::vector<std::string>{"File " + std::string(name) +
                                                     " write error: " + reason})
          << path;
      // With no folder there is nothing on disk left to compare.
      if (!fs::exists(folder)) continue;
      EXPECT_EQ(ReadAllBytes(path), (std::vector<unsigned char>{1, 2, 3})) << path;
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
      EXPECT_EQ(names, std::vector<std::string>{name}) << path;
      // Removed so the next name in the same folder is the only file listed there.
      fs::remove(path);
    }
  }
}

// A CMYK JPEG is refused for what it is, not as a damaged file.
TEST_F(PictureFilesTest, CmykJpegSaysSo) {
  testing::RawJpeg spec;
  // A four-component CMYK stream, which must get its own message rather than a read error.
  spec.space = JCS_CMYK;
  spec.components = 4;
  WriteAllBytes(dir_ / "cmyk.jpg", testing::MakeRawJpeg(spec));
  EXPECT_FALSE(Read(dir_ / "cmyk.jpg"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"CMYK is not supported."});
}

TEST_F(PictureFilesTest, TruncatedFilesGiveReadErrors) {
  for (const char* name : {"a.jpg", "a.tif"}) {
    const fs::path path = dir_ / name;
    ASSERT_TRUE(Write(path));
    const std::vector<unsigned char> whole = ReadAllBytes(path);
    // Lengths run from empty, through a few bytes, to half, to one byte short. Each length must
    // give exactly one message.
    for (const std::size_t length : {std::size_t{0}, std::size_t{8}, std::size_t{100},
                                     whole.size() / 2, whole.size() - 1}) {
      channel_.Clear();
      WriteAllBytes(path, std::vector<unsigned char>(whole.begin(), whole.begin() + length));
      EXPECT_FALSE(Read(path)) << name << " " << length;
      ASSERT_EQ(channel_.Boxes().size(), 1u) << name << " " << length;
      // A cut JPEG always gives the same read error with the short name. For TIFF, only a
      // non-empty text is required.
      if (PictureFormatOf(path) == TPictureFormat::Jpeg)
        EXPECT_EQ(channel_.Boxes()[0].text, "File a.jpg read error");
      else
        EXPECT_FALSE(channel_.Boxes()[0].text.empty());
    }
  }
}

TEST_F(PictureFilesTest, BmpMessagesAreTheCodecsAndOnly24BitsAreTaken) {
  TDibImage eightBit = MakeGradientPicture(4, 4);
  ASSERT_TRUE(Write(dir_ / "a.bmp"));
  std::vector<unsigned char> bytes = ReadAllBytes(dir_ / "a.bmp");
  // Offset 28 is biBitCount: the 14-byte file header plus width, height and planes in the info
  // header.
  bytes[28] = 8;  // bit count
  WriteAllBytes(dir_ / "b.bmp", bytes);
  // "XY" stands where a bitmap starts with "BM", so the file is refused as not being a bitmap.
  WriteAllBytes(dir_ / "c.bmp", {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Read(dir_ / "b.bmp"));
  EXPECT_FALSE(Read(dir_ / "c.bmp"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Unsupported bit depth (not 24 bits).",
                                                  "File is not Bitmap."}));
  FreeDibImage(eightBit);
}

}  // namespace
}  // namespace velmora
