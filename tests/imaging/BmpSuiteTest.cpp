// Every bitmap of the public bmpsuite collection gives a defined code, and
// every 24-bit one that is accepted holds the same picture as the reference.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "SharedTestData.h"
#include "imaging/Bmp.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The bitmaps lie under the shared test data folder, in the subfolders g, b and q named below.
fs::path SuiteFolder() { return fs::path(VELMORA_SHARED_TESTDATA) / "bmpsuite"; }

// Collects every .bmp below the folder in sorted order. A missing folder yields an empty list
// through the error code rather than an exception.
std::vector<fs::path> SuiteFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(SuiteFolder(), ec))
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Top-down pixels of a 24-bit picture, without row padding.
std::vector<unsigned char> Pixels(const TDibImage& image) {
  // Copies 3 * width bytes of each row, so any row padding is skipped.
  const auto& h = *image.Header;
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h.biHeight; ++y) {
    const std::uint8_t* row = DibRow(image, y);
    pixels.insert(pixels.end(), row, row + 3 * h.biWidth);
  }
  return pixels;
}

TEST(BmpSuite, EveryFileGivesADefinedCode) {
  const auto files = SuiteFiles();
  // Without suite files the test cannot run; the macro reports the folder it looked in.
  VELMORA_REQUIRE_SHARED_TESTDATA(!files.empty(), SuiteFolder());

  TDibImage reference;
  // Every accepted 24-bit file is compared against rgb24.bmp.
  ASSERT_EQ(ReadBmpFile(SuiteFolder() / "g" / "rgb24.bmp", reference), kBmpOk);
  const auto expected = Pixels(reference);

  std::map<std::string, int> codes;
  for (const auto& file : files) {
    TDibImage image;
    const int code = ReadBmpFile(file, image);
    const std::string name = file.parent_path().filename().string() + "/" +
                             file.filename().string();
    codes[name] = code;
    // Only codes from -5 to 0 count as defined.
    EXPECT_TRUE(code <= 0 && code >= -5) << name << " gave " << code;
    if (code != kBmpOk) {
      // A refused file leaves no header behind.
      EXPECT_EQ(image.Header, nullptr) << name;
      continue;
    }
    EXPECT_GT(image.Header->biHeight, 0) << name << " must be bottom-up in memory";
    // Only 24-bit files share the reference's pixel layout, so only they are compared.
    if (image.Header->biBitCount == 24) {
      EXPECT_EQ(Pixels(image), expected) << name << " read with the wrong pixels";
    }
    FreeDibImage(image);
  }
  FreeDibImage(reference);

  // Good files the program takes must be read; bad ones refused.
  for (const char* good : {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/pal8.bmp", "g/pal8os2.bmp",
                           "g/pal8v4.bmp", "g/pal8v5.bmp", "g/pal8topdown.bmp", "g/pal1.bmp",
                           "g/pal4.bmp", "g/rgb16.bmp", "g/rgb32.bmp", "q/pal8offs.bmp"})
    EXPECT_EQ(codes[good], kBmpOk) << good;
  for (const char* bad : {"b/badbitcount.bmp", "b/badplanes.bmp",
                          "b/badrle.bmp", "b/reallybig.bmp", "b/shortfile.bmp",
                          "b/badpalettesize.bmp", "b/badwidth.bmp"})
    EXPECT_NE(codes[bad], kBmpOk) << bad;
}

}  // namespace
}  // namespace velmora
